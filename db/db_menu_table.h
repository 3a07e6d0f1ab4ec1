// The database window's menu table: every menu command of the window as a plain function
// with its menu, caption and shortcut. The window builds its QActions from this table; tests
// call the functions directly. Later parts of the window add their rows here.
#pragma once
#include <vector>

class QString;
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

// The whole table: the window's own rows, then the rows of each later part of the window in
// the order of the declarations below. A menu appears where its first row stands.
const std::vector<DbMenuItem>& dbMenuTable();
const DbMenuItem* findDbMenuItem(const char* id);

// Commands of this window keep their own busy latch: a second command while one runs returns.
bool dbBusyEnter(Workbench& wb);
void dbBusyLeave(Workbench& wb);
template <void (*F)(Workbench&)>
void guarded(Workbench& wb) {
    if (!dbBusyEnter(wb))
        return;
    F(wb);
    dbBusyLeave(wb);
}

// Rows of the parts of the window, one file each (db/db_menu_rows_*.cpp).
std::vector<DbMenuItem> dbCopyMenuRows();     // copies between grid, memories and files
std::vector<DbMenuItem> dbEditMenuRows();     // record and table edits
std::vector<DbMenuItem> dbSearchMenuRows();   // searches, SQL, sorts, column tools
std::vector<DbMenuItem> dbCellMenuRows();     // file-path cells and the round trip

// Enter in the search combo runs the command whose label text LblSrch shows; each part of
// the window lists its labels here (db/db_menu_rows_*.cpp), CmbSrchRtrn looks them up.
struct DbComboCommand {
    const char* label;                             // LblSrch's text, exactly
    void (*run)(Workbench&, const QString& text);  // the combo's text
};
std::vector<DbComboCommand> dbCopyComboCommands();
std::vector<DbComboCommand> dbEditComboCommands();
std::vector<DbComboCommand> dbSearchComboCommands();
std::vector<DbComboCommand> dbCellComboCommands();
const std::vector<DbComboCommand>& dbComboCommands();
