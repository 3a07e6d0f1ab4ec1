// The cursor display of Lbl1: the caret of the program box TFX as a character number, a row
// and a byte column, with the page and the text-changed mark.
#pragma once
#include <QStringView>
#include <cstdint>

class ITextBox;
class Workbench;

struct CursorPosition {
    int32_t character = 1;   // the caret is before this character (1-based, CR LF counts 2)
    int32_t row = 1;         // 1 + the line ends before the caret
    int32_t column = 1;      // 1 + the windows-31j bytes of the row before the caret
};

// Where the caret (the start of the selection) of a single-page box is.
CursorPosition cursorPosition(const ITextBox& box);
// Bytes of a text in windows-31j; a character the code page lacks counts two bytes when it
// is East Asian wide (a CJK ideograph outside the code page, an emoji), else one.
int64_t ansiByteCount(QStringView text);
// Line ends of a text: each CR LF, lone CR and lone LF counts one.
int64_t lineEnds(QStringView text);

// CrsrPt0 and CrsrPtLn: CrsrTxtPt, CrsrPtLine and CrsrPLnBytN from the caret of TFX and the
// page it shows (the rows before the page are counted again when CrsrTxtStLnN is -1).
void CrsrPt0(Workbench& wb);
// CrsrPtShw: writes Lbl1 from the recorded position, for example
// "12[Chrctr]  2[Row]  5[Column]  1/3[P]" (page 1 for a single-page text), with "  Changed " while TFX is changed.
void CrsrPtShw(Workbench& wb);
// Both: the display follows the caret as it is now.
void updateCursorDisplay(Workbench& wb);
