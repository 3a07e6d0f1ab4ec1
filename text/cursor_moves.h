// Cursor moves of the program box over its whole (paged) text: to a character number, a row,
// a byte column of the caret's row, a page, the ten stored positions of the current unit
// (CrsMv J/G/R), and the prompts "CrMvJ", "CrMvG" and "CrMvP" that ask for them.
#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>

class Workbench;

// The character number (1-based) where row `row` starts: after the (row-1)-th CR and its LF.
// Rows below 1 and an empty text give 1; a row past the last one gives the last character.
int64_t rowStartCharacter(QStringView text, int64_t row);
// The index in `row` (a row without its line end) before which the caret stands for the byte
// column `column` (1-based, windows-31j bytes): before the first character at which the bytes
// from the row start reach column - 1; the row's length when the row is shorter.
qsizetype byteColumnIndex(QStringView row, int64_t column);

// How a move shows its target: the row of the caret brought to the top of the box (the moves
// of the prompts and keys) or left where the box scrolls it (a search stepping from hit to hit).
enum class MoveView { RowToTop, Keep };

// Moves the caret before character n of the whole text (kept in 1..length), showing the page
// that holds it; the cursor display follows.
void moveToCharacter(Workbench& wb, int64_t n, MoveView view = MoveView::RowToTop);
// Moves to the start of row r (rowStartCharacter).
void moveToRow(Workbench& wb, int64_t row, MoveView view = MoveView::RowToTop);
// Moves inside the caret's row to the byte column (values below 1 mean 1).
void moveToByteColumn(Workbench& wb, int64_t column);

// Ctrl+digit: to the position stored in memory d of the unit CrsMv, with its status in Lbl2.
void moveToStoredPosition(Workbench& wb, int d);
// Alt+digit (and the "CrsrPtRc" prompt): the caret's character number, row or byte column
// stored in memory d of the unit CrsMv (d outside 0..9 means 1), with its status.
void recordCursorPosition(Workbench& wb, int d);
// Alt+C and a click on LCrMv: the unit J -> G -> R -> J, with its status and caption.
void cycleCursorMoveUnit(Workbench& wb);
// A click on LCrMv: as a search status label, while the labels are hidden it only shows
// them; else the unit changes as by Alt+C.
void cursorMoveLabelClick(Workbench& wb);
// Ctrl+A: to the character number kept by the last text exchange (CrsrTBxDTBx2).
void moveToExchangeCursor(Workbench& wb);

// The page keys of the program box. Shift+Alt: the page changes (when the text is paged)
// and the caret goes to the end of the page. Alt alone: the page changes with the caret at
// its start; Previous/First on the first page or a single page put it at the text start,
// Next/Last on a single page too.
enum class PageKey { Previous, Next, First, Last };
void pageKey(Workbench& wb, PageKey key, bool caretAtEnd);

// The prompts of the Edit menu: Alt+J, Alt+L and Alt+A.
void CrsrMvJ_Click(Workbench& wb);
void CrsrMvG_Click(Workbench& wb);
void CrsrMvP_Click(Workbench& wb);
// Registers the prompt modes "CrMvJ", "CrMvG", "CrMvP" and "CrsrPtRc".
void registerCursorMovePrompts(Workbench& wb);
