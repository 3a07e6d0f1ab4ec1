// "U": a table of numbers written in the program text after a label, read into M, N or X
// memories (URc), with its integer scanner NTrInt.
#include "core/leading_number.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/numbers.h"
#include "interp/program_text.h"
#include "interp/string_memories.h"
#include <charconv>
#include <cmath>
#include <string>

// Fills a range of M, N or X memories with numbers that stand in the program text after a label.
// UTr calls URc, which checks the label, reads the two bounds and the bank letter at PgPt, and
// then calls NTrInt once for each memory of the range. NTrInt scans from its own position, not
// from PgPt, and leaves it behind the number, so that successive calls walk through the table. A
// false result with textEnded set is left to the caller to report; the other false result is
// already reported.
bool NTrInt(Workbench& wb, int32_t& pos, double& value, bool& textEnded) {
    const Module& m = wb.m;
    textEnded = false;
    for (;;) {
        if (pos > m.PgLen) {
            textEnded = true;
            return false;
        }
        const char16_t c = chAt(m, pos);
        if (c == u';') {
            const qsizetype cr = m.PgTxt.indexOf(QLatin1Char('\r'), pos);   // after the ";"
            if (cr < 0 || cr >= m.PgLen) {
                textEnded = true;
                return false;
            }
            // QString indexes count from 0 and pos from 1, so cr + 1 is the position of the CR
            // itself; the next pass steps over it.
            pos = int32_t(cr) + 1;
            continue;
        }
        if (isDigit(c) || c == u'+' || c == u'-' || c == u'.')
            break;
        ++pos;
    }
    std::string text;
    const char16_t lead = chAt(m, pos);
    if (!isDigit(lead)) {
        // A sign or point counts only with a digit directly behind it: "-7" and ".25" are numbers,
        // while "-.5" is an error.
        if (!isDigit(chAt(m, pos + 1))) {
            reportError(wb, QStringLiteral("NTrInt"), QStringLiteral("+ - ."));
            return false;
        }
        if (lead == u'-')
            text += '-';
        else if (lead == u'.')
            text += "0.";
        ++pos;
    }
    while (pos <= m.PgLen && isDigit(chAt(m, pos))) {
        // Digits beyond the cap are dropped but still stepped over, so that the next call does not
        // take the rest for another number.
        if (text.size() < 400)
            text += char(chAt(m, pos));
        ++pos;
    }
    // A sign or point followed by a run of digits; from_chars reads it whatever the locale.
    const bool negative = !text.empty() && text[0] == '-';
    const char* begin = text.data() + (negative ? 1 : 0);
    double v = 0;
    // from_chars leaves v unchanged when the result is out of range, so a number too large for a
    // double is set to infinity here.
    if (std::from_chars(begin, text.data() + text.size(), v).ec == std::errc::result_out_of_range)
        v = HUGE_VAL;
    value = negative ? -v : v;
    return true;
}

namespace {
using namespace strmem;

// s or e of "U": a decimal number right after PgPt.
bool tableBound(Workbench& wb, double& v) {
    if (!NmbrTr(wb, true, NumMode::Index))
        return false;
    v = wb.m.NmbrX;
    return true;
}
}  // namespace

void URc(Workbench& wb) {
    Module& m = wb.m;
    const Command c{wb, QStringLiteral("URc"), QStringLiteral("U")};
    const int label = checkedIndex(c, m.TmpD[0], bounds::MaxLabel, QStringLiteral("LEr"), c.rangeDetail);
    if (label < 0)
        return;
    // The label's position must lie inside the program text, because the scan starts just behind
    // it.
    const int32_t at = m.LblPt[label];
    if (at <= 1 || at >= m.PgLen) {
        reportError(wb, c.procedure, QStringLiteral("U  Lbl"));
        return;
    }
    double s = 0, e = 0;
    if (!tableBound(wb, s))
        return;
    const char16_t bank = nextCh(m);
    if (QStringView(u"MNXmnx").indexOf(QChar(bank)) < 0) {
        reportError(wb, c.procedure, QStringLiteral("U__"));
        return;
    }
    // Moves onto the bank letter, since tableBound reads the number right after PgPt.
    m.PgPt += 1;
    if (!tableBound(wb, e))
        return;

    // The bank's limit and range kind; the small letters take s and e from N memories.
    const char16_t upper = QChar(bank).toUpper().unicode();
    const int high = upper == u'M' ? bounds::MaxM : upper == u'N' ? bounds::MaxN : bounds::MaxX;
    const QString kind = upper == u'M' ? QStringLiteral("MEr") : upper == u'N' ? QStringLiteral("NEr")
                                                                               : QStringLiteral("XEr");
    int first = 0, last = 0;
    // A capital letter uses s and e directly: 10M12 fills M10 to M12. With a small letter they are
    // numbers of N memories: 3m4 with N3 = 10 and N4 = 12 fills the same range.
    if (bank == upper) {
        first = checkedIndex(c, s, high, kind, c.rangeDetail);
        last = first < 0 ? -1 : checkedIndex(c, e, high, kind, c.rangeDetail);
    } else {
        const int ns = checkedIndex(c, s, bounds::MaxN, QStringLiteral("NEr"), c.rangeDetail);
        // A failed first bound skips the second check, so that one command gives one report, and
        // MmryN is never read with a negative index.
        const int ne = ns < 0 ? -1 : checkedIndex(c, e, bounds::MaxN, QStringLiteral("NEr"), c.rangeDetail);
        if (ne < 0)
            return;
        first = checkedIndex(c, m.MmryN[ns], high, kind, c.rangeDetail);
        last = first < 0 ? -1 : checkedIndex(c, m.MmryN[ne], high, kind, c.rangeDetail);
    }
    if (last < 0)
        return;

    int32_t pos = at + 1;
    // Both bounds are fixed before the first store, so filling N may overwrite the memories they
    // came from. With first above last nothing is stored; after a failure the memories already
    // filled keep their new values.
    for (int i = first; i <= last; ++i) {
        double v = 0;
        bool ended = false;
        if (!NTrInt(wb, pos, v, ended)) {
            if (ended)
                reportError(wb, c.procedure, QStringLiteral("U  Text MostRear  Over"));
            return;
        }
        switch (upper) {
        case u'M':
            // M holds 32-bit integers, so a larger value, infinity included, ends the command
            // through the exception that UTr reports. N and X take the double as it is.
            if (!fitsInt32(v))
                throwFailure(rt::Overflow, c.procedure);
            m.MmryM[i] = roundToInt(v);
            break;
        case u'N': m.MmryN[i] = v; break;
        default: m.MmryX[i] = v; break;
        }
    }
}

void UTr(Workbench& wb) {
    try {
        URc(wb);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("URc"));
    }
}
