// HyprFn: the hyperbolic functions "hs", "hc", "ht" and their inverses "has", "hac", "hat",
// each with "d" for degrees; results rounded to 15 significant digits.
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/functions.h"
#include "interp/program_text.h"
#include <cmath>

namespace {
void hyperbolicError(Workbench& wb, const QString& detail) {
    reportError(wb, QStringLiteral("HyprFn"), detail);
}

// "hs", "hc", "ht": the argument (in degrees with "d") is limited to 709.7 above; below
// -709.78 the exponential of its negative overflows, which is a run-time failure.
void direct(Workbench& wb, char16_t c) {
    double x = wb.m.TmpD[0];
    if (takeModifier(wb, u'd'))
        x *= kDegToRad;
    const QString name = QStringLiteral("h") + QChar(c);
    if (x > 709.7) {
        hyperbolicError(wb, name + QStringLiteral("  x(") + numText(x) + QStringLiteral(") > 709.7"));
        return;
    }
    if (std::isinf(std::exp(-x))) {
        reportFailure(wb, QStringLiteral("HyprFn"), rt::Overflow);
        return;
    }
    const double y = c == u's' ? std::sinh(x) : c == u'c' ? std::cosh(x) : std::tanh(x);
    storeResult(wb, y, true, "HyprFn");
}

// "has", "hac", "hat": the result in degrees with "d".
void inverse(Workbench& wb) {
    Module& m = wb.m;
    const char16_t c = nextCh(m);
    if (c != u's' && c != u'c' && c != u't') {
        hyperbolicError(wb, QStringLiteral("a_"));
        return;
    }
    m.PgPt += 1;
    const double x = m.TmpD[0];
    double y;
    if (c == u's') {
        y = std::asinh(x);
    } else if (c == u'c') {
        if (x < 1) {
            hyperbolicError(wb, QStringLiteral("hac  x(") + numText(x) + QStringLiteral(") < 1"));
            return;
        }
        y = std::acosh(x);
    } else {
        if (x * x >= 1) {
            hyperbolicError(wb, QStringLiteral("hat  x^2 (") + numText(x) + QStringLiteral(") >= 1"));
            return;
        }
        y = std::atanh(x);
    }
    if (takeModifier(wb, u'd'))
        y *= kRadToDeg;
    storeResult(wb, y, true, "HyprFn");
}
}  // namespace

void HyprFn(Workbench& wb) {
    Module& m = wb.m;
    m.PgPt += 1;   // on the letter after "h"
    const char16_t c = chAt(m, m.PgPt);
    if (c == u'a')
        inverse(wb);
    else
        direct(wb, c);
}
