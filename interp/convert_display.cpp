// "@" followed by a conversion letter and a target, or by a query letter.
#include "interp/convert_display.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/output.h"
#include "interp/program_text.h"
#include "text/data_text_box.h"
#include <QStringDecoder>
#include <cmath>

namespace {
// Whole part, minutes, seconds and the eight-digit fraction of a second, with the carries.
struct Sexagesimal {
    // All four are whole numbers kept as doubles, since d can reach 10^50; f counts
    // hundred-millionths of a second, so 50000000 means half a second.
    double d, m, s, f;
};

// Takes the magnitude of the part after the point, so m, s and f are not negative and a sign stays
// in d alone. For 12.05125 the steps give 3.075 minutes, then 4.5 seconds: d 12, m 3, s 4, f
// 50000000.
Sexagesimal split(double x) {
    double d = std::trunc(x);
    const double mm = std::abs(x - d) * 60;
    double m = std::trunc(mm);
    const double ss = (mm - m) * 60;
    double s = std::trunc(ss);
    double f = std::round((ss - s) * 1e8);
    // The carries run from the smallest unit upward, because each can set off the next. For
    // 1.9999999999999 the parts are 1, 59, 59 and a fraction that rounds to 1e8; the result is 2,
    // 0, 0, 0 instead of a seconds field of 60.
    if (f >= 1e8) {
        s += 1;
        f = 0;
    }
    if (s >= 60) {
        m += 1;
        s = 0;
    }
    if (m >= 60) {
        m = 0;
        // d is signed, so for a negative x the carry moves it away from zero.
        d += x < 0 ? -1 : 1;
    }
    return {d, m, s, f};
}

// Truncating -0.5 gives a zero that would lose its sign in the text, so the sign is taken from the
// original x.
QString wholeText(double d, double x) {
    if (d == 0)
        return x < 0 ? QStringLiteral("-0") : QStringLiteral("0");
    return QString::number(d, 'f', 0);
}

QString sexagesimalText(Workbench& wb, double x, const char* a, const char* b, const char* c,
                        const char* placeholder) {
    // Written as a negated comparison so that NaN takes this branch too. The caller still gets a
    // text, the placeholder, and program flow goes on without an error report.
    if (!(std::abs(x) <= 1e50)) {
        wb.f.Lbl[2].setText(QStringLiteral("Extent Over  |x| <= 10^50"));
        return QString::fromUtf8(placeholder);
    }
    const Sexagesimal v = split(x);
    // The padding keeps the columns aligned for whole parts of up to five characters; a longer one
    // is not cut and widens the text. The fraction is padded with zeros, not blanks: f = 5 must
    // read 00000005.
    return wholeText(v.d, x).rightJustified(5) + QString::fromUtf8(a) + QString::number(v.m, 'f', 0).rightJustified(2) +
           QString::fromUtf8(b) + QString::number(v.s, 'f', 0).rightJustified(2) + QStringLiteral(".") +
           QString::number(v.f, 'f', 0).rightJustified(8, u'0') + QString::fromUtf8(c);
}

// The character of an ANSI code (the system code page).
QString ansiChar(int code) {
    // The code must be 0..255, which VBTr1 checks before the call; a larger one would lose its
    // upper bits here.
    const char byte = char(code);
    QStringDecoder dec("windows-31j");
    QString s = dec.decode(QByteArray(&byte, 1));
    if (dec.hasError() || s.isEmpty())
        return QString(QChar(code));   // a lead byte alone: its Latin-1 character
    return s;
}

// 32-bit two's-complement hexadecimal of tmp truncated; false outside the 32-bit range.
bool hexOf(double v, QString& hex) {
    // Truncation comes before the range check, so -1.9 becomes -1 and gives FFFFFFFF. Small values
    // get no leading zeros (10 gives A), and hex is left untouched when false is returned.
    const double t = std::trunc(v);
    if (!fitsInt32(t))
        return false;
    hex = QString::number(uint32_t(int32_t(t)), 16).toUpper();
    return true;
}

// Each hexadecimal digit becomes four bits, so the length is a multiple of four: 1F gives
// 00011111.
QString binaryOf(const QString& hex) {
    QString out;
    for (QChar c : hex)
        out += QString::number(QString(c).toInt(nullptr, 16), 2).rightJustified(4, u'0');
    return out;
}

// Prints a line as the apostrophe does (two-column step).
void printLine(Workbench& wb, const QString& text) {
    wb.f.PrntPtX = 2;
    PrntC(wb);
    wb.f.BxPctrF.print(text);
    wb.f.PrntPtX = 4;
}

// A conversion's text to its target t: "'" a printed line, quotation mark the data text.
void toTarget(Workbench& wb, char16_t c, const QString& text) {
    // Called with PgPt on the conversion letter. The target character is consumed only when it is
    // one of the two known ones; otherwise PgPt stays on the letter and the error names it, as in
    // "@h_".
    Module& m = wb.m;
    const char16_t t = chAt(m, m.PgPt + 1);
    if (t == u'\'') {
        m.PgPt += 1;
        printLine(wb, text);
    } else if (t == u'"') {
        m.PgPt += 1;
        appendDataText(wb, text);
    } else {
        reportError(wb, QStringLiteral("VBTr1"), QStringLiteral("@") + QChar(c) + QStringLiteral("_"));
    }
}

// The old tmp must be saved to TmpD[1] before it is overwritten. The integer shadow TmpI[0] is not
// changed.
void loadTmp(Module& m, double v) {
    m.TmpD[1] = m.tmp();
    m.tmp() = v;
}
}  // namespace

QString PrntMDg(Workbench& wb, double x) {
    return sexagesimalText(wb, x, "゜", "′", "″", " hour min sec ");
}

QString PrntMTm(Workbench& wb, double x) {
    return sexagesimalText(wb, x, "h ", "m ", "s", "h m s");
}

// Joins the parts that the command ">" leaves in TmpI[2..4]; tmp itself is not read. After ">" on
// 15 they are 15, 0 and 1, which gives 1.50000000000000000E1 after the sign column.
QString digits18Text(const Workbench& wb) {
    QString s1 = QString::number(wb.m.TmpI[2]);
    QString s2 = QString::number(wb.m.TmpI[3]);
    const QString s3 = QString::number(wb.m.TmpI[4]);
    QString sign = QStringLiteral(" ");
    if (s1.startsWith(u'-')) {
        sign = QStringLiteral("-");
        s1.remove(0, 1);
    }
    // The first group is filled on the right because a small integer is stored there unscaled,
    // with its leading digit first.
    s1 = s1.leftJustified(9, u'0');
    // For a negative value the second group can carry a minus as well; the sign is already taken
    // from the first group.
    if (s2.startsWith(u'-') || s2.startsWith(u'+'))
        s2.remove(0, 1);
    // The second group is filled on the left, since its leading zeros are lost in the integer: 5
    // stands for 000000005.
    s2 = s2.rightJustified(9, u'0');
    s1.insert(1, u'.');
    return sign + s1 + s2 + QStringLiteral("E") + s3;
}

void VBTr1(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // Moves from "@" to the letter. Later steps count on this: toTarget looks one character
    // further, and the default case steps back.
    m.PgPt += 1;
    const char16_t c = chAt(m, m.PgPt);
    const double v = m.tmp();
    switch (c) {
    case u'A': {
        const int code = roundToInt(v);
        // The limit of 1e9 refuses huge values and NaN whatever code the rounding gave. A code
        // outside the range is no error: the message itself goes to the target in place of the
        // character.
        toTarget(wb, c, std::abs(v) <= 1e9 && code >= 32 && code <= 255 ? ansiChar(code)
                                                                         : QStringLiteral("Extent Over  20 <= X <= FF [H]"));
        return;
    }
    case u'U': {
        const int code = roundToInt(v);
        toTarget(wb, c, std::abs(v) <= 1e9 && code >= 32 && code <= 65535 ? QString(QChar(char16_t(code)))
                                                                           : QStringLiteral("Extent Over  0020 <= X <= FFFF [H]"));
        return;
    }
    case u'b': case u'h': {
        QString hex;
        // Fails before the target is looked at, so nothing is printed and PgPt stays on the
        // letter. For 10 the texts are 1010[b] and A[H].
        if (!hexOf(v, hex)) {
            reportError(wb, c == u'b' ? QStringLiteral("ABinTr") : QStringLiteral("VBTr1"),
                        c == u'b' ? QStringLiteral("X @b") : QStringLiteral("X @h"), QStringLiteral("TmpMEr"));
            return;
        }
        toTarget(wb, c, c == u'b' ? binaryOf(hex) + QStringLiteral("[b]") : hex + QStringLiteral("[H]"));
        return;
    }
    case u'd': toTarget(wb, c, PrntMDg(wb, v)); return;
    case u't': toTarget(wb, c, PrntMTm(wb, v)); return;
    // In this case and the next two the character after "@" is itself the target, so toTarget,
    // which would look for one more character, is not used.
    case u'`': f.Lbl[2].setText(digits18Text(wb)); return;
    case u'\'': printLine(wb, digits18Text(wb)); return;
    case u'"': appendDataLine(wb, digits18Text(wb)); return;
    case u'D':
        // Prints nothing and reports nothing unless DLLSt is 1. PgCtl[172] is scaled by 10000, so
        // 25000 stands for 2.5.
        if (f.DLLSt == 1) {
            PrntC(wb);
            f.BxPctrF.print(QStringLiteral("QMX.DLL_Version ") + numText(m.PgCtl[172] / 10000.0) + QStringLiteral("[") +
                            intText(m.PgCtl[173]) + QStringLiteral("]"));
        }
        return;
    case u'S': loadTmp(m, f.DLLSt == 1 ? 1 : 0); return;
    case u'W': loadTmp(m, wb.settings.cur.WndSt); return;
    case u'T': loadTmp(m, f.DfTmHlt); return;
    default:
        // Puts PgPt back on "@", so the error is reported there and not on the unknown character.
        m.PgPt -= 1;
        reportError(wb, QStringLiteral("VBTr1"), QStringLiteral("@_"));
        return;
    }
}
