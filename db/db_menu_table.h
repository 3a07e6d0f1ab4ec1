// The database window's menu table: every menu command of the window as a plain function
// with its menu, caption and shortcut. The window builds its QActions from this table; tests
// call the functions directly. Later parts of the window add their rows here.
#pragma once
#include <vector>

class Workbench;

struct DbMenuItem {
    const char* id;
    const char* menu;          // top-level menu caption
    const char* submenu;       // submenu caption, or nullptr
    const char* caption;
    const char* shortcut;      // QKeySequence text, or nullptr
    void (*run)(Workbench&);   // null: not built yet (the row is shown disabled with `disabledTip`)
    bool (*isChecked)(Workbench&) = nullptr;   // radio items: whether this one is on
    const char* disabledTip = nullptr;
};

const std::vector<DbMenuItem>& dbMenuTable();
const DbMenuItem* findDbMenuItem(const char* id);
