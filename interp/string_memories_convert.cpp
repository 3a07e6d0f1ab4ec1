// The j commands that convert: code texts ("jA", "ja", "jU", "ju"), number texts of an N
// memory ("jb", "jd", "jt", "jh"), widths and kana ("jB", "jW", "jK", "jH") and case
// ("jO", "jJ", "jj").
#include "core/leading_number.h"
#include "core/width_conversion.h"
#include "core/workbench.h"
#include "interp/convert_display.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/string_memories.h"
#include "interp/string_memories_codes.h"
#include <cmath>

namespace strmem {
namespace {
QString syntaxOf(char16_t letter) { return QStringLiteral("j") + QChar(letter) + QStringLiteral("_"); }

// Binary text of a 32-bit value: four binary digits for every digit of its hexadecimal
// (two's-complement) form, as the conversion display writes it.
QString binaryText(int32_t v) {
    const QString hex = QString::number(uint32_t(v), 16);
    QString out;
    for (QChar h : hex)
        out += QStringLiteral("%1").arg(QString::number(h.unicode() <= u'9' ? h.unicode() - u'0'
                                                                             : h.unicode() - u'a' + 10, 2),
                                        4, QLatin1Char('0'));
    return out;
}

// "jb", "jd", "jt", "jh" b: a text of N[b].
void numberText(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    const Operand b = readNumber(c, OperandEnd::Last, syntaxOf(letter));
    if (!b.ok)
        return;
    const int n = checkedIndex(c, b.value, bounds::MaxN, QStringLiteral("NEr"), c.rangeDetail);
    if (n < 0)
        return;
    const double x = wb.m.MmryN[n];
    switch (letter) {
    case u'd': wb.m.MmryJ[a] = PrntMDg(wb, x); return;
    case u't': wb.m.MmryJ[a] = PrntMTm(wb, x); return;
    case u'b': {
        const double whole = std::trunc(x);
        if (!fitsInt32(whole)) {
            reportError(wb, c.procedure, QStringLiteral("jb"), QStringLiteral("TmpMEr"));
            return;
        }
        wb.m.MmryJ[a] = binaryText(int32_t(whole));
        return;
    }
    default: {
        const double whole = std::nearbyint(x);
        if (!fitsInt32(whole)) {
            reportError(wb, c.procedure, QStringLiteral("jh"), QStringLiteral("TmpMEr"));
            return;
        }
        wb.m.MmryJ[a] = QString::number(uint32_t(int32_t(whole)), 16).toUpper();
        return;
    }
    }
}

// The text conversions of J[b] into J[a].
void convertText(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    const int b = readJIndex(c, OperandEnd::Last, syntaxOf(letter));
    if (b < 0)
        return;
    const QString& source = wb.m.MmryJ[b];
    const bool codes = letter == u'A' || letter == u'a' || letter == u'U' || letter == u'u';
    if (codes && source.isEmpty()) {
        wb.f.Lbl[2].setText(noneData(b));
        return;
    }
    // The result's size is checked, computed ahead for the codes that grow the text, so that a
    // result that fits is never refused for the size of its source.
    if (letter == u'U')
        checkLength(source.size() * 4, c.procedure);
    else if (letter == u'A' && source.size() * 4 > kMaxText)
        checkLength(ansiBytes(source).size() * 2, c.procedure);
    QString result;
    switch (letter) {
    case u'A': result = ansiHexText(source); break;
    case u'a': result = fromAnsiHexText(source); break;
    case u'U': result = utf16HexText(source); break;
    case u'u': result = fromUtf16HexText(source); break;
    case u'B': result = toHalfWidth(source); break;
    case u'W': result = toFullWidth(source); break;
    case u'K': result = hiraganaToKatakana(source); break;
    case u'H': result = katakanaToHiragana(source); break;
    case u'O': result = properCase(source); break;
    case u'J': result = source.toUpper(); break;
    default: result = source.toLower(); break;
    }
    checkLength(result.size(), c.procedure);
    wb.m.MmryJ[a] = std::move(result);
}
}  // namespace

bool jConvert(const Command& c, int a, char16_t letter) {
    switch (letter) {
    case u'A': case u'a': case u'U': case u'u':
    case u'B': case u'W': case u'K': case u'H':
    case u'O': case u'J': case u'j':
        convertText(c, a, letter);
        return true;
    case u'b': case u'd': case u't': case u'h':
        numberText(c, a, letter);
        return true;
    default:
        return false;
    }
}

}  // namespace strmem
