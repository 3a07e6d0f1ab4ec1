// The field readers over the work text WkTxt and the checked readers CmChrTr1..CmChrTr3.
// Every reader leaves WkPt, WkCh, WkFld and WkEnd in the module and returns the same.
#include "core/work_text.h"
#include "core/leading_number.h"
#include "core/workbench.h"
#include "core/errors.h"
#include <initializer_list>

namespace {
constexpr char16_t kCR = u'\r', kLF = u'\n', kBlank = u' ';

// Character at a 1-based position of the work text, 0 outside it.
char16_t wkAt(const Module& m, qsizetype pos) {
    // Positions 0 and length + 1 may be asked for: both give 0, so callers can look one past the
    // end without a check of their own.
    if (pos < 1 || pos > m.WkTxt.size())
        return 0;
    return m.WkTxt.at(pos - 1).unicode();
}

enum class Skip { None, LineEnds, Blanks };

bool skipped(Skip skip, char16_t c) {
    switch (skip) {
    case Skip::LineEnds: return c == kCR || c == kLF;
    case Skip::Blanks: return c == kBlank;
    case Skip::None: return false;
    }
    return false;
}

// Moves WkPt forward while the next character is one of the skipped ones. A position
// outside the text is brought back to its nearest end first.
qsizetype fieldStart(Module& m, Skip skip) {
    const qsizetype len = m.WkTxt.size();
    if (m.WkPt < 0)
        m.WkPt = 0;
    // A read that met the end leaves WkPt on length + 1. Bringing it back to the length makes the
    // next read start at length + 1 again, so repeated reads at the end keep giving an empty field
    // with WkEnd 1.
    if (m.WkPt > len)
        m.WkPt = int32_t(len);
    while (m.WkPt < len && skipped(skip, wkAt(m, m.WkPt + 1)))
        m.WkPt += 1;
    return m.WkPt + 1;
}

// Stores the result of a read that stopped at `stop` (len + 1: the end of the text).
FieldRead finish(Module& m, qsizetype start, qsizetype stop, FieldEnd end) {
    const qsizetype len = m.WkTxt.size();
    // WkPt stays on the stopping character, so the next field starts behind it. In "ab,cd" the
    // first comma read stops at 3 with "ab"; the second starts at 4, stops at 6 and gives "cd".
    m.WkPt = int32_t(stop);
    if (stop > len) {
        m.WkEnd = 1;
        m.WkCh.clear();
        // The end of the text overrides whatever end the caller passed.
        end = FieldEnd::TextEnd;
    } else {
        m.WkCh = QString(QChar(wkAt(m, stop)));
    }
    m.WkFld = m.WkTxt.mid(start - 1, stop - start);
    return {m.WkFld, end, true};
}

// A plain read: skip, then scan up to `delimiter` (or also a CR when crEnds).
FieldRead plainRead(Module& m, Skip skip, char16_t delimiter, bool crEnds = false) {
    // finish only ever sets WkEnd to 1, so it has to be cleared before each read.
    m.WkEnd = 0;
    const qsizetype start = fieldStart(m, skip);
    const qsizetype len = m.WkTxt.size();
    qsizetype p = start;
    for (; p <= len; ++p) {
        const char16_t c = wkAt(m, p);
        // The delimiter is tested before the CR, so RdLn, whose delimiter is the CR itself, ends
        // with Delimiter and not LineEnd.
        if (c == delimiter)
            return finish(m, start, p, FieldEnd::Delimiter);
        if (crEnds && c == kCR)
            return finish(m, start, p, FieldEnd::LineEnd);
    }
    return finish(m, start, p, FieldEnd::TextEnd);
}

double numberOf(Module& m, const FieldRead& r) {
    m.NmbrX = r.field.isEmpty() ? 0 : leadingNumber(r.field);
    return m.NmbrX;
}

// For a comma and a blank this gives ", or Space".
QString joinedNames(std::initializer_list<QChar> delimiters) {
    QString names;
    bool first = true;
    for (QChar d : delimiters) {
        if (!first)
            names += QStringLiteral(" or ");
        names += delimiterName(d);
        first = false;
    }
    return names;
}

// The checked read shared by CmChrTr1..CmChrTr3.
FieldRead checkedRead(Workbench& wb, const QString& procedure, bool skipBlanks,
                      std::initializer_list<QChar> delimiters, LineEndMode lineEnd,
                      EndMode endMode, const QString& missingDetail, const QString& emptyDetail) {
    Module& m = wb.m;
    // Leaves before WkPt is touched, so after one failed read the following checked reads keep the
    // position where it stopped.
    if (m.StopSw != 0)
        return {QString(), FieldEnd::TextEnd, false};
    try {
        m.ErrSX.clear();
        m.WkEnd = 0;
        const qsizetype start = fieldStart(m, skipBlanks ? Skip::Blanks : Skip::None);
        const qsizetype len = m.WkTxt.size();
        bool endMatches = false;   // a null delimiter stands for the end of the text
        for (QChar d : delimiters)
            endMatches = endMatches || d.isNull();
        bool missing = false;
        FieldEnd end = FieldEnd::TextEnd;
        qsizetype p = start;
        for (;; ++p) {
            if (p > len) {
                // Running off the end is no error when a null delimiter asked for it or in mode N.
                missing = !endMatches && endMode != EndMode::N;
                break;
            }
            const char16_t c = wkAt(m, p);
            bool isDelimiter = false;
            // Null delimiters are left out here, so a U+0000 inside the text does not count as the
            // end of the text.
            for (QChar d : delimiters)
                isDelimiter = isDelimiter || (!d.isNull() && d.unicode() == c);
            if (isDelimiter) {
                end = FieldEnd::Delimiter;
                break;
            }
            // In mode N neither CR branch applies and the scan goes on, taking the CR into the
            // field.
            if (c == kCR && lineEnd == LineEndMode::Sr) {
                end = FieldEnd::LineEnd;
                break;
            }
            if (c == kCR && lineEnd == LineEndMode::Er) {
                missing = true;
                end = FieldEnd::LineEnd;
                break;
            }
        }
        // The position moves even when the read is then reported as an error.
        FieldRead r = finish(m, start, p, end);
        if (!missing && !r.field.isEmpty())
            return r;
        // finish has already stored the text read so far; the module's copy and the result are
        // cleared together so that they stay equal.
        m.WkFld.clear();
        r.field.clear();
        const QString message = joinedNames(delimiters) + (missing ? missingDetail : emptyDetail);
        // Only an empty field outside ED gets here: its message is shown, but r.ok stays true and
        // reading can go on.
        if (!missing && endMode != EndMode::ED) {
            wb.f.Lbl[4].setText(message);
            m.ErrSX.clear();
            return r;
        }
        reportError(wb, procedure, message);
        r.ok = false;
        return r;
    } catch (...) {
        reportCurrentException(wb, procedure);
        return {QString(), FieldEnd::TextEnd, false};
    }
}
}  // namespace

QString delimiterName(QChar c) {
    switch (c.unicode()) {
    case 0: return QString();
    case u' ': return QStringLiteral("Space");
    case 0x3000: return QStringLiteral("Space(JapanChrctr)");
    case u'\t': return QStringLiteral("Tab");
    case u'&': return QStringLiteral("＆");
    default: return QString(c);
    }
}

// StopSw is left as it is: if it is set, the checked readers stay blocked on the new text too.
void setWorkText(Module& m, const QString& text) {
    m.WkTxt = text;
    m.WkPt = 0;
    m.WkCh.clear();
    m.WkFld.clear();
    m.WkEnd = 0;
}

// Nothing is skipped, so two blanks in a row enclose an empty field: "a  b" gives "a", "" and "b".
FieldRead RdSp(Module& m) { return plainRead(m, Skip::None, kBlank); }
FieldRead RdCm(Module& m) { return plainRead(m, Skip::None, u','); }

FieldRead RdLn(Module& m) {
    FieldRead r = plainRead(m, Skip::None, kCR);
    r.field.remove(QChar(kCR));
    // The read stops on the CR, so the LF of a CR LF pair opens the next field. In "a\r\nb" the
    // second read cuts "\nb", which becomes "b" here.
    r.field.remove(QChar(kLF));
    // finish stored the field with its line ends, so the shortened one is stored again.
    m.WkFld = r.field;
    return r;
}

// Line ends are skipped only in front of the field; a CR or LF met later becomes part of it.
FieldRead RdSpL(Module& m) { return plainRead(m, Skip::LineEnds, kBlank); }
FieldRead RdCmL(Module& m) { return plainRead(m, Skip::LineEnds, u','); }
// Only the number is returned, so a caller learns from WkEnd whether the text ended.
double RdNSpL(Module& m) { return numberOf(m, RdSpL(m)); }
double RdNCmL(Module& m) { return numberOf(m, RdCmL(m)); }
// Blanks before a CR are skipped as well, so a line's trailing blanks can lead to an empty field
// with end LineEnd.
FieldRead RdSpB(Module& m) { return plainRead(m, Skip::Blanks, kBlank, true); }
FieldRead RdCmB(Module& m) { return plainRead(m, Skip::Blanks, u',', true); }

FieldRead CmChrTr1(Workbench& wb, bool skipBlanks, QChar d1, LineEndMode lineEnd, EndMode endMode) {
    return checkedRead(wb, QStringLiteral("CmChrTr1"), skipBlanks, {d1}, lineEnd, endMode,
                       QStringLiteral("None"), QStringLiteral(" None Character"));
}

FieldRead CmChrTr2(Workbench& wb, bool skipBlanks, QChar d1, QChar d2, LineEndMode lineEnd,
                   EndMode endMode) {
    return checkedRead(wb, QStringLiteral("CmChrTr2"), skipBlanks, {d1, d2}, lineEnd, endMode,
                       QStringLiteral("None"), QStringLiteral(" None Character"));
}

FieldRead CmChrTr3(Workbench& wb, bool skipBlanks, QChar d1, QChar d2, QChar d3,
                   LineEndMode lineEnd, EndMode endMode) {
    return checkedRead(wb, QStringLiteral("CmChrTr3"), skipBlanks, {d1, d2, d3}, lineEnd, endMode,
                       QStringLiteral(" None"), QStringLiteral("None Character"));
}
