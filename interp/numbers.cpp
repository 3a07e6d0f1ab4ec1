// The decimal number scanner and the decimal and fraction literals of the step loop.
#include "interp/numbers.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/run.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {
bool numberFailure(Workbench& wb, NumMode mode, const QString& detail, const QString& kind = QStringLiteral("ErMsg")) {
    switch (mode) {
    case NumMode::Error:
    case NumMode::Index:
        reportError(wb, QStringLiteral("NmbrTr"), detail, kind);
        break;
    case NumMode::ShowOnly:
        wb.f.Lbl[2].setText(detail + rangeText(kind));
        break;
    case NumMode::Silent:
        break;
    }
    return false;
}

// The value of a decimal text "[-]digits[.digits]" times 10^exponent, correctly rounded and
// independent of the C locale. A value beyond the 64-bit real is +-inf, one below its
// smallest subnormal is 0.
double decimalValue(const std::string& mantissa, long long exponent) {
    std::string text = mantissa;
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    text += 'e';
    text += std::to_string(exponent);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: decided by the decimal position of the first significant digit.
        long long intDigits = 0, fracZeros = 0;
        bool point = false, significant = false;
        for (char c : mantissa) {
            if (c == '.') { point = true; continue; }
            if (c < '0' || c > '9') continue;
            if (!significant && c == '0') {
                if (point) ++fracZeros;
                continue;
            }
            significant = true;
            if (point) break;
            ++intDigits;
        }
        const long long lead = exponent + (intDigits > 0 ? intDigits : -fracZeros);
        const double big = std::numeric_limits<double>::infinity();
        const bool neg = text[0] == '-';
        if (lead > 0)
            return neg ? -big : big;
        return neg ? -0.0 : 0.0;
    }
    return v;
}
}  // namespace

bool NmbrTr(Workbench& wb, bool skip, NumMode mode) {
    Module& m = wb.m;
    if (skip)
        m.PgPt += 1;
    while (chAt(m, m.PgPt) == u' ')
        m.PgPt += 1;
    const QString none = QStringLiteral("None NumberChrctr");
    int p = m.PgPt;
    const int start = p;
    const bool asIndex = mode == NumMode::Index;
    if (const NumberScans::Entry* known = m.numberScans.find(m.PgTxt, p, asIndex)) {
        m.PgPt = known->last;
        m.NmbrX = known->value;
        return true;
    }
    char16_t c = chAt(m, p);
    if (mode == NumMode::Index) {
        if (!isDigit(c))
            return numberFailure(wb, mode, none);
    } else {
        if (c == u'E') {
            wb.f.EEnd = 1;
            return false;
        }
        if (!(isDigit(c) || c == u'+' || c == u'-' || c == u'.'))
            return numberFailure(wb, mode, none);
    }

    // The mantissa keeps its digits up to a second point; the text reads on over digits
    // and points all the same.
    std::string mantissa;
    bool hasDigit = false;
    bool valueClosed = false;
    // Short literals (at most 15 digits) are exact as an integer over a power of ten, so
    // one division gives the correctly rounded value without a text conversion.
    uint64_t shortValue = 0;
    int shortDigits = 0, fractionDigits = 0;
    if (c == u'+' || c == u'-') {
        mantissa += char(c);
        ++p;
    }
    int points = 0;
    for (;;) {
        char16_t ch = chAt(m, p);
        if (isDigit(ch)) {
            hasDigit = true;
            if (!valueClosed) {
                mantissa += char(ch);
                shortValue = shortValue * 10 + uint64_t(ch - u'0');
                ++shortDigits;
                if (points == 1)
                    ++fractionDigits;
            }
            ++p;
        } else if (ch == u'.' && mode != NumMode::Index) {
            if (++points >= 2)
                valueClosed = true;
            else
                mantissa += '.';
            ++p;
        } else {
            break;
        }
    }

    // Exponent: "E" and a digit, or "E", a sign and a digit. Its magnitude is kept up to a
    // bound far beyond the range check; digits and points after it belong to the text.
    bool hasExponent = false;
    long long exponent = 0;
    bool endCommand = false;
    if (mode != NumMode::Index && chAt(m, p) == u'E' && hasDigit) {
        char16_t e1 = chAt(m, p + 1);
        bool negative = false;
        if (isDigit(e1)) {
            p += 1;
        } else if (e1 == u'+' || e1 == u'-') {
            if (!isDigit(chAt(m, p + 2))) {
                m.PgPt = p + 1;
                return numberFailure(wb, mode, QStringLiteral("E+_,  E-_"));
            }
            negative = e1 == u'-';
            p += 2;
        } else {
            endCommand = true;
        }
        if (!endCommand) {
            hasExponent = true;
            while (isDigit(chAt(m, p))) {
                if (exponent < 1000000)
                    exponent = exponent * 10 + (chAt(m, p) - u'0');
                ++p;
            }
            while (isDigit(chAt(m, p)) || chAt(m, p) == u'.')
                ++p;
            if (negative)
                exponent = -exponent;
        }
    }
    m.PgPt = p - 1;
    if (!hasDigit)
        return numberFailure(wb, mode, QString());

    if (hasExponent) {
        // Range check on the written exponent and mantissa.
        const double mag = std::fabs(decimalValue(mantissa, 0));
        if (exponent > 308 || exponent < -308 || (exponent == 308 && mag > 1.79) ||
            (exponent == -308 && mag < 2.23))
            return numberFailure(wb, mode, QStringLiteral("E  "), QStringLiteral("tmpMVBEr"));
    }
    // A second point in the mantissa ends the value there, before any exponent.
    double value;
    if (!hasExponent && shortDigits <= 15) {
        static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // Without fraction digits the division by 1 is left out (it is exact).
        value = fractionDigits == 0 ? double(shortValue) : double(shortValue) / kPow10[fractionDigits];
        if (c == u'-')
            value = -value;
    } else {
        value = decimalValue(mantissa, hasExponent && !valueClosed ? exponent : 0);
    }
    if (std::isinf(value)) {
        if (mode == NumMode::Silent || mode == NumMode::ShowOnly)
            return numberFailure(wb, mode, runtimeDescription(rt::Overflow));
        reportFailure(wb, QStringLiteral("NmbrTr"), rt::Overflow);
        return false;
    }
    m.NmbrX = value;
    if (endCommand)
        wb.f.EEnd = 1;
    else
        m.numberScans.keep(start, asIndex, m.PgPt, value);
    return true;
}

namespace {
// A literal that met the end command "E" ends the run there.
bool endedByEndCommand(Workbench& wb) {
    if (wb.f.EEnd != 1)
        return false;
    wb.f.EndPt = wb.m.PgPt;
    PgEndTr(wb);
    return true;
}
}  // namespace

bool loadDecimalLiteral(Workbench& wb) {
    Module& m = wb.m;
    m.TmpD[1] = m.TmpD[0];
    bool ok = NmbrTr(wb, false, NumMode::Error);
    if (m.StopSw)
        return false;
    if (ok) {
        m.TmpD[0] = m.NmbrX;
        if (fitsInt32(m.NmbrX))
            m.TmpI[0] = int32_t(std::trunc(m.NmbrX));
    }
    return !endedByEndCommand(wb);
}

bool decodeLiteral(Module& m, DecodedStep& d) {
    const NumberScans::Entry* e = m.numberScans.find(m.PgTxt, d.at, false);
    if (!e)
        return false;
    d.kind = DecodedStep::Kind::Literal;
    d.value = e->value;
    d.last = e->last;
    return true;
}

bool loadDecodedLiteral(Workbench& wb, const DecodedStep& d) {
    Module& m = wb.m;
    m.TmpD[1] = m.TmpD[0];
    m.PgPt = d.last;
    m.NmbrX = d.value;
    m.TmpD[0] = d.value;
    if (fitsInt32(d.value))
        m.TmpI[0] = int32_t(std::trunc(d.value));
    return !endedByEndCommand(wb);
}

bool loadFractionLiteral(Workbench& wb) {
    Module& m = wb.m;
    m.TmpD[1] = m.TmpD[0];
    if (!isDigit(nextCh(m)))
        return true;
    bool ok = NmbrTr(wb, false, NumMode::Error);
    if (m.StopSw)
        return false;
    if (ok) {
        double sum = m.TmpD[0] + m.NmbrX;
        if (std::isinf(sum)) {
            reportFailure(wb, QStringLiteral("FXPG"), rt::Overflow);
            return false;
        }
        m.TmpD[0] = sum;
        if (fitsInt32(m.NmbrX))
            m.TmpI[0] = int32_t(std::trunc(m.NmbrX));
    }
    return !endedByEndCommand(wb);
}
