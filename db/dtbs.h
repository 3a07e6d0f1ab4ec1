// The procedures of the database window, under the names the window's documentation uses.
// They take the Workbench they act on; the window state is dtbsOf(wb). Errors go through
// ErTrDB, which never stops a run: it shows the message in the window and, for focus codes of
// 0 or more, in the main window's error display.
#pragma once
#include "core/db_set.h"
#include <QString>

class Workbench;
class FDtBs;

// Settings (dtbs_settings.cpp).
// Checks `text` as a whole and applies it; a bad text is reported (kind "NTr", procedure
// "DBSetTr") when `report` is set and changes nothing. True when applied.
bool DBSetTr(Workbench& wb, const QString& text, bool report = true);
void setDataChange(Workbench& wb, bool on);          // "Data Change": closes the connection
void setCursorLocation(Workbench& wb, QChar c);      // "Use Condition": closes the connection
void setDsnUse(Workbench& wb, bool on);              // "DSNFile": closes the connection
QString settingsLineOf(const FDtBs& d);
// "Reset the status line": clears the main picture box, LMssg2 blue with the settings line,
// LMssg3 with the key text.
void statusReset(Workbench& wb);

// Connections (dtbs_connect.cpp).
// The database folder (DtBsDrTr), with its trailing slash.
QString dbFolder(Workbench& wb);
// The type of a data file: FlExtTyp's code, with a ".db" that starts with the SQLite header
// taken as SQLite (107) instead of Paradox (103).
int dbFileType(const QString& path);
void DtFlOpnTr(Workbench& wb);
// Opens `path` as DtFlOpnTr does after its dialog (the command-line file and tests).
void openDataFile(Workbench& wb, const QString& path);
bool PrvdrTblTr(Workbench& wb);
bool CnnctnStrngTr(Workbench& wb);
// Updates DefaultDir and DBQ of a DSN file in the database folder; false after a report.
bool DSNFlTr(Workbench& wb, const QString& dsnFile, const QString& dbq);
void TblVw(Workbench& wb);
bool SystmOpn(Workbench& wb);
void SystmDB(Workbench& wb);
bool DtBsOpn0(Workbench& wb, const QString& table, const QString& notNullField);
void DBCnctOFF(Workbench& wb);
// "Create DataFile": creates an empty SQLite file (Enter in the search combo after the menu).
void DBFlCreateMenu(Workbench& wb);
void DBFlCreateMDB(Workbench& wb, const QString& input);
void ErTrDB(Workbench& wb, const QString& kind, int focus);
// Reports a provider failure: the driver text as the error header, kind "OnEr".
void dbFailure(Workbench& wb, const QString& procedure, const QString& driverText, int focus = 0);

// Opening and closing the window (dtbs_window_cmds.cpp).
void FDtBsOpen(Workbench& wb);     // main window "DataBase (&D)"
void FDtBsUnload(Workbench& wb);   // "Exit", closing the window
// Ctrl+F2: the window used last becomes this one; when it is in use it is shown again.
void FDtBsReShow(Workbench& wb);

// Fields and records (dtbs_views.cpp).
void FldVw(Workbench& wb);
void CmbTblVwRtrn(Workbench& wb);
void FldVwEntr(Workbench& wb);
void DtBsOpnTr(Workbench& wb);
void DtBsOpnSlct(Workbench& wb);
void DtBsOpnTxt(Workbench& wb);
QString DtBsDtTxtRc(Workbench& wb);
void TxtBxDBVw(Workbench& wb, QChar move);
void PtVwGT(Workbench& wb);
void LngTxtTr(Workbench& wb, const QVariant& value);
void BnryMRcTr(Workbench& wb, const QVariant& value, bool shown);
// Shows BnryM0 as a file of `type` ("BMP", "TXT", ...): its name gets that type, then the main
// window's binary-memory display shows it inside the program or, with `outer`, outside.
void BnryM0DtVw(Workbench& wb, const QString& type, bool outer);
void gridView(Workbench& wb);      // "Diagram" (F8)
void textView(Workbench& wb);      // "DtTxtBox" (F7)
void GrdColL(Workbench& wb, const QString& input);
void columnWidthEach(Workbench& wb);      // Ctrl+Space
void columnWidthLastRow(Workbench& wb);   // Ctrl+G
void gridCellChanged(Workbench& wb, int row, int col);   // a grid row/column change
void gridF4(Workbench& wb);
// A page of the bound grid that could not be read while it was shown (a value over the read
// limit, a lost server): reported as the first page's failure is.
void gridPageFailed(Workbench& wb, const QString& error);
void BCnclClick(Workbench& wb);
// Enter in the search combo: the command the search label names ("File Make").
void CmbSrchRtrn(Workbench& wb);
void TInputRtrn(Workbench& wb);
