// Comparing, finding, replacing, cutting, splitting and joining J memories: "JE", "JF", "JP",
// "JR", "JS" and their exact forms, the splits "JJ" (JJRc) and "Ju" (JURc), and "j+".
#include "core/leading_number.h"
#include "core/work_text.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/string_memories.h"
#include <algorithm>
#include <cmath>

namespace strmem {
namespace {
// Works on the texts in MmryJ for the J commands and "j+". JFind picks the command by its letter;
// the command reads its operands in program order, stops at the first one that was reported, and
// only then touches the memories. Results go to tmp through leaveNumber or into J[a]. The two
// splits instead load J[a] as the work text, whose position WkPt the field readers move on, and
// fill a range of memories until the range or the text ends.
QString syntaxText(QChar family, char16_t letter, int underscores) {
    return QString(family) + QChar(letter) + QString(underscores, QLatin1Char('_'));
}

// The J commands that need a non-empty text: "J", index, " None Data".
bool requireFilled(const Command& c, int index) {
    if (!c.wb.m.MmryJ[index].isEmpty())
        return true;
    reportError(c.wb, c.procedure, noneData(index));
    return false;
}

// Occurrences of `pattern` in `text`, each search going on after the previous match.
qsizetype countMatches(const QString& text, const QString& pattern, Qt::CaseSensitivity cs) {
    // The pattern must not be empty: it would match again at the same place and the loop would not
    // end. Matches do not overlap, so "aa" is found twice in "aaaa" and once in "aaa".
    qsizetype n = 0;
    for (qsizetype at = text.indexOf(pattern, 0, cs); at >= 0;
         at = text.indexOf(pattern, at + pattern.size(), cs))
        ++n;
    return n;
}

// "JE" b / "Je" b: 0 when equal, else 1.
void compareTexts(const Command& c, int a, char16_t letter) {
    const int b = readJIndex(c, OperandEnd::Last, syntaxText(u'J', letter, 1));
    if (b < 0)
        return;
    const Module& m = c.wb.m;
    // An empty J[a] is only noted in Lbl[2] and the comparison goes on, so two empty texts still
    // leave 0.
    if (m.MmryJ[a].isEmpty())
        c.wb.f.Lbl[2].setText(noneData(a));
    const auto cs = letter == u'E' ? Qt::CaseInsensitive : Qt::CaseSensitive;
    leaveNumber(c.wb, m.MmryJ[a].compare(m.MmryJ[b], cs) == 0 ? 0 : 1);
}

// "JF" b / "Jf" b count; "JP" b / "Jp" b position of the first (0 when absent).
void findText(const Command& c, int a, char16_t letter) {
    const int b = readJIndex(c, OperandEnd::Last, syntaxText(u'J', letter, 1));
    if (b < 0 || !requireFilled(c, a) || !requireFilled(c, b))
        return;
    const Module& m = c.wb.m;
    const bool anyCase = letter == u'F' || letter == u'P';
    const auto cs = anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Positions count from 1: a match at offset 2 leaves 3, and the -1 of a miss becomes 0.
    if (letter == u'F' || letter == u'f')
        leaveNumber(c.wb, double(countMatches(m.MmryJ[a], m.MmryJ[b], cs)));
    else
        leaveNumber(c.wb, double(m.MmryJ[a].indexOf(m.MmryJ[b], 0, cs) + 1));
}

// "JR" b,c,d / "Jr" b,c,d: J[a] = J[b] with every J[c] replaced by J[d].
void replaceText(const Command& c, int a, char16_t letter) {
    const int b = readJIndex(c, OperandEnd::Comma, syntaxText(u'J', letter, 1));
    if (b < 0)
        return;
    const int from = readJIndex(c, OperandEnd::Comma, syntaxText(u'J', letter, 2));
    if (from < 0)
        return;
    const int to = readJIndex(c, OperandEnd::Last, syntaxText(u'J', letter, 3));
    // J[to] is not tested: when it is empty, the matches are deleted. The pattern has to be filled
    // for countMatches below.
    if (to < 0 || !requireFilled(c, b) || !requireFilled(c, from))
        return;
    Module& m = c.wb.m;
    const auto cs = letter == u'R' ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString& source = m.MmryJ[b];
    const QString& pattern = m.MmryJ[from];
    const QString& replacement = m.MmryJ[to];
    // Only a longer replacement makes the text grow, by this much for each match. Replacing "," by
    // "--" in "a,b,c" gives 5 + 1 * 2 = 7 characters, checked before the result is built.
    const qsizetype growth = replacement.size() - pattern.size();
    if (growth > 0)
        checkLength(source.size() + growth * countMatches(source, pattern, cs), c.procedure);
    QString result = source;
    result.replace(pattern, replacement, cs);
    m.MmryJ[a] = std::move(result);
}

// "JS" b,s[,n]: n characters of J[b] from position s (the rest without n).
void cutText(const Command& c, int a) {
    const int b = readJIndex(c, OperandEnd::Comma, QStringLiteral("JS_"));
    if (b < 0)
        return;
    const Operand s = readNumber(c, OperandEnd::CommaOrBlank, QStringLiteral("JS__"));
    if (!s.ok)
        return;
    double count = 0;
    if (s.terminator == u',') {
        const Operand n = readNumber(c, OperandEnd::Last, QStringLiteral("JS___"));
        if (!n.ok)
            return;
        count = n.value;
    }
    if (!requireFilled(c, b))
        return;
    Module& m = c.wb.m;
    const QString& source = m.MmryJ[b];
    const double length = double(source.size());
    // With the default rounding halves go to even, so 2.5 is position 2; a value below 1 starts at
    // 1.
    const double start = std::max(1.0, std::nearbyint(s.value));
    if (!(start <= length)) {
        reportError(c.wb, c.procedure, QStringLiteral("JS   Start Position Incorrect"));
        return;
    }
    const double n = std::nearbyint(count);
    const qsizetype from = qsizetype(start) - 1;
    // A count below 1, or one reaching past the end, takes the rest. For "abcdef" from position 3,
    // a count of 2 ends at 3 + 2 - 1 = 4 and gives "cd"; a count of 9 would end at 11, so the
    // result is "cdef".
    if (n < 1 || start + n - 1 > length)
        m.MmryJ[a] = source.mid(from);
    else
        m.MmryJ[a] = source.mid(from, qsizetype(n));
}

// The first and last target indexes of a split: s (ending at ","), e (at a blank or a line
// end), both within 0..high, e >= s. False after a report.
bool splitRange(const Command& c, const QString& syntax, int high, const QString& kind,
                const QString& rangeDetail, const QString& orderDetail, int& first, int& last) {
    const Operand s = readNumber(c, OperandEnd::Comma, syntax + QStringLiteral("__"));
    if (!s.ok)
        return false;
    const Operand e = readNumber(c, OperandEnd::Last, syntax + QStringLiteral("___"));
    if (!e.ok)
        return false;
    // Both operands are read before either is range-checked, so a syntax error in the second is
    // reported ahead of a range error in the first.
    first = checkedIndex(c, s.value, high, kind, rangeDetail);
    if (first < 0)
        return false;
    last = checkedIndex(c, e.value, high, kind, rangeDetail);
    if (last < 0)
        return false;
    if (last < first) {
        reportError(c.wb, c.procedure, orderDetail);
        return false;
    }
    return true;
}

// Whether nothing but line ends (when they are skipped or removed) is left to read.
bool exhausted(const Module& m, bool lineEndsDrop) {
    const qsizetype len = m.WkTxt.size();
    if (m.WkPt >= len)
        return true;
    // When line ends are kept, a CR or LF left at the end still counts as text to read. Otherwise
    // a rest made only of line ends stops the split, so it does not fill one more memory.
    if (!lineEndsDrop)
        return false;
    for (qsizetype i = m.WkPt; i < len; ++i)
        if (m.WkTxt.at(i) != u'\r' && m.WkTxt.at(i) != u'\n')
            return false;
    return true;
}
}  // namespace

// True tells that the letter belongs here, even when the command reported an error, so the
// dispatcher does not offer it to the next family.
bool JFind(const Command& c, int a, char16_t letter) {
    switch (letter) {
    case u'E':
    case u'e': compareTexts(c, a, letter); return true;
    case u'F':
    case u'f':
    case u'P':
    case u'p': findText(c, a, letter); return true;
    case u'R':
    case u'r': replaceText(c, a, letter); return true;
    case u'S': cutText(c, a); return true;
    case u'J': JJRc(c.wb, a); return true;
    case u'u': JURc(c.wb, a); return true;
    default: return false;
    }
}

// "j+" b,c[,d[,e]]: J[a] = J[b] J[c] (J[d] J[e]).
bool jMerge(const Command& c, int a, char16_t letter) {
    if (letter != u'+')
        return false;
    const int b = readJIndex(c, OperandEnd::Comma, QStringLiteral("j+_ "));
    if (b < 0)
        return true;
    char16_t end = 0;
    // -1 marks an operand that was not given; a comma after one operand is what calls for the
    // next.
    int parts[4] = {b, -1, -1, -1};
    parts[1] = readJIndex(c, OperandEnd::CommaOrBlank, QStringLiteral("j+__ "), &end);
    if (parts[1] < 0)
        return true;
    if (end == u',') {
        parts[2] = readJIndex(c, OperandEnd::CommaOrBlank, QStringLiteral("j+___ "), &end);
        if (parts[2] < 0)
            return true;
        if (end == u',') {
            parts[3] = readJIndex(c, OperandEnd::Last, QStringLiteral("j+___ "));
            if (parts[3] < 0)
                return true;
        }
    }
    const Module& m = c.wb.m;
    qsizetype length = 0;
    for (int p : parts)
        if (p >= 0)
            length += m.MmryJ[p].size();
    // The total is checked before space is reserved for it. The parts are joined in a separate
    // text, so a may itself be one of them.
    checkLength(length, c.procedure);
    QString joined;
    joined.reserve(length);
    for (int p : parts)
        if (p >= 0)
            joined += m.MmryJ[p];
    storeJ(c.wb, a, std::move(joined), true);
    return true;
}

}  // namespace strmem

using namespace strmem;

void JJRc(Workbench& wb, int a) {
    const Command c{wb, QStringLiteral("JJRc"), QStringLiteral("J")};
    Module& m = wb.m;
    // The index a has already been taken from tmp, so a return after a report does not leave it
    // standing there as a result.
    leaveNumber(wb, 0);
    const char16_t mode = nextCh(m);
    if (mode != kNoChar)
        m.PgPt += 1;
    if (QStringView(u"sScCL").indexOf(QChar(mode)) < 0) {
        reportError(wb, c.procedure,
                    QStringLiteral("JJ_  (") + (mode == kNoChar ? QString() : QString(QChar(mode))) +
                        QStringLiteral(")"));
        return;
    }
    const QString syntax = QStringLiteral("JJ") + QChar(mode);
    const Operand n = readNumber(c, OperandEnd::Comma, syntax + QStringLiteral("_"));
    if (!n.ok)
        return;
    int first = 0, last = 0;
    if (!splitRange(c, syntax, bounds::MaxJ, QStringLiteral("JEr"), c.rangeDetail,
                    QStringLiteral("JJ  Start Memory  >  End Memory"), first, last))
        return;
    if (m.MmryJ[a].isEmpty()) {
        reportError(wb, c.procedure, QStringLiteral("J") + QString::number(a) + QStringLiteral("  Data"));
        return;
    }
    const bool dropsLineEnds = mode == u'S' || mode == u'C' || mode == u'L';
    setWorkText(m, m.MmryJ[a]);
    const double keepFrom = n.value;
    int target = first;
    // The unrounded n is compared with a field count from 1, so 2.5 keeps fields from the third
    // on. With fields a, b, c, d, n = 2 and targets 10 to 11, part 1 is read and dropped, J10 gets
    // b, J11 gets c, and the loop ends with target 12.
    for (double part = 1; target <= last && !exhausted(m, dropsLineEnds); ++part) {
        FieldRead r;
        switch (mode) {
        case u's': r = RdSp(m); break;
        case u'S': r = RdSpL(m); break;
        case u'c': r = RdCm(m); break;
        case u'C': r = RdCmL(m); break;
        default:
            r = RdLn(m);
            if (r.end == FieldEnd::Delimiter && m.WkPt < m.WkTxt.size() && m.WkTxt.at(m.WkPt) == u'\n')
                m.WkPt += 1;   // the LF of the CR LF belongs to the line just read
            break;
        }
        if (part >= keepFrom)
            m.MmryJ[target++] = r.field;
    }
    // The last index filled, 11 after a target of 12. When no field was kept it is first - 1.
    leaveNumber(wb, target - 1);
}

void JURc(Workbench& wb, int a) {
    const Command c{wb, QStringLiteral("JURc"), QStringLiteral("JU")};
    Module& m = wb.m;
    leaveNumber(wb, 0);
    const char16_t mode = nextCh(m);
    if (mode != kNoChar)
        m.PgPt += 1;
    const QString modeText = mode == kNoChar ? QString() : QString(QChar(mode));
    if (mode != u'S' && mode != u'C') {
        reportError(wb, c.procedure, QStringLiteral("JU_  (") + modeText + QStringLiteral(")"));
        return;
    }
    const char16_t bank = nextCh(m);
    if (bank != kNoChar)
        m.PgPt += 1;
    if (bank != u'M' && bank != u'N') {
        reportError(wb, c.procedure,
                    QStringLiteral("J") + modeText + QStringLiteral("_  (") +
                        (bank == kNoChar ? QString() : QString(QChar(bank))) + QStringLiteral(")"));
        return;
    }
    const Operand n = readNumber(c, OperandEnd::Comma, QStringLiteral("Ju_"));
    if (!n.ok)
        return;
    const bool toM = bank == u'M';
    int first = 0, last = 0;
    if (!splitRange(c, QStringLiteral("Ju"), toM ? bounds::MaxM : bounds::MaxN,
                    toM ? QStringLiteral("MEr") : QStringLiteral("NEr"), c.rangeDetail,
                    QStringLiteral("JU  Start Memory  >  End Memory"), first, last))
        return;
    // An empty text is not reported here: exhausted stops the loop at once and first - 1 is left
    // in tmp.
    setWorkText(m, m.MmryJ[a]);
    int target = first;
    for (double part = 1; target <= last && !exhausted(m, true); ++part) {
        // The number is read before the test on part, since reading is what moves WkPt past the
        // fields to be dropped.
        const double v = mode == u'S' ? RdNSpL(m) : RdNCmL(m);
        if (part < n.value)
            continue;
        if (toM) {
            // A value for an M memory must fit 32 bits, else the command ends as an overflow.
            // Numbers stored by earlier passes remain, and dropped fields are not range-checked.
            if (!fitsInt32(v))
                throwFailure(rt::Overflow, c.procedure);
            m.MmryM[target++] = roundToInt(v);
        } else {
            m.MmryN[target++] = v;
        }
    }
    leaveNumber(wb, target - 1);
}
