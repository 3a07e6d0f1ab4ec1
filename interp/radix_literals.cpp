// The hexadecimal literal "h" + digits 0-9 A-F and the binary literal "b" + digits 0 and 1:
// unsigned values into tmp, with the integer shadow read as a 32-bit word.
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include <cmath>
#include <cstdint>

namespace {
int digitValue(char16_t c, int radix) {
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < radix ? d : -1;
}

// Reads the digits after PgPt, leaving PgPt on the last one; the value is exact as long as
// it fits 64 bits and rounded after that. False: it overflowed (reported under procedure).
bool readRadix(Workbench& wb, int radix, const char* procedure, double& value) {
    Module& m = wb.m;
    uint64_t exact = 0;
    const uint64_t limit = UINT64_MAX / uint64_t(radix);
    bool inExact = true;
    value = 0;
    for (int d; (d = digitValue(nextCh(m), radix)) >= 0;) {
        m.PgPt += 1;
        if (inExact && exact <= limit && exact * radix <= UINT64_MAX - uint64_t(d)) {
            exact = exact * radix + d;
            continue;
        }
        if (inExact) {
            value = double(exact);
            inExact = false;
        }
        value = value * radix + d;
        if (std::isinf(value)) {
            reportFailure(wb, QString::fromLatin1(procedure), rt::Overflow);
            return false;
        }
    }
    if (inExact)
        value = double(exact);
    return true;
}

void loadUnsigned(Workbench& wb, double value) {
    Module& m = wb.m;
    m.TmpD[0] = value;
    if (value <= 2147483647.0)
        m.TmpI[0] = int32_t(value);
    else if (value <= 4294967296.0)
        m.TmpI[0] = int32_t(int64_t(value) - 4294967296LL);
}
}  // namespace

void NTrH(Workbench& wb) {
    wb.m.TmpD[1] = wb.m.TmpD[0];
    double value;
    if (readRadix(wb, 16, "NTrH", value))
        loadUnsigned(wb, value);
}

void BinA(Workbench& wb) {
    wb.m.TmpD[1] = wb.m.TmpD[0];
    double value;
    if (readRadix(wb, 2, "BinA", value))
        loadUnsigned(wb, value);
}
