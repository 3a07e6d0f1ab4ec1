// The database window's menu rows and search-combo commands for record and table edits.
#include "db/db_menu_table.h"

std::vector<DbMenuItem> dbEditMenuRows() {
    return {};
}

std::vector<DbComboCommand> dbEditComboCommands() {
    return {};
}
