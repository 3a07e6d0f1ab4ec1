// Cursor moves of the program box: positions of the whole text turned into a page and a
// caret, the stored positions of the three units, the page keys and the move prompts.
#include "text/cursor_moves.h"
#include "core/cursor_display.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/prompt_box.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "search/search_state.h"
#include "text/paged_text.h"
#include <Qt>
#include <algorithm>
#include <cmath>

namespace {
// Moves the caret of the program box to a character, row, byte column or page, and keeps ten
// stored positions for each of three units. Positions count from 1 over the whole text while the
// box shows one page, so moves by character or row refresh T32All first and leave page and caret
// to placeCursor. CrsMv selects the unit for storing and recalling: G for rows, R for byte
// columns, anything else for characters. The click functions register the prompt modes and open a
// prompt, whose text comes back through the enter functions and whose special keys come through
// the two key functions.
const QString kModeJ = QStringLiteral("CrMvJ");
const QString kModeG = QStringLiteral("CrMvG");
const QString kModeP = QStringLiteral("CrMvP");
const QString kModeRecord = QStringLiteral("CrsrPtRc");

QString N(int64_t n) { return QString::number(n); }

// The number typed into a prompt: its magnitude, rounded, kept in 64 bits.
int64_t typedNumber(Workbench& wb, const QString& text) {
    const double v = promptNumbers(wb, text, 1).front();
    // Capped before the conversion, because llround has no defined result outside the 64-bit
    // range. 9.0e15 lies below 2^53, so a double still holds whole numbers exactly there.
    return v >= 9.0e15 ? int64_t(9.0e15) : int64_t(std::llround(v));
}

// The row of the caret inside the page shown (0-based): the line ends before it.
int caretRowInPage(const ITextBox& box) {
    const QString page = box.text();
    const int caret = std::clamp(box.selStart(), 0, int(page.size()));
    // Only LF is counted, so a CRLF is one row end: in "a\r\nb\r\n" a caret at 6 is in row 2.
    return int(QStringView(page).left(caret).count(u'\n'));
}

// False also when no page number is set; the text is then treated as a single page.
bool pagedText(const FMain& f) { return f.T32PgNo >= 1 && f.T32PgCnt > 1; }
}  // namespace

// Steps over row - 1 line ends, each a CR with an optional LF, and returns a position counted from
// 1. In "ab\r\ncd" row 2 starts at 5: the CR is at index 2, the LF is passed, and index 4 becomes
// 5.
int64_t rowStartCharacter(QStringView text, int64_t row) {
    const qsizetype n = text.size();
    if (row <= 1 || n == 0)
        return 1;
    qsizetype at = 0;
    for (int64_t crs = 0; crs < row - 1; ++crs) {
        const qsizetype cr = text.indexOf(u'\r', at);
        if (cr < 0)
            return n;   // the text ends first: its last character
        at = cr + 1;
        if (at < n && text[at] == u'\n')
            ++at;
    }
    // A text that ends with a line end has no character in its last row, so the position of its
    // last character is returned: 4 for row 2 of "ab\r\n".
    return at >= n ? n : at + 1;
}

// Returns the index, from 0, of the first character that starts at or after the column. A column
// inside a two-byte character moves on to the next one: if the first character takes two bytes,
// columns 2 and 3 both give index 1.
qsizetype byteColumnIndex(QStringView row, int64_t column) {
    int64_t bytes = 0;
    for (qsizetype i = 0; i < row.size();) {
        if (1 + bytes >= column)
            return i;
        // A surrogate pair is measured and passed as one, so the caret cannot land between its
        // halves.
        const qsizetype len = row[i].isHighSurrogate() && i + 1 < row.size() && row[i + 1].isLowSurrogate() ? 2 : 1;
        bytes += ansiByteCount(row.mid(i, len));
        i += len;
    }
    return row.size();
}

void moveToCharacter(Workbench& wb, int64_t n, MoveView view) {
    FMain& f = wb.f;
    rebuildWholeText(wb);
    const int64_t total = f.T32All.size();
    // An empty text is handled apart, because std::clamp needs a lower bound that is not above the
    // upper one.
    n = total == 0 ? 1 : std::clamp<int64_t>(n, 1, total);
    placeCursor(wb, n);
    // Must follow placeCursor, which may have changed the page; the row is counted within the page
    // now in the box.
    if (view == MoveView::RowToTop)
        f.TFX->setFirstVisibleRow(caretRowInPage(*f.TFX));
    f.TFX->setFocus();
    updateCursorDisplay(wb);
}

void moveToRow(Workbench& wb, int64_t row, MoveView view) {
    // The row is looked up in T32All before moveToCharacter does its own refresh, so the text has
    // to be current here already.
    rebuildWholeText(wb);
    moveToCharacter(wb, rowStartCharacter(wb.f.T32All, row), view);
}

// Stays in the caret's row on the shown page and leaves T32All alone; a caller that needs the
// whole text refreshed does that itself.
void moveToByteColumn(Workbench& wb, int64_t column) {
    ITextBox& box = *wb.f.TFX;
    const QString page = box.text();
    const int caret = std::clamp(box.selStart(), 0, int(page.size()));
    // A caret at 0 is handled apart, because lastIndexOf takes a start of -1 as the last
    // character. When no LF is found, -1 + 1 gives the start of the page.
    const qsizetype start = caret == 0 ? 0 : page.lastIndexOf(u'\n', caret - 1) + 1;
    qsizetype end = page.indexOf(u'\r', start);
    if (end < 0)
        end = page.size();
    // The row is cut before its CR, so a column that is too large stops at the end of the row.
    // Columns below 1 count as 1.
    const qsizetype at = byteColumnIndex(QStringView(page).mid(start, end - start), std::max<int64_t>(column, 1));
    box.setSelStart(int(start + at));
    box.setFocus();
    updateCursorDisplay(wb);
}

// A slot outside 0 to 9 is ignored here, whereas recordCursorPosition uses slot 1 instead.
void moveToStoredPosition(Workbench& wb, int d) {
    if (d < 0 || d > 9)
        return;
    auto& s = wb.settings.cur;
    const QString memory = QStringLiteral(" ( M") + N(d) + QStringLiteral(" )");
    QString status;
    if (s.CrsMv == u"G") {
        moveToRow(wb, s.CrPtG[size_t(d)]);
        status = QStringLiteral("RowNumber  ") + N(s.CrPtG[size_t(d)]);
    } else if (s.CrsMv == u"R") {
        rebuildWholeText(wb);
        moveToByteColumn(wb, s.CrPtR[size_t(d)]);
        status = QStringLiteral("ColumnNumber  ") + N(s.CrPtR[size_t(d)]);
    } else {
        moveToCharacter(wb, s.CrPtJ[size_t(d)]);
        status = QStringLiteral("ChrctrNumber  ") + N(s.CrPtJ[size_t(d)]);
    }
    // Shows the stored number, not the place reached: a stored 500 in a text of 100 characters
    // puts the caret at 100 and still reads 500.
    wb.f.Lbl[2].setText(status + memory);
}

void recordCursorPosition(Workbench& wb, int d) {
    if (d < 0 || d > 9)
        d = 1;
    // Called before the position fields of FMain are read below.
    CrsrPt0(wb);
    FMain& f = wb.f;
    auto& s = wb.settings.cur;
    const QString md = QStringLiteral("M") + N(d) + QStringLiteral(" = ");
    if (s.CrsMv == u"G") {
        s.CrPtG[size_t(d)] = f.CrsrPtLine;
        f.Lbl[2].setText(QStringLiteral("RowNumber  ") + md + N(f.CrsrPtLine));
    } else if (s.CrsMv == u"R") {
        s.CrPtR[size_t(d)] = f.CrsrPLnBytN;
        f.Lbl[2].setText(QStringLiteral("ColumnNumber  ") + md + N(f.CrsrPLnBytN));
    } else {
        s.CrPtJ[size_t(d)] = f.CrsrTxtPt;
        f.Lbl[2].setText(QStringLiteral("ChrctrNumber  ") + md + N(f.CrsrTxtPt));
    }
}

// Goes round from G to R to J and back to G; any unknown value also leads to G.
void cycleCursorMoveUnit(Workbench& wb) {
    auto& s = wb.settings.cur;
    QString status;
    if (s.CrsMv == u"G") {
        s.CrsMv = QStringLiteral("R");
        status = QStringLiteral("ColumnNumber(Row MostFront Critera)");
    } else if (s.CrsMv == u"R") {
        s.CrsMv = QStringLiteral("J");
        status = QStringLiteral("ChrctrNumber(Text MostFront  Critera)");
    } else {
        s.CrsMv = QStringLiteral("G");
        status = QStringLiteral("RowNumber(Text MostFront Critera)");
    }
    wb.f.LCrMv.setText(cursorMoveCaption(s.CrsMv));
    wb.f.Lbl[2].setText(status);
}

// While the search labels are not showing, a click only brings them up; the unit changes from the
// next click on.
void cursorMoveLabelClick(Workbench& wb) {
    if (wb.f.FSrch.SrchLblShwSw != 1)
        SrchLblShwON(wb);
    else
        cycleCursorMoveUnit(wb);
}

void moveToExchangeCursor(Workbench& wb) { moveToCharacter(wb, wb.f.CrsrTBxDTBx2); }

// The target page is kept within 1 and count, so a key at either end stays on its page. Without
// paging both are 1.
void pageKey(Workbench& wb, PageKey key, bool caretAtEnd) {
    FMain& f = wb.f;
    const bool paged = pagedText(f);
    const int page = paged ? f.T32PgNo : 1;
    const int count = paged ? f.T32PgCnt : 1;
    int target = page;
    switch (key) {
    case PageKey::Previous: target = std::max(page - 1, 1); break;
    case PageKey::Next: target = std::min(page + 1, count); break;
    case PageKey::First: target = 1; break;
    case PageKey::Last: target = count; break;
    }
    if (paged)
        showPage(wb, target);
    // Runs after the page change, since the end meant is that of the new page.
    if (caretAtEnd) {
        f.TFX->setSelStart(f.TFX->length());
    } else {
        const bool backwards = key == PageKey::Previous || key == PageKey::First;
        // Where there is no page to go back to, the caret goes to the start of the text. Next on
        // the last page leaves it alone.
        if (!paged || (backwards && page == 1))
            f.TFX->setSelStart(0);
    }
    f.TFX->setFocus();
    updateCursorDisplay(wb);
}

namespace {
void enterCharacter(Workbench& wb, const QString& text) {
    const int64_t n = typedNumber(wb, text);
    moveToCharacter(wb, n);
    // The label repeats the typed number even when the move was limited to the end of the text.
    wb.f.Lbl[3].setText(QStringLiteral("[ChrctrNumber]  ") + N(n));
}

void enterRow(Workbench& wb, const QString& text) {
    const int64_t r = typedNumber(wb, text);
    moveToRow(wb, r);
    wb.f.Lbl[3].setText(QStringLiteral("[RowNumber]  ") + N(r));
}

void enterPage(Workbench& wb, const QString& text) {
    const int64_t k = typedNumber(wb, text);
    // An empty or zero entry leaves page and display as they are.
    if (k <= 0)
        return;
    // Limited before the cast, as a 64-bit number could change its value in an int.
    showPage(wb, int(std::min<int64_t>(k, INT32_MAX)));
    updateCursorDisplay(wb);
}

// Up and Down in the row prompt: the number lowered or raised by 10, not below 1.
bool rowPromptKey(Workbench& wb, int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    ITextBox& box = *wb.f.TInput.box;
    // From 15, Up gives 5 and a second Up gives -5, which the next line raises to 1. The program
    // text moves only on Enter.
    const int64_t r = typedNumber(wb, box.text()) + (key == Qt::Key_Up ? -10 : 10);
    box.setText(N(std::max<int64_t>(r, 1)));
    box.setSelStart(box.length());
    return true;
}

// PageUp, PageDown, Home and End in the page prompt: the number stepped and its page shown.
bool pagePromptKey(Workbench& wb, int key) {
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_Home && key != Qt::Key_End)
        return false;
    FMain& f = wb.f;
    if (!pagedText(f))
        return true;   // a single page: the keys do nothing
    ITextBox& box = *f.TInput.box;
    int64_t k = typedNumber(wb, box.text());
    switch (key) {
    case Qt::Key_PageUp: --k; break;
    case Qt::Key_PageDown: ++k; break;
    case Qt::Key_Home: k = 1; break;
    default: k = f.T32PgCnt; break;
    }
    // The typed number may be far outside: with 8 pages, 50 and PageUp give 49, which becomes 8.
    k = std::clamp<int64_t>(k, 1, f.T32PgCnt);
    box.setText(N(k));
    box.setSelStart(box.length());
    showPage(wb, int(k));
    updateCursorDisplay(wb);
    return true;
}
}  // namespace

// The click functions call this before openPrompt, so the mode is known when the prompt opens.
void registerCursorMovePrompts(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    p.registerMode(kModeJ, PromptMode{QString(), enterCharacter, nullptr});
    p.registerMode(kModeG, PromptMode{QString(), enterRow, nullptr, rowPromptKey});
    p.registerMode(kModeP, PromptMode{QString(), enterPage, nullptr, pagePromptKey});
    p.registerMode(kModeRecord, PromptMode{QString(), [](Workbench& w, const QString& text) {
                                                // Sign and fraction are dropped, so "-6" means slot
                                                // 6; a number above 9 ends in slot 1.
                                                recordCursorPosition(w, roundToInt(std::fabs(leadingNumber(text))));
                                            }, nullptr});
}

void CrsrMvJ_Click(Workbench& wb) {
    registerCursorMovePrompts(wb);
    // Brings the position up to date first, so the prompt starts with where the caret is now.
    CrsrPt0(wb);
    openPrompt(wb, kModeJ, N(wb.f.CrsrTxtPt), QStringLiteral("CursorMove[ ChrctrNmbr ]  -->  1~X, Enter Key"), 1550,
               PromptPlace::PictureTop);
}

void CrsrMvG_Click(Workbench& wb) {
    registerCursorMovePrompts(wb);
    CrsrPt0(wb);
    openPrompt(wb, kModeG, N(wb.f.CrsrPtLine), QStringLiteral("CursorMove[ RowNmbr ]   -->  1~X , EnterKey"), 1150,
               PromptPlace::PictureTop);
}

void CrsrMvP_Click(Workbench& wb) {
    registerCursorMovePrompts(wb);
    // T32PgNo can be below 1 while there are no pages; the prompt then starts at 1.
    openPrompt(wb, kModeP, N(std::max(wb.f.T32PgNo, 1)), QStringLiteral("CursorMove[ Page ]   -->  1~X , EnterKey"),
               850, PromptPlace::PictureTop);
}
