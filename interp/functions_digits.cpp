// ">": splits tmp into the digit groups of the 18-digit display (TmpI[2] the first nine
// significant digits with the sign, TmpI[3] the next nine, TmpI[4] the decimal exponent)
// and recalls the groups (">A", ">B", ">C") and the integer shadow (">X") into tmp.
#include "core/workbench.h"
#include "interp/functions.h"
#include "interp/functions_math.h"
#include "interp/program_text.h"
#include <cmath>

namespace {
void split(Workbench& wb, bool wide) {
    Module& m = wb.m;
    const double x = m.TmpD[0];
    int e = x == 0 ? 0 : floorLog10(x);
    m.TmpI[4] = e;
    if (!wide && fitsInt32(x)) {
        m.TmpI[0] = int32_t(roundHalfEven(x));
        m.TmpI[2] = m.TmpI[0];
        m.TmpI[3] = 0;
        m.TmpI[4] = e < 0 ? 0 : e;
    } else {
        // g holds 15 significant digits, nine of them before the point; |g| <= 10^9.
        double g = roundSignificantHalfAway(mulPow10(x, 8 - e), 15);
        m.TmpI[0] = int32_t(std::trunc(g));
        m.TmpI[2] = m.TmpI[0];
        g = roundSignificantHalfAway((g - m.TmpI[0]) * 1e9, 6);
        m.TmpI[3] = int32_t(roundHalfEven(g));
        if (m.TmpI[0] == 1000000000 || m.TmpI[0] == -1000000000) {   // carried into a tenth digit
            m.TmpI[0] = m.TmpI[0] > 0 ? 100000000 : -100000000;
            m.TmpI[2] = m.TmpI[0];
            m.TmpI[4] += 1;
        }
    }
    m.TmpD[1] = x;
    m.TmpD[0] = m.TmpI[4];
}
}  // namespace

void digitSplitTr(Workbench& wb) {
    Module& m = wb.m;
    const char16_t c = nextCh(m);
    switch (c) {
    case u'A': case u'B': case u'C':
        m.PgPt += 1;
        m.TmpD[1] = m.TmpD[0];
        m.TmpI[0] = m.TmpI[2 + (c - u'A')];
        m.TmpD[0] = m.TmpI[0];
        return;
    case u'X':
        m.PgPt += 1;
        m.TmpD[1] = m.TmpD[0];
        m.TmpD[0] = m.TmpI[0];
        return;
    case u'>':
        m.PgPt += 1;
        split(wb, true);
        return;
    default:
        split(wb, false);
        return;
    }
}
