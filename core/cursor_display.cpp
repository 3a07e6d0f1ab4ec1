// The cursor display of Lbl1 for a program box that holds its whole text as one page.
#include "core/cursor_display.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "ui/text_box.h"
#include <QStringEncoder>
#include <algorithm>
#include <memory>

namespace {
const char* const kCodePage = "windows-31j";

// East Asian wide and fullwidth characters (the main blocks): a character the code page
// lacks takes the two bytes its neighbours of the same width take.
bool isEastAsianWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}
}  // namespace

int64_t ansiByteCount(QStringView text) {
    if (text.isEmpty())
        return 0;
    QStringEncoder whole(kCodePage);
    const QByteArray bytes = whole.encode(text);
    if (!whole.hasError())
        return bytes.size();
    // Some character is missing from the code page: count one at a time; a miss counts two
    // bytes when it is East Asian wide, else one.
    int64_t n = 0;
    auto one = std::make_unique<QStringEncoder>(kCodePage);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QByteArray b = one->encode(text.mid(i, len));
        if (one->hasError() || b.isEmpty()) {
            const char32_t c = len == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
            n += isEastAsianWide(c) ? 2 : 1;
            one = std::make_unique<QStringEncoder>(kCodePage);   // an encoder keeps its error
        } else {
            n += b.size();
        }
        i += len;
    }
    return n;
}

CursorPosition cursorPosition(const ITextBox& box) {
    const QString text = box.text();
    const int caret = std::clamp(box.selStart(), 0, int(text.size()));
    CursorPosition p;
    p.character = caret + 1;
    int rowStart = 0;
    for (int i = 0; i < caret; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= int(text.size()) || text.at(i + 1) != u'\n'))) {
            ++p.row;
            rowStart = i + 1;
        }
    }
    p.column = int32_t(1 + ansiByteCount(QStringView(text).mid(rowStart, caret - rowStart)));
    return p;
}

int64_t lineEnds(QStringView t) {
    int64_t n = 0;
    const char16_t* p = t.utf16();
    const qsizetype size = t.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = p[i];
        if (c > u'\r')
            continue;   // most characters: one test
        if (c == u'\n' || (c == u'\r' && (i + 1 >= size || p[i + 1] != u'\n')))
            ++n;
    }
    return n;
}

void CrsrPt0(Workbench& wb) {
    FMain& f = wb.f;
    const CursorPosition p = cursorPosition(*f.TFX);
    // A paged text: the page shown starts after T32Bfr, its first row after the rows before it.
    if (f.CrsrTxtStLnN < 0)
        f.CrsrTxtStLnN = f.T32PgNo <= 1 ? 1
                                         : int32_t(std::min<int64_t>(
                                               1 + lineEnds(QStringView(f.T32All).left(f.T32BfrLen)), INT32_MAX));
    f.CrsrTxtPt = int32_t(std::min<int64_t>(f.T32BfrLen + p.character, INT32_MAX));
    f.CrsrPtLine = int32_t(std::min<int64_t>(int64_t(f.CrsrTxtStLnN) - 1 + p.row, INT32_MAX));
    f.CrsrPLnBytN = p.column;
}

void CrsrPtShw(Workbench& wb) {
    FMain& f = wb.f;
    QString s = intText(f.CrsrTxtPt) + QStringLiteral("[Chrctr]  ") + intText(f.CrsrPtLine) +
                QStringLiteral("[Row]  ") + intText(f.CrsrPLnBytN) + QStringLiteral("[Column]  ") +
                intText(std::max<int32_t>(f.T32PgNo, 1)) + QStringLiteral("/") + intText(f.T32PgCnt) +
                QStringLiteral("[P]");
    if (f.TFX->isModified())
        s += QStringLiteral("  Changed ");
    f.Lbl[1].setText(s);
}

void updateCursorDisplay(Workbench& wb) {
    CrsrPt0(wb);
    CrsrPtShw(wb);
}
