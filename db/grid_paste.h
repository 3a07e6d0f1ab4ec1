// Pasting into the database window's grid: text from the clipboard or TxtM1 fills the selected
// cells row by row, and for the data files that take changes the cells are written into their
// records, all in one transaction, addressed by record identity through the grid's view order.
#pragma once
#include <QString>
#include <vector>

class Workbench;

// The cells of a pasted text: rows at CR LF, LF or CR, cells at Tab. One line end at the very
// end ends the last row and adds none.
std::vector<std::vector<QString>> pastedCells(const QString& text);

void CpyClpBrdGrdRcrd(Workbench& wb);   // Ctrl+V
void CpyMmryGrd(Workbench& wb);         // Ctrl+Shift+V
// Pastes `text` into the selected cells and writes them back where the file takes changes.
// Returns the suffix of the result message: "  ( & FileRecord )" when the records were
// written, empty when only the grid changed; false after a reported failure.
bool CpyGrdDB(Workbench& wb, const QString& text, QString& suffix);
