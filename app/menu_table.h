// The menu table: every menu command as a plain function with its id, menu, caption and
// shortcut. The window builds its QActions from this table; tests call the functions directly.
#pragma once
#include <QString>
#include <vector>

class Workbench;

struct MenuItem {
    const char* id;          // the menu item's name
    const char* menu;        // top-level menu caption
    const char* submenu;     // submenu caption, or nullptr
    const char* caption;
    const char* shortcut;    // QKeySequence text, or nullptr
    void (*run)(Workbench&);
    bool (*isChecked)(const Workbench&) = nullptr;   // radio items: whether this one is on
};

const std::vector<MenuItem>& menuTable();
const MenuItem* findMenuItem(const QString& id);
