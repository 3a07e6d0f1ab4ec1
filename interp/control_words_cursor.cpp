// Cursor words of the program box: to the character or row numbered by tmp ("CJ", "CG"), to
// a recorded character or row position ("CJ0".."CG9"), and to the page numbered by tmp ("CP").
// Positions are those of the whole text; the page holding the target is shown.
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/control_words.h"
#include "text/paged_text.h"
#include <cmath>

namespace {
int64_t magnitude(double v) {
    const double a = std::fabs(v);
    return a < 1e12 ? int64_t(std::nearbyint(a)) : int64_t(1) << 40;
}

// Cursor before character n (1-based), kept inside the whole text.
void toCharacter(Workbench& wb, int64_t n) {
    const int64_t len = wholeProgramText(wb).size();
    if (n < 1 || len == 0)
        n = 1;
    if (n > len)
        n = std::max<int64_t>(len, 1);
    placeCursor(wb, n);
}

// The character number where row r begins.
int64_t rowStart(const QString& t, int64_t r) {
    if (r < 1 || t.isEmpty())
        return 1;
    int64_t pos = 0;   // 0-based index of the row's first character
    for (int64_t row = 1; row < r; ++row) {
        const int cr = int(t.indexOf(u'\r', pos));
        if (cr < 0)
            return t.size();   // the text ended first: its last character
        pos = cr + 1;
        if (pos < t.size() && t.at(pos) == u'\n')
            ++pos;
    }
    return pos + 1;
}
}  // namespace

bool cursorWord(Workbench& wb, const QString& w) {
    FMain& f = wb.f;
    if (w == u"CP") {
        // The page numbered by tmp (kept in 1..page count), caret at its start.
        const int64_t k = magnitude(wb.m.TmpD[0]);
        showPage(wb, int(std::clamp<int64_t>(k, 1, INT32_MAX)));
        return true;
    }
    if (w == u"CJ" || w == u"CG") {
        const int64_t n = magnitude(wb.m.TmpD[0]);
        if (w == u"CJ") {
            toCharacter(wb, n);
            f.Lbl[3].setText(QStringLiteral("[ChrctrNumber]  ") + intText(n));
        } else {
            toCharacter(wb, rowStart(wholeProgramText(wb), n));
            f.Lbl[3].setText(QStringLiteral("[RowNumber]  ") + intText(n));
        }
        return true;
    }
    if (w.size() == 3 && (w.startsWith(u"CJ") || w.startsWith(u"CG")) && w[2] >= u'0' && w[2] <= u'9') {
        const int d = w[2].unicode() - u'0';
        const QString tail = QStringLiteral(" ( M%1 )").arg(d);
        if (w[1] == u'J') {
            const int v = wb.settings.cur.CrPtJ[size_t(d)];
            toCharacter(wb, v);
            f.Lbl[2].setText(QStringLiteral("ChrctrNumber  ") + intText(v) + tail);
        } else {
            const int v = wb.settings.cur.CrPtG[size_t(d)];
            toCharacter(wb, rowStart(wholeProgramText(wb), v));
            f.Lbl[2].setText(QStringLiteral("RowNumber  ") + intText(v) + tail);
        }
        return true;
    }
    return false;
}
