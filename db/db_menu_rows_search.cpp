// The database window's menu rows and search-combo commands for searches, SQL, sorts and the column tools.
#include "db/db_menu_table.h"

std::vector<DbMenuItem> dbSearchMenuRows() {
    return {};
}

std::vector<DbComboCommand> dbSearchComboCommands() {
    return {};
}
