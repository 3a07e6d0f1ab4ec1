// The menu bar as data: every item of the main window's menus with its id, place, caption,
// key, guard and command. The window builds its QActions from this table; tests and the key
// table (app/key_dispatch.h) run the items through it. Where a new item goes: docs/ARCHITECTURE.md.
#pragma once
#include "core/menu_guard.h"
#include <QString>
#include <Qt>
#include <vector>

class Workbench;

struct MenuItem {
    const char* id;                  // the menu item's name
    const char* submenu = nullptr;   // submenu caption (a nested one as a path: "outer|inner"), or nullptr
    const char* caption = nullptr;   // as shown, mnemonic and key hints included
    // The key shown in the menu's key column (QKeySequence text). A key that the caption names
    // itself is not repeated here: it is a row of the window's key table.
    const char* shortcut = nullptr;
    void (*run)(Workbench&) = nullptr;
    // The guard the item runs under (core/menu_guard.h). None: the function runs as it is
    // (switches, and procedures that carry their guard themselves).
    MenuGuard guard = MenuGuard::None;
    bool (*isChecked)(const Workbench&) = nullptr;   // radio items: whether this one is on
    // Set: the command is not built yet; the item is shown disabled with this tooltip, and its
    // keys show the text in Lbl2.
    const char* disabledTip = nullptr;
    // The top-level menu; filled in by menuTable() from the menu bar's order.
    const char* menu = nullptr;
};

// The top-level menus in the order of the bar.
const std::vector<const char*>& menuBarCaptions();
// Every item, menu by menu in the bar's order, each menu's items in their order.
const std::vector<MenuItem>& menuTable();
const MenuItem* findMenuItem(const QString& id);
// The item whose menu key (shortcut column) is exactly this key with these modifiers.
const MenuItem* findMenuItemByShortcut(int key, Qt::KeyboardModifiers modifiers);
// Runs an item as the window does: under its guard, with StrtINI and the busy latch. An item
// not built yet changes nothing but Lbl2, which shows its tooltip.
void runMenuItem(Workbench& wb, const MenuItem& item);
// Runs the item named `id` (nothing when there is none).
void runMenuItemById(Workbench& wb, const char* id);
