// The menu table: every menu command as a plain function with its id, menu, caption and
// shortcut. The window builds its QActions from this table; tests call the functions directly.
#pragma once
#include "core/menu_guard.h"
#include <QString>
#include <vector>

class Workbench;

struct MenuItem {
    const char* id;          // the menu item's name
    const char* menu;        // top-level menu caption
    const char* submenu;     // submenu caption (a nested one as a path: "outer|inner"), or nullptr
    const char* caption;
    const char* shortcut;    // QKeySequence text, or nullptr
    void (*run)(Workbench&);
    bool (*isChecked)(const Workbench&) = nullptr;   // radio items: whether this one is on
    // The guard the item runs under (core/menu_guard.h). None: the function runs as it is
    // (switches, and procedures that carry their guard themselves).
    MenuGuard guard = MenuGuard::None;
    // Set: the item is shown disabled with this tooltip (a command not built yet).
    const char* disabledTip = nullptr;
};

const std::vector<MenuItem>& menuTable();
const MenuItem* findMenuItem(const QString& id);
// Runs an item as the window does: under its guard, with StrtINI and the busy latch.
void runMenuItem(Workbench& wb, const MenuItem& item);
