// The database window's menu rows and search-combo commands for file-path cells and the round trip.
#include "db/db_menu_table.h"

std::vector<DbMenuItem> dbCellMenuRows() {
    return {};
}

std::vector<DbComboCommand> dbCellComboCommands() {
    return {};
}
