// Copies out of the database window's grid: the selection text, the clipboard, text memory
// TxtM1 and its two forms, the settings of the copy form and confirmation, and the save of
// the selection as a CSV file (F6).
#pragma once
#include <QString>
#include <QStringList>

class Workbench;
class FDtBs;

// CpyLnFdSw as the settings hold it (DBSet item 4): 0 as the grid gives it, 1 line ends CR LF,
// 2 CSV.
int copyLineMode(const FDtBs& d);
void setCopyLineMode(Workbench& wb, int mode);         // "Diagram   Data Copy  (&L)"
void setCopyConfirmation(Workbench& wb, bool ask);     // "Diagram Copy  Confirmation  (&M)"

// A cell as a CSV field: quoted, with its quotes doubled, when it holds ",", '"', CR or LF.
QString csvField(const QString& cell);
// The selected cells as text in `mode`: Tab between the cells of a row and CR between rows
// (0); CR LF between rows, a CR inside a cell made CR LF (1); as 1 with the cells as CSV
// fields joined by "," (2). An empty text when nothing is selected. A cell that cannot be read
// throws std::runtime_error with the reason, for the command frame to report.
QString selectionText(const FDtBs& d, int mode);

QString CpyDBGrd(Workbench& wb);     // the selection text in the current CpyLnFdSw
void CpyGrdClpBrd(Workbench& wb);    // Ctrl+C
void CpyGrdMmry(Workbench& wb);      // Ctrl+Shift+C
void CpyGrdMmryAdd(Workbench& wb);   // Ctrl+Shift+P
void MmryGrdCSVTr(Workbench& wb);    // TxtM1 to the CSV form
void MmryCSVGrdTr(Workbench& wb);    // TxtM1 to the grid form
void CpyGrdCSVF(Workbench& wb);      // F6
