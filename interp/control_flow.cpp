// Control flow of the language: jumps and calls to labels (G, C), the return (R), the loop
// test (L) and the comparison test (Z, z). The tests skip forward: past one character when
// they hold, else "through" that character (ten per digit, or to the next "_").
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/numbers.h"
#include "interp/program_text.h"
#include "interp/run.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Errors of G, C, L and Z, and failures inside them, put the serial state to 9 (failed) first.
void flowError(Workbench& wb, const QString& proc, const QString& detail, const QString& kind = QStringLiteral("ErMsg")) {
    wb.m.CmcStt = 9;
    reportError(wb, proc, detail, kind);
}
void flowFailure(Workbench& wb, const QString& proc) {
    wb.m.CmcStt = 9;
    reportCurrentException(wb, proc);
}

bool isBank(char16_t c) { return c == u'M' || c == u'N' || c == u'X'; }

int bankMax(char16_t bank) {
    return bank == u'M' ? bounds::MaxM : bank == u'N' ? bounds::MaxN : bounds::MaxX;
}

QString bankKind(char16_t bank) {
    return bank == u'M' ? QStringLiteral("MEr") : bank == u'N' ? QStringLiteral("NEr") : QStringLiteral("XEr");
}

// The value of a memory cell; an index outside its bank is a run-time failure.
double cellValue(const Module& m, char16_t bank, int64_t k) {
    if (k < 0 || k > bankMax(bank))
        throwFailure(rt::Subscript);
    switch (bank) {
    case u'M': return m.MmryM[size_t(k)];
    case u'N': return m.MmryN[size_t(k)];
    default: return m.MmryX[size_t(k)];
    }
}

// Reads the digits after PgPt as a whole number (saturated far beyond every bank) and
// leaves PgPt on the last digit. The caller has checked that a digit follows.
int64_t readDigits(Module& m) {
    int64_t v = 0;
    while (isDigit(nextCh(m))) {
        m.PgPt += 1;
        v = std::min<int64_t>(v * 10 + (chAt(m, m.PgPt) - u'0'), int64_t(1) << 40);
    }
    return v;
}

// A memory value used as an index or label: rounded, halves to even; values beyond the
// 32-bit range stay outside every range check.
int64_t roundedIndex(double v) {
    if (!(v > -1e12 && v < 1e12))
        return v > 0 ? int64_t(1) << 40 : -(int64_t(1) << 40);
    return int64_t(std::nearbyint(v));
}

// Leaves PgPt at `pos` without passing the end of the text.
void moveTo(Module& m, int64_t pos) { m.PgPt = int32_t(std::clamp<int64_t>(pos, 0, m.PgLen)); }

// ---- G and C ----

void jumpToLabel(Workbench& wb, int32_t start, int64_t n, bool call) {
    Module& m = wb.m;
    const QString proc = QStringLiteral("Cnt1");
    if (n < 0 || n > bounds::MaxLabel) {
        m.PgPt = start;
        flowError(wb, proc, call ? QStringLiteral("C") : QStringLiteral("G"), QStringLiteral("LEr"));
        return;
    }
    const int32_t target = m.LblPt[size_t(n)];
    if (target <= 0) {
        m.PgPt = start;
        wb.f.Lbl[3].clear();
        wb.f.Lbl[4].clear();
        flowError(wb, proc, call ? QStringLiteral("None :L") : QStringLiteral("None  :L"));
        return;
    }
    m.PgPt = target;
}
}  // namespace

void Cnt1(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const int32_t start = m.PgPt;
    const bool call = chAt(m, start) == u'C';
    const QString letter = call ? QStringLiteral("C") : QStringLiteral("G");
    const QString proc = QStringLiteral("Cnt1");
    const char16_t c = nextCh(m);
    int64_t n = 0;
    if (isDigit(c)) {
        if (!NmbrTr(wb, true, NumMode::Error))
            return;
        n = roundedIndex(m.NmbrX);
        if (f.EEnd == 1) {   // "G7E": the end command closed the number
            f.EndPt = m.PgPt;
            PgEndTr(wb);
            return;
        }
    } else if (isBank(c)) {
        m.PgPt += 1;
        if (!isDigit(nextCh(m))) {
            m.PgPt = start;
            flowError(wb, proc, letter + QStringLiteral("_ _"));
            return;
        }
        const int64_t k = readDigits(m);
        if (k > bankMax(c)) {
            m.PgPt = start;
            flowError(wb, proc, QString(), bankKind(c));
            return;
        }
        n = roundedIndex(cellValue(m, c, k));
    } else {
        flowError(wb, proc, letter + QStringLiteral("_"));
        return;
    }
    if (call) {
        if (f.CallN >= bounds::MaxCall) {
            m.PgPt = start;
            flowError(wb, proc, QStringLiteral("Call <= 100 : GoTo LEr"));
            return;
        }
        f.CallN += 1;
        m.CallPt[size_t(f.CallN)] = m.PgPt;
    }
    jumpToLabel(wb, start, n, call);
}

void CntR(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (f.CallN < 1) {
        flowError(wb, QStringLiteral("FXPG"), QStringLiteral("None Return Position"));
        return;
    }
    m.PgPt = m.CallPt[size_t(f.CallN)];
    f.CallN -= 1;
}

namespace {
// ---- L, Z and z ----

// A counter or compared memory: bank letter and index (direct or through a memory).
struct MemoryRef {
    char16_t bank = 0;
    int64_t index = 0;
};

// Reads "B k" after PgPt (B one of X, N, M; k digits or a bank letter and digits). The
// message prefix is `prefix` followed by what was read. False: an error was reported.
// Reports an error of the loop or comparison test whose detail is the command as written
// so far (from its first character to PgPt) followed by suffix; PgPt goes back to the command.
// The detail is built only here, so the test itself builds no text.
void failAsWritten(Workbench& wb, int32_t start, const QString& proc, const QString& suffix) {
    Module& m = wb.m;
    const QString written = m.PgTxt.mid(start - 1, std::max(0, m.PgPt - start + 1));
    m.PgPt = start;
    flowError(wb, proc, written + suffix);
}

bool readMemoryRef(Workbench& wb, int32_t start, const QString& prefix, MemoryRef& ref) {
    Module& m = wb.m;
    const QString proc = prefix == u"L" ? QStringLiteral("CntL") : QStringLiteral("CntZ");
    const char16_t b = nextCh(m);
    if (!isBank(b)) {
        m.PgPt = start;
        flowError(wb, proc, prefix + QStringLiteral("_"));
        return false;
    }
    m.PgPt += 1;
    ref.bank = b;
    const char16_t c = nextCh(m);
    if (isDigit(c)) {
        ref.index = readDigits(m);
        return true;
    }
    if (!isBank(c)) {
        failAsWritten(wb, start, proc, QStringLiteral("_"));
        return false;
    }
    m.PgPt += 1;
    if (!isDigit(nextCh(m))) {
        failAsWritten(wb, start, proc, QStringLiteral("_"));
        return false;
    }
    const int64_t k = readDigits(m);
    ref.index = roundedIndex(cellValue(m, c, k));
    return true;
}

// The test holds: skip the one character after PgPt.
void skipOne(Module& m) { moveTo(m, int64_t(m.PgPt) + 1); }

// The test fails: leave through the character j after PgPt. A digit moves ten characters
// per unit counted from j; "_" continues after the next "_".
void leaveThrough(Workbench& wb, int32_t start, const QString& proc) {
    Module& m = wb.m;
    const int32_t jPos = m.PgPt + 1;
    const char16_t j = chAt(m, jPos);
    if (j >= u'1' && j <= u'9') {
        moveTo(m, int64_t(jPos) + 10 * int64_t(j - u'0'));
        return;
    }
    if (j == u'_') {
        const int next = m.PgTxt.indexOf(QLatin1Char('_'), jPos);   // 0-based search after j
        if (next < 0) {
            failAsWritten(wb, start, proc, QStringLiteral("   Character MostRear  None _ "));
            return;
        }
        m.PgPt = next + 1;
        return;
    }
    failAsWritten(wb, start, proc, QStringLiteral("_  (1~9, _)"));
}
}  // namespace

void CntL(Workbench& wb) {
    Module& m = wb.m;
    const int32_t start = m.PgPt;
    const QString proc = QStringLiteral("CntL");
    try {
        MemoryRef ref;
        if (!readMemoryRef(wb, start, QStringLiteral("L"), ref))
            return;
        const char16_t s = nextCh(m);
        double step;
        if (s == u'I')
            step = 1;
        else if (s == u'D')
            step = -1;
        else if (s == u'*')
            step = cellValue(m, ref.bank, 0);
        else {
            failAsWritten(wb, start, proc, QStringLiteral("_"));
            return;
        }
        m.PgPt += 1;
        const double counter = cellValue(m, ref.bank, ref.index);
        const double against = ref.bank == u'M' ? double(m.TmpI[0]) : m.TmpD[0];
        if (counter != against) {
            const size_t k = size_t(ref.index);
            if (ref.bank == u'M') {
                const double sum = double(m.MmryM[k]) + step;
                if (!fitsInt32(sum))
                    throwFailure(rt::Overflow);
                m.MmryM[k] = int32_t(sum);
            } else if (ref.bank == u'N') {
                m.MmryN[k] += step;
            } else {
                m.MmryX[k] += step;
            }
            skipOne(m);
            return;
        }
        leaveThrough(wb, start, proc);
    } catch (...) {
        m.PgPt = start;
        flowFailure(wb, proc);
    }
}

bool decodeJump(Module& m, DecodedStep& d) {
    if (!isDigit(chAt(m, d.at + 1)))
        return false;
    const NumberScans::Entry* e = m.numberScans.find(m.PgTxt, d.at + 1, false);
    if (!e)
        return false;
    const int64_t n = roundedIndex(e->value);
    if (n < 0 || n > bounds::MaxLabel)
        return false;
    d.kind = DecodedStep::Kind::Jump;
    d.call = d.c == u'C';
    d.index = int32_t(n);
    d.value = e->value;
    d.last = e->last;
    return true;
}

void jumpDecoded(Workbench& wb, const DecodedStep& d) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const int32_t target = m.LblPt[size_t(d.index)];
    if (f.EEnd == 1 || target <= 0 || (d.call && f.CallN >= bounds::MaxCall)) {
        Cnt1(wb);
        return;
    }
    m.NmbrX = d.value;
    if (d.call) {
        f.CallN += 1;
        m.CallPt[size_t(f.CallN)] = d.last;
    }
    m.PgPt = target;
}

bool decodeLoop(Module& m, DecodedStep& d) {
    const char16_t b = chAt(m, d.at + 1);
    if (!isBank(b) || !isDigit(chAt(m, d.at + 2)))
        return false;   // an indirect counter is read every time
    const int32_t saved = m.PgPt;
    m.PgPt = d.at + 1;
    const int64_t k = readDigits(m);
    const int32_t stepAt = m.PgPt + 1;
    m.PgPt = saved;
    const char16_t s = chAt(m, stepAt);
    if (k > bankMax(b) || (s != u'I' && s != u'D' && s != u'*'))
        return false;
    const int32_t jPos = stepAt + 1;
    const char16_t j = chAt(m, jPos);
    if (j >= u'1' && j <= u'9') {
        const int64_t leave = int64_t(jPos) + 10 * int64_t(j - u'0');
        if (leave > INT32_MAX)
            return false;
        d.leaveByDigit = true;
        d.leave = int32_t(leave);
    } else if (j == u'_') {
        const qsizetype next = m.PgTxt.indexOf(QLatin1Char('_'), jPos);
        if (next < 0)
            return false;
        d.leaveByDigit = false;
        d.leave = int32_t(next + 1);
    } else {
        return false;
    }
    d.kind = DecodedStep::Kind::Loop;
    d.bank = b;
    d.index = int32_t(k);
    d.modifier = s;
    d.last = stepAt;
    return true;
}

void loopDecoded(Workbench& wb, const DecodedStep& d) {
    Module& m = wb.m;
    const size_t k = size_t(d.index);
    const double step = d.modifier == u'I' ? 1 : d.modifier == u'D' ? -1 : cellValue(m, d.bank, 0);
    const double counter = cellValue(m, d.bank, d.index);
    const double against = d.bank == u'M' ? double(m.TmpI[0]) : m.TmpD[0];
    if (counter == against) {
        m.PgPt = d.leaveByDigit ? int32_t(std::clamp<int64_t>(d.leave, 0, m.PgLen)) : d.leave;
        return;
    }
    if (d.bank == u'M') {
        const double sum = double(m.MmryM[k]) + step;
        if (!fitsInt32(sum)) {
            CntL(wb);   // reports the overflow
            return;
        }
        m.MmryM[k] = int32_t(sum);
    } else if (d.bank == u'N') {
        m.MmryN[k] += step;
    } else {
        m.MmryX[k] += step;
    }
    m.PgPt = d.last;
    skipOne(m);
}

void CntZ(Workbench& wb) {
    Module& m = wb.m;
    const int32_t start = m.PgPt;
    const QString proc = QStringLiteral("CntZ");
    try {
        double v = 0;
        if (chAt(m, start) == u'z') {
            MemoryRef ref;
            if (!readMemoryRef(wb, start, QStringLiteral("z"), ref))
                return;
            v = cellValue(m, ref.bank, ref.index);
        }
        const char16_t op = nextCh(m);
        if (op != u'=' && op != u'<' && op != u'>') {
            failAsWritten(wb, start, proc, QStringLiteral("_"));
            return;
        }
        m.PgPt += 1;
        bool orEqual = false;
        if (nextCh(m) == u'=') {
            m.PgPt += 1;
            orEqual = true;
        }
        const double t = m.TmpD[0];
        bool holds;
        if (op == u'=')
            holds = v == t;
        else if (op == u'<')
            holds = v < t || (orEqual && v == t);
        else
            holds = v > t || (orEqual && v == t);
        if (holds)
            skipOne(m);
        else
            leaveThrough(wb, start, proc);
    } catch (...) {
        m.PgPt = start;
        flowFailure(wb, proc);
    }
}
