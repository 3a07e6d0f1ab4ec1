// The database window's menu rows and search-combo commands for record and table edits.
#include "db/db_menu_table.h"
#include "db/table_edit.h"
#include <QString>

namespace {
// Each constant gives the rows below one spelling of their menu caption, so rows meant for the
// same menu carry identical text.
const char* kEdit = "Edit  (&E)";
const char* kTable = "Table Edit  (&T)";
}  // namespace

// Every handler goes through guarded, which turns an edit into a plain function that takes the
// busy latch, runs the edit and lets the latch go. An edit chosen while another command holds the
// latch does nothing. Row fields are positional: id, menu, submenu, caption, shortcut, run. A null
// submenu puts the row directly in the Edit menu.
std::vector<DbMenuItem> dbEditMenuRows() {
    return {
        {"RcrdChng", kEdit, nullptr, "Record  Change (&E)", "Ctrl+E", guarded<editRecordChange>},
        {"LngTxtChng", kEdit, nullptr, "LongTextData  Change (&L) ", "Ctrl+L", guarded<editLongTextChange>},
        {"BnryChng", kEdit, nullptr, "BinaryData  Change (&B) ", "Ctrl+B", guarded<editBinaryChange>},
        {"RowAdd", kEdit, nullptr, "Row Add (&A)", "Ctrl+A", guarded<editRowAdd>},
        {"RowDlt", kEdit, nullptr, "Row  Delete (&D)", "Ctrl+D", guarded<editRowDelete>},
        {"ColAdd", kEdit, nullptr, "Column  Add (&P)", "Ctrl+P", guarded<editColumnAdd>},
        {"ColDlt", kEdit, nullptr, "Column  Delete (&M)", "Ctrl+M", guarded<editColumnDelete>},
        {"NRowAdd", kEdit, nullptr, "N Row  Add (&N)", "Ctrl+N", guarded<editNRowAdd>},
        {"TblAdd", kEdit, kTable, "Table  Add  (&A)", nullptr, guarded<editTableAdd>},
        {"TblDlt", kEdit, kTable, "Table  Delete (&D)", nullptr, guarded<editTableDelete>},
        {"VwDlt", kEdit, kTable, "VIEW  Delete  (&V)", nullptr, guarded<editViewDelete>},
        {"PKySet", kEdit, kTable, "MainKey  Set  (&P)", nullptr, guarded<editMainKeySet>},
        {"FKySet", kEdit, kTable, "OuterKey  Set (&F)", nullptr, guarded<editOuterKeySet>},
        {"PKyOff", kEdit, kTable, "MainKey  Release  (&Z)", nullptr, guarded<editMainKeyRelease>},
        {"FKyOff", kEdit, kTable, "OuterKey  Release  (&X)", nullptr, guarded<editOuterKeyRelease>},
        {"ChckOff", kEdit, kTable, "CHECK  Release  (&K)", nullptr, guarded<editCheckRelease>},
    };
}

// CmbSrchRtrnText finds these commands by comparing the whole label text, so spaces and capitals
// count: "VIEW Delete" has a space where "TableDelete" has none.
std::vector<DbComboCommand> dbEditComboCommands() {
    std::vector<DbComboCommand> out;
    // The labels are string literals, so the pointers kept in the returned commands stay valid.
    for (const char* label : {"RecordChange", "LongTextChange", "BinaryChange", "RowAdd", "RowDelete", "ColumnAdd",
                              "ColumnDelete", "NRowAdd", "TableAdd", "TableDelete", "VIEW Delete", "MainKeySet",
                              "OuterKeySet", "MainKeyCancel", "OuterKeyCancel", "CHECKCancel"})
        out.push_back({label, [](Workbench& wb, const QString& text) {
                           if (!dbBusyEnter(wb))
                               return;
                           // The label is not passed on, which lets one lambda serve the whole
                           // list. It has to stay free of captures, because run is a plain
                           // function pointer.
                           DtBsVrRc(wb, text);
                           // Any return added between enter and leave would keep the latch set and
                           // block later latched commands.
                           dbBusyLeave(wb);
                       }});
    return out;
}
