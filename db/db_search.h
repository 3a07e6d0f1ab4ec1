// The database window's searches, SQL mode, sorts, search history and column tools: the
// procedures behind the search combo's Enter and the menus of db/db_menu_rows_search.cpp.
#pragma once
#include <QString>

class Workbench;

// Enter in the search combo: history, then the command the search label names.
// CmbSrchRtrn(wb) is declared in db/dtbs.h.
void CmbSrchRtrnText(Workbench& wb, const QString& text);
// Ctrl+U: the clipboard text without CR and LF; in SQL mode it only fills the combo.
void CmbSrchRtrnClipboard(Workbench& wb);

// The three search kinds (Ctrl+S, Ctrl+F, Ctrl+Q).
void searchKindCharacter(Workbench& wb);
void searchKindField(Workbench& wb);
void searchKindSql(Workbench& wb);
// A character or field search of `text` in the grid or the data text box.
void searchRun(Workbench& wb, const QString& text);
// The search modes of the view opening (DtBsOpnTr in "SrchG" and "SrchT").
void DtBsOpnSrchView(Workbench& wb);
// Builds the search condition of DBSrchRtrnTxt into SrchWhere/SrchValues; false after a message.
bool SrcSetTr(Workbench& wb);
bool SrcSetChr(Workbench& wb);
bool SrcSetFld(Workbench& wb);
// Opens the search's record source and shows its counts.
bool DtBsOpnSrch(Workbench& wb);
// SQL mode: a query shown read-only, or a command.
void SrcSetExct(Workbench& wb, const QString& sql);
// Closes and removes the scratch file of the last query result (nothing when there is none).
void dropQueryResult(Workbench& wb);

// The search symbols (menu "Setting"): `which` is 'A', 'O' or 'N'; `initial` takes DBSet's.
void setSearchSymbol(Workbench& wb, char which, bool initial);

// History list.
void historyFromClipboard(Workbench& wb);   // Shift+F5
void historyToClipboard(Workbench& wb);     // Shift+F6
void historyClear(Workbench& wb);           // Shift+F9
void historyRemoveCurrent(Workbench& wb);   // Shift+Del in the search combo

// Sorts: `how` is 0 record order, 1 ascending, 2 descending; a grid sort 1 or 2.
void sortRecordSet(Workbench& wb, int how);
void sortGrid(Workbench& wb, int how);

// Column tools: the input boxes 15 (Shift+Ctrl+R) and 14 (Shift+Ctrl+T) and their Enter.
void eqRcrdSumMenu(Workbench& wb);
void eachRcrdPsMenu(Workbench& wb);
void EqRcrdSum(Workbench& wb, const QString& input);
void EachRcrdPs(Workbench& wb, const QString& input);
