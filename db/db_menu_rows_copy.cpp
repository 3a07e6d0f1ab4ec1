// The database window's menu rows and search-combo commands for copies between the grid, the text memories, the clipboard and files.
#include "db/db_menu_table.h"

std::vector<DbMenuItem> dbCopyMenuRows() {
    return {};
}

std::vector<DbComboCommand> dbCopyComboCommands() {
    return {};
}
