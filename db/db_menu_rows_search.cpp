// The database window's menu rows and search-combo commands for searches, SQL, sorts and the column tools.
#include "db/db_menu_table.h"
#include "db/db_search.h"
#include "db/fdtbs.h"

namespace {
// Mnemonic letters only have to differ within one menu level. kSort and kTool both use T, but
// kSort is a submenu of Search while kTool is a top-level menu.
const char* kSearch = "Search  (&R)";
const char* kSort = "Sorting  (&T)";
const char* kList = "Search List  (&L)";
const char* kTool = "Column Tool  (&T)";
// This is the same text as kSet in db/db_menu_table.cpp, so the symbol rows name the same Setting
// menu as the rows there.
const char* kSet = "Setting  (&S)";
const char* kAnd = "AND Symbol  (&A)";
const char* kOr = "OR Symbol  (&O)";
const char* kNot = "NOT Symbol  (&N)";
}  // namespace

// The radio rows compare SrchKnd with the exact strings that searchKindCharacter, searchKindField
// and searchKindSql store, so a changed string must be changed in both places. These handlers are
// not wrapped in guarded, so choosing a row does not take the busy latch by itself. The small
// lambdas only fix an argument: SortDesc calls sortRecordSet with 2, and SymOr1 calls
// setSearchSymbol with 'O' and false, which selects "|".
std::vector<DbMenuItem> dbSearchMenuRows() {
    return {
        {"SrchChr", kSearch, nullptr, "Character Search  (&S)", "Ctrl+S", searchKindCharacter,
         [](Workbench& wb) { return dtbsOf(wb).SrchKnd == u"Character Search"; }},
        {"SrchFld", kSearch, nullptr, "Field Search  (&F)", "Ctrl+F", searchKindField,
         [](Workbench& wb) { return dtbsOf(wb).SrchKnd == u"Field Search"; }},
        {"SrchSql", kSearch, nullptr, "SQL (&Q)", "Ctrl+Q", searchKindSql,
         [](Workbench& wb) { return dtbsOf(wb).SrchKnd == u"SQL"; }},
        {"SortRcrd", kSearch, kSort, "Sorting  (Record)  (&0)", nullptr, [](Workbench& wb) { sortRecordSet(wb, 0); }},
        {"SortAsc", kSearch, kSort, "Sorting  (Ascend)  (&1)", nullptr, [](Workbench& wb) { sortRecordSet(wb, 1); }},
        {"SortDesc", kSearch, kSort, "Sorting  (Descend)  (&2)", nullptr, [](Workbench& wb) { sortRecordSet(wb, 2); }},
        {"GrdSortAsc", kSearch, kSort, "Diagram Sorting  (Ascend)  (&3)", nullptr, [](Workbench& wb) { sortGrid(wb, 1); }},
        {"GrdSortDesc", kSearch, kSort, "Diagram Sorting  (Descend)  (&4)", nullptr, [](Workbench& wb) { sortGrid(wb, 2); }},
        {"ListFromClp", kSearch, kList, "ClpBrd Data   Record to List  (&K)", "Shift+F5", historyFromClipboard},
        {"ListToClp", kSearch, kList, "List   Copy to ClpBrd  (&C)", "Shift+F6", historyToClipboard},
        {"ListDel", kSearch, kList, "List  Delete (&D)", "Shift+F9", historyClear},
        {"EqRcrdSum", kTool, nullptr, "Column  Inner SameData Number  Record to Distinct Column  (&S)", "Shift+Ctrl+R", eqRcrdSumMenu},
        {"EachRcrdPs", kTool, nullptr, "EachRow ColumnData Joint   Record to Distinct Column  (&J)", "Shift+Ctrl+T", eachRcrdPsMenu},
        {"SymAnd0", kSet, kAnd, "INIFile Data  (&0)", nullptr, [](Workbench& wb) { setSearchSymbol(wb, 'A', true); }},
        {"SymAnd1", kSet, kAnd, ";", nullptr, [](Workbench& wb) { setSearchSymbol(wb, 'A', false); }},
        {"SymOr0", kSet, kOr, "INIFile Data  (&0)", nullptr, [](Workbench& wb) { setSearchSymbol(wb, 'O', true); }},
        {"SymOr1", kSet, kOr, "|", nullptr, [](Workbench& wb) { setSearchSymbol(wb, 'O', false); }},
        {"SymNot0", kSet, kNot, "INIFile Data  (&0)", nullptr, [](Workbench& wb) { setSearchSymbol(wb, 'N', true); }},
        {"SymNot1", kSet, kNot, "~", nullptr, [](Workbench& wb) { setSearchSymbol(wb, 'N', false); }},
    };
}

// The labels equal the texts the searchKind functions write into LblSrch. Character and field
// searches share searchRun, because the choice between them is made later, in SrcSetTr, from
// SrchKnd. SQL text goes straight to SrcSetExct and builds no search condition.
std::vector<DbComboCommand> dbSearchComboCommands() {
    return {
        {"Character Search", searchRun},
        {"Field Search", searchRun},
        {"SQL", SrcSetExct},
    };
}
