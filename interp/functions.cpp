// FX, the function dispatcher of the step loop: one character (and its modifier) replaces
// tmp by a function of tmp, loads a constant or rounds. Characters that are no function
// leave everything alone and set FXTr = 0, so the step loop goes on with its own table.
#include "interp/functions.h"
#include "core/workbench.h"
#include "interp/arith.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/functions_math.h"
#include "interp/program_text.h"
#include <cmath>

bool N45Tr(Workbench& wb, double& x, int n) {
    if (n >= 16) {
        reportError(wb, QStringLiteral("N45Tr"), QStringLiteral("15桁まで"));
        return false;
    }
    x = roundSignificantHalfAway(x, n);
    return true;
}

bool takeModifier(Workbench& wb, char16_t mod) {
    if (nextCh(wb.m) != mod)
        return false;
    wb.m.PgPt += 1;
    return true;
}

bool storeResult(Workbench& wb, double value, bool round15, const char* procedure) {
    if (round15)
        value = roundSignificantHalfAway(value, 15);
    return setTmpChecked(wb, value, procedure);
}

namespace {
void fxError(Workbench& wb, const QString& detail) { reportError(wb, QStringLiteral("FX"), detail); }

// An argument outside the domain of a function without a message of its own.
void domainFailure(Workbench& wb) { reportFailure(wb, QStringLiteral("FX"), rt::InvalidCall); }

// "s", "c", "t" with "d" (degrees); "tg" the guarded tangent.
void trigonometric(Workbench& wb, char16_t c) {
    double x = wb.m.TmpD[0];
    if (c == u't' && takeModifier(wb, u'g')) {
        const double k = std::trunc(x / kHalfPi);
        const double r = x - k * kHalfPi;
        storeResult(wb, std::fabs(r) > 1.57 ? 0.0 : std::tan(x), false);
        return;
    }
    if (takeModifier(wb, u'd'))
        x *= kDegToRad;
    const double y = c == u's' ? std::sin(x) : c == u'c' ? std::cos(x) : std::tan(x);
    storeResult(wb, y, false);
}

// "at", "as", "ac" with "d": the inverse functions, rounded to 15 significant digits.
void inverseTrigonometric(Workbench& wb) {
    Module& m = wb.m;
    const char16_t c = nextCh(m);
    if (c != u't' && c != u's' && c != u'c') {
        fxError(wb, QStringLiteral("a_"));
        return;
    }
    m.PgPt += 1;
    const double x = m.TmpD[0];
    double y;
    if (c == u't') {
        y = std::atan(x);
    } else {
        if (std::fabs(x) > 1) {
            domainFailure(wb);
            return;
        }
        if (c == u's')
            y = std::fabs(x) == 1 ? x * kHalfPi : std::asin(x);
        else
            y = x == 0 ? kHalfPi : std::acos(x);
    }
    if (takeModifier(wb, u'd'))
        y *= kRadToDeg;
    storeResult(wb, y, true);
}

// "le", "la", "lb" (and "l" at the end of the text: decimal logarithm).
void logarithm(Workbench& wb) {
    Module& m = wb.m;
    char16_t c = u'a';
    if (m.PgPt < m.PgLen) {
        c = nextCh(m);
        if (c != u'e' && c != u'a' && c != u'b') {
            fxError(wb, QStringLiteral("l_"));
            return;
        }
        m.PgPt += 1;
    }
    const double x = m.TmpD[0];
    if (x < 0) {
        fxError(wb, QStringLiteral("log[-]"));
        return;
    }
    if (x == 0) {
        fxError(wb, QStringLiteral("log[0]"));
        return;
    }
    const double y = c == u'e' ? std::log(x) : c == u'a' ? std::log10(x) : std::log2(x);
    storeResult(wb, y, true);
}

// "A": 10^n with n = tmp rounded, halves to even.
void tenPower(Workbench& wb) {
    const double x = wb.m.TmpD[0];
    if (std::fabs(x) > 308) {
        fxError(wb, QStringLiteral("Extent Over   X A  |X| <= 308"));
        return;
    }
    storeResult(wb, pow10(int(roundHalfEven(x))), false);
}

// "B" (and "Bf"): 2^m with m = tmp truncated toward zero.
void twoPower(Workbench& wb) {
    takeModifier(wb, u'f');
    const double x = wb.m.TmpD[0];
    if (std::fabs(x) > 1023) {
        fxError(wb, QStringLiteral("Extent Over   X B  |X| <= 1023"));
        return;
    }
    storeResult(wb, std::ldexp(1.0, int(std::trunc(x))), false);
}

// "F", "Fq", "Ff": the fraction of tmp with its sign; "Fq" rounds it to 9 decimals.
void fraction(Workbench& wb) {
    double y = wb.m.TmpD[0] - std::trunc(wb.m.TmpD[0]);
    if (takeModifier(wb, u'q'))
        y = roundHalfEven(y * 1e9) / 1e9;
    else
        takeModifier(wb, u'f');
    storeResult(wb, y, false);
}

// "Q" and "q" with their digit character: n significant digits, halves to even ("Q") or
// away from zero ("q"). The character is consumed whatever it is.
void roundDigits(Workbench& wb, char16_t command) {
    Module& m = wb.m;
    if (m.PgPt >= m.PgLen)
        return;
    m.PgPt += 1;
    const char16_t c = chAt(m, m.PgPt);
    if (c < u'1' || c > 0x7E || m.TmpD[0] == 0)
        return;
    const int n = c <= u'9' ? c - u'0' : c - 55;
    if (n > 14)
        return;
    double x = m.TmpD[0];
    if (command == u'Q')
        x = roundSignificantHalfEven(x, n);
    else if (!N45Tr(wb, x, n))
        return;
    storeResult(wb, x, false);
}
}  // namespace

void FX(Workbench& wb) {
    Module& m = wb.m;
    wb.f.FXTr = 1;
    const char16_t c = chAt(m, m.PgPt);
    double& tmp = m.TmpD[0];
    switch (c) {
    case u'|': tmp = std::fabs(tmp); return;
    case u'~': tmp = -tmp; return;
    case u'D': storeResult(wb, tmp * tmp, false); return;
    case u'd':
        if (tmp == 0)
            fxError(wb, QStringLiteral("1 / 0"));
        else
            storeResult(wb, 1 / tmp, false);
        return;
    case u'r':
        if (tmp < 0)
            fxError(wb, QStringLiteral("√[-]"));
        else
            tmp = std::sqrt(tmp);
        return;
    case u'A': tenPower(wb); return;
    case u'B': twoPower(wb); return;
    case u's': case u'c': case u't': trigonometric(wb, c); return;
    case u'a': inverseTrigonometric(wb); return;
    case u'l': logarithm(wb); return;
    case u'e': m.TmpD[1] = tmp; tmp = kE; return;
    case u'p': m.TmpD[1] = tmp; tmp = kPi; return;
    case u'I':
        tmp = std::trunc(tmp);
        if (fitsInt32(tmp))
            m.TmpI[0] = int32_t(tmp);
        return;
    case u'F': fraction(wb); return;
    case u'Q': case u'q': roundDigits(wb, c); return;
    case u'^': powerTr(wb); return;
    case u'>': digitSplitTr(wb); return;
    case u'!': factorialTr(wb); return;
    default: wb.f.FXTr = 0; return;
    }
}
