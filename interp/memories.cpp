// The memory commands of the M, N and X banks (recall, store, add, subtract, increment,
// decrement, exchange; direct or indirect index) and the graph-point coordinate commands.
#include "core/module.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/numbers.h"
#include "interp/program_text.h"
#include <cmath>
#include <cstdint>

namespace {
const QString kMmry = QStringLiteral("Mmry");

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
bool isBank(char16_t c) { return c == u'M' || c == u'N' || c == u'X'; }
bool isModifier(char16_t c) {
    return c == u'i' || c == u'd' || c == u'I' || c == u'D' || c == u'C';
}

int bankMax(char16_t bank) {
    switch (bank) {
    case u'M': return bounds::MaxM;
    case u'N': return bounds::MaxN;
    default: return bounds::MaxX;
    }
}

// Checks an index (any real, after indirection) against both ends of a bank; reports the
// bank's range message when it lies outside.
bool indexInBank(Workbench& wb, char16_t bank, double index) {
    if (index >= 0 && index <= bankMax(bank))
        return true;
    const QString kind = bank == u'M' ? QStringLiteral("MEr") : bank == u'N' ? QStringLiteral("NEr")
                                                                           : QStringLiteral("XEr");
    reportError(wb, kMmry, QStringLiteral("MNX"), kind);
    return false;
}

double cellValue(const Module& m, char16_t bank, int k) {
    switch (bank) {
    case u'M': return m.MmryM[k];
    case u'N': return m.MmryN[k];
    default: return m.MmryX[k];
    }
}

double& realCell(Module& m, char16_t bank, int k) { return bank == u'N' ? m.MmryN[k] : m.MmryX[k]; }

// The parsed operand: modifier (0 for none), indirect bank (0 for a direct index).
struct MemoryOperand {
    char16_t modifier = 0;
    char16_t via = 0;
};

// Reads the characters after the bank letter up to the index digits; PgPt is left on the
// character before the digits. False: a syntax error was reported.
bool parseOperand(Workbench& wb, char16_t letter, MemoryOperand& op) {
    Module& m = wb.m;
    const auto L = [letter] { return QString(QChar{letter}); };  // for the error texts only
    const char16_t c2 = nextCh(m);
    if (isDigit(c2))
        return true;
    if (isBank(c2)) {
        if (!isDigit(chAt(m, m.PgPt + 2))) {
            reportError(wb, kMmry, L() + QChar(c2) + u'_');
            return false;
        }
        op.via = c2;
        m.PgPt += 1;
        return true;
    }
    if (!isModifier(c2)) {
        reportError(wb, kMmry, L() + u'_');
        return false;
    }
    op.modifier = c2;
    const char16_t c3 = chAt(m, m.PgPt + 2);
    if (isDigit(c3)) {
        m.PgPt += 1;
        return true;
    }
    if (!isBank(c3)) {
        reportError(wb, kMmry, L() + QChar(c2) + u'_');
        return false;
    }
    if (!isDigit(chAt(m, m.PgPt + 3))) {
        reportError(wb, kMmry, L() + QChar(c2) + QChar(c3) + u'_');
        return false;
    }
    op.via = c3;
    m.PgPt += 2;
    return true;
}

// M[k] += delta with the overflow of a 32-bit memory as a run-time failure.
bool addToM(Workbench& wb, int k, int64_t delta) {
    const int64_t sum = int64_t(wb.m.MmryM[k]) + delta;
    if (sum < INT32_MIN || sum > INT32_MAX) {
        reportFailure(wb, kMmry, rt::Overflow);
        return false;
    }
    wb.m.MmryM[k] = int32_t(sum);
    return true;
}

void executeM(Workbench& wb, bool recall, char16_t modifier, int k) {
    Module& m = wb.m;
    int32_t& cell = m.MmryM[k];
    int32_t& shadow = m.TmpI[0];
    switch (modifier) {
    case 0:
        if (recall) {
            shadow = cell;
            m.TmpD[0] = cell;
        } else {
            cell = shadow;
        }
        return;
    case u'i': addToM(wb, k, shadow); return;
    case u'd': addToM(wb, k, -int64_t(shadow)); return;
    case u'I': addToM(wb, k, 1); return;
    case u'D': addToM(wb, k, -1); return;
    case u'C':
        if (!recall) {
            const int32_t old = cell;
            cell = shadow;
            shadow = old;
            m.TmpD[1] = m.TmpD[0];
            m.TmpD[0] = shadow;
        }
        return;
    }
}

void executeReal(Workbench& wb, char16_t bank, bool recall, char16_t modifier, int k) {
    Module& m = wb.m;
    double& cell = realCell(m, bank, k);
    double& tmp = m.TmpD[0];
    switch (modifier) {
    case 0:
        if (recall)
            tmp = cell;
        else
            cell = tmp;
        return;
    case u'i': cell += tmp; return;
    case u'd': cell -= tmp; return;
    case u'I': cell += 1; return;
    case u'D': cell -= 1; return;
    case u'C':
        if (!recall) {
            const double old = cell;
            m.TmpD[1] = tmp;
            cell = tmp;
            tmp = old;
        }
        return;
    }
}
}  // namespace

void Mmry(Workbench& wb) {
    Module& m = wb.m;
    const char16_t letter = chAt(m, m.PgPt);
    const char16_t bank = upper(letter);
    const bool recall = letter == bank;
    MemoryOperand op;
    if (!parseOperand(wb, letter, op))
        return;
    if (!NmbrTr(wb, true, NumMode::Index))
        return;
    double index = m.NmbrX;
    if (index < 0) {
        reportError(wb, kMmry, QStringLiteral("MmryNo < 0"));
        return;
    }
    if (op.via) {
        if (!indexInBank(wb, op.via, index))
            return;
        index = std::nearbyint(cellValue(m, op.via, int(index)));   // halves to even
    }
    if (!indexInBank(wb, bank, index))
        return;
    const int k = int(index);
    if (recall && op.modifier != u'I' && op.modifier != u'D')
        m.TmpD[1] = m.TmpD[0];
    if (bank == u'M')
        executeM(wb, recall, op.modifier, k);
    else
        executeReal(wb, bank, recall, op.modifier, k);
}

bool decodeMemory(Module& m, DecodedStep& d) {
    const char16_t bank = upper(d.c);
    char16_t modifier = 0;
    int32_t digits = d.at + 1;
    const char16_t c2 = chAt(m, digits);
    if (!isDigit(c2)) {
        if (!isModifier(c2) || !isDigit(chAt(m, d.at + 2)))
            return false;   // indirect, or an error: read every time
        modifier = c2;
        digits = d.at + 2;
    }
    const NumberScans::Entry* e = m.numberScans.find(m.PgTxt, digits, true);
    if (!e || !(e->value >= 0 && e->value <= bankMax(bank)))
        return false;
    d.kind = DecodedStep::Kind::Memory;
    d.bank = bank;
    d.recall = d.c == bank;
    d.modifier = modifier;
    d.index = int32_t(e->value);
    d.value = e->value;
    d.last = e->last;
    return true;
}

void memoryDecoded(Workbench& wb, const DecodedStep& d) {
    Module& m = wb.m;
    m.PgPt = d.last;
    m.NmbrX = d.value;
    if (d.recall && d.modifier != u'I' && d.modifier != u'D')
        m.TmpD[1] = m.TmpD[0];
    if (d.bank == u'M')
        executeM(wb, d.recall, d.modifier, d.index);
    else
        executeReal(wb, d.bank, d.recall, d.modifier, d.index);
}

// "gX", "gY", "gZ" load a coordinate of the graph point into tmp; "gx", "gy", "gz" set it.
void gCoord(Workbench& wb) {
    Module& m = wb.m;
    m.PgPt += 1;
    const char16_t c = chAt(m, m.PgPt);
    const int axis = upper(c) - u'X' + 1;   // 1..3
    if (axis < 1 || axis > 3)
        return;
    if (c == upper(c)) {
        m.TmpD[1] = m.TmpD[0];
        m.TmpD[0] = m.GrfPt[axis];
    } else {
        m.GrfPt[axis] = m.TmpD[0];
    }
}
