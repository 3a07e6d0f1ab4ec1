// The database window's menu rows and search-combo commands for copies between the grid, the text memories, the clipboard and files.
#include "db/db_menu_table.h"
#include "db/fdtbs.h"
#include "db/csv_columns.h"
#include "db/grid_copy.h"
#include "db/grid_paste.h"
#include "db/table_copy.h"

namespace {
// Supplies the copy commands of the database window as two tables, one of menu rows and one of
// search-combo entries. The rows hold no state of their own: an action receives the workbench when
// it is called, and the check marks of the setting rows are worked out from the window's current
// values. These constants are the menu and submenu captions the rows share, so a changed text
// stays the same in the rows that use it.
const char* kCopy = "Copy  (&C)";
const char* kSet = "Setting  (&S)";
const char* kLine = "Diagram   Data Copy  (&L)";
const char* kConfirm = "Diagram Copy  Confirmation  (&M)";
}  // namespace

// A row gives its name, menu, submenu or nullptr, caption, shortcut or nullptr, and action; the
// setting rows add a test for their check mark. Where a caption also spells out the key, as with
// Ctrl+C, both texts have to be changed together. The numbers given to csvColumnMenu pair an
// action with an end: 1 and 2 add at the front and rear, 3 and 4 delete there. In each setting
// group the number set by the action is the one its test compares with, so choosing CSV Process
// stores 2 and the check mark moves to that row.
std::vector<DbMenuItem> dbCopyMenuRows() {
    return {
        {"CpyGrdClpBrd", kCopy, nullptr, "Diagram Data   Copy to ClpBrd  (&C)        Ctrl+C", "Ctrl+C", CpyGrdClpBrd},
        {"CpyClpBrdGrdRcrd", kCopy, nullptr, "ClpBrd Data   Copy to Diagram  (&V)                 Ctrl+V", "Ctrl+V", CpyClpBrdGrdRcrd},
        {"CpyGrdMmry", kCopy, nullptr, "Diagram Data   Copy to TxtM1  (&C)   Ctrl+Shift+C", "Ctrl+Shift+C", CpyGrdMmry},
        {"CpyGrdMmryAdd", kCopy, nullptr, "Diagram Data   Add  to  TxtM1  (&P)   Ctrl+Shift+P", "Ctrl+Shift+P", CpyGrdMmryAdd},
        {"CpyMmryGrd", kCopy, nullptr, "TxtM1 Data   Copy to Diagram  (&V)   Ctrl+Shift+V", "Ctrl+Shift+V", CpyMmryGrd},
        {"MmryGrdCSVTr", kCopy, nullptr, "TxtM1 Data   Change( CSV Type )  (&S)", nullptr, MmryGrdCSVTr},
        {"MmryCSVGrdTr", kCopy, nullptr, "TxtM1 Data   Change( Diagram Type )  (&G)", nullptr, MmryCSVGrdTr},
        {"CpyGrdCSVF", kCopy, nullptr, "Diagram Select Data  Save to CSVFile (&S)", "F6", CpyGrdCSVF},
        {"MDBTblCpy", kCopy, nullptr, "MDB File     Copy to Table  (&M)", nullptr, [](Workbench& wb) { tableCopyMenu(wb, TableCopyKind::Mdb); }},
        {"TxtTblCpy", kCopy, nullptr, "Text File      Copy to Table  (&T)", nullptr, [](Workbench& wb) { tableCopyMenu(wb, TableCopyKind::Text); }},
        {"ExclTblCpy", kCopy, nullptr, "EXCEL File   Copy to Table  (&E)", nullptr, [](Workbench& wb) { tableCopyMenu(wb, TableCopyKind::Excel); }},
        {"CSVFldAdd1", kCopy, nullptr, "CSVFile Column  Add to MostFront", "F11", [](Workbench& wb) { csvColumnMenu(wb, 1); }},
        {"CSVFldAdd2", kCopy, nullptr, "CSVFile Column  Add to MostRear", "F12", [](Workbench& wb) { csvColumnMenu(wb, 2); }},
        {"CSVFldDlt1", kCopy, nullptr, "CSVFile  Delete to MostFront Column(NonData)", "Shift+F11", [](Workbench& wb) { csvColumnMenu(wb, 3); }},
        {"CSVFldDlt2", kCopy, nullptr, "CSVFile  Delete to MostRear  Column(NonData)", "Shift+F12", [](Workbench& wb) { csvColumnMenu(wb, 4); }},
        {"CpyLnFd0", kSet, kLine, "Non Process  (&0)", nullptr, [](Workbench& wb) { setCopyLineMode(wb, 0); },
         [](Workbench& wb) { return copyLineMode(dtbsOf(wb)) == 0; }},
        {"CpyLnFd1", kSet, kLine, "NewLine(0D0A)  Process  (&1)", nullptr, [](Workbench& wb) { setCopyLineMode(wb, 1); },
         [](Workbench& wb) { return copyLineMode(dtbsOf(wb)) == 1; }},
        {"CpyLnFd2", kSet, kLine, "CSV Process  (&2)", nullptr, [](Workbench& wb) { setCopyLineMode(wb, 2); },
         [](Workbench& wb) { return copyLineMode(dtbsOf(wb)) == 2; }},
        {"MsgBxCpyGrd0", kSet, kConfirm, "No   (&0)", nullptr, [](Workbench& wb) { setCopyConfirmation(wb, false); },
         [](Workbench& wb) { return dtbsOf(wb).GrdCpyCnfrm == 0; }},
        {"MsgBxCpyGrd1", kSet, kConfirm, "Yes  (&1)", nullptr, [](Workbench& wb) { setCopyConfirmation(wb, true); },
         [](Workbench& wb) { return dtbsOf(wb).GrdCpyCnfrm == 1; }},
    };
}

// Typed text is paired directly with a command here, while the menu rows for the same three
// sources go through tableCopyMenu with a TableCopyKind.
std::vector<DbComboCommand> dbCopyComboCommands() {
    return {
        {"MDB Copy", MDBTblCpy},
        {"Text Copy", TxtTblCpy},
        {"Excel Copy", ExclTblCpy},
    };
}
