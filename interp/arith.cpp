// Operators and brackets. A result is complete only after "=" or a closing bracket;
// every result is checked for overflow, which is reported as a run-time failure.
#include "interp/arith.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/functions_math.h"
#include "interp/program_text.h"
#include <cmath>

namespace {
// The pending operators are one-character texts (or "Tr" / " "); test them by character.
bool isXD(const QString& s) { return s.size() == 1 && (s.front() == u'*' || s.front() == u'/'); }
bool isPM(const QString& s) { return s.size() == 1 && (s.front() == u'+' || s.front() == u'-'); }
// Shared texts of the four operators, so that setting a pending operator allocates nothing.
const QString& operatorText(char16_t op) {
    static const QString plus = QStringLiteral("+"), minus = QStringLiteral("-"),
                         times = QStringLiteral("*"), divide = QStringLiteral("/");
    switch (op) {
    case u'+': return plus;
    case u'-': return minus;
    case u'*': return times;
    default: return divide;
    }
}
bool isOperator(const QString& s, char16_t op) { return s.size() == 1 && s.front() == op; }
// Sets a pending operator; one already pending is left as it is (the same text).
void setOperator(QString& pending, char16_t op) {
    if (!isOperator(pending, op))
        pending = operatorText(op);
}
}  // namespace

bool setTmpChecked(Workbench& wb, double value, const char* procedure) {
    if (!std::isfinite(value)) {
        reportFailure(wb, QString::fromLatin1(procedure), std::isnan(value) ? rt::InvalidCall : rt::Overflow);
        return false;
    }
    wb.m.TmpD[0] = value;
    return true;
}

void F4PM(Workbench& wb) {
    Module& m = wb.m;
    double r = isOperator(wb.f.Ch4PM, u'+') ? m.TmpD[2] + m.TmpD[0] : m.TmpD[2] - m.TmpD[0];
    setTmpChecked(wb, r, "F4PM");
}

void F4XD(Workbench& wb) {
    Module& m = wb.m;
    if (isOperator(wb.f.Ch4XD, u'*')) {
        setTmpChecked(wb, m.TmpD[1] * m.TmpD[0], "F4XD");
    } else {
        if (m.TmpD[0] == 0) {
            reportError(wb, QStringLiteral("F4XD"), QStringLiteral(" / 0"));
            return;
        }
        setTmpChecked(wb, m.TmpD[1] / m.TmpD[0], "F4XD");
    }
}

namespace {
// "+", "-" and "=" first complete a pending "*" or "/" (marking it done), then a pending
// "+" or "-". False when that reported an error.
bool completeBothLevels(Workbench& wb) {
    FMain& f = wb.f;
    if (isXD(f.Ch4XD)) {
        F4XD(wb);
        if (wb.m.StopSw)
            return false;
        f.Ch4XD = QStringLiteral("Tr");
    }
    if (isPM(f.Ch4PM)) {
        F4PM(wb);
        if (wb.m.StopSw)
            return false;
    }
    return true;
}
}  // namespace

void F4Tr(Workbench& wb, char16_t op) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (op == u'+' || op == u'-') {
        if (!completeBothLevels(wb))
            return;
        setOperator(f.Ch4PM, op);
        m.TmpD[2] = m.TmpD[0];
    } else if (op == u'*' || op == u'/') {
        if (isXD(f.Ch4XD)) {
            F4XD(wb);
            if (m.StopSw) return;
        }
        setOperator(f.Ch4XD, op);
    } else {   // "="
        if (!completeBothLevels(wb))
            return;
        f.Ch4PM = QStringLiteral("Tr");
        if (fitsInt32(m.TmpD[0]))
            m.TmpI[0] = int32_t(roundHalfEven(m.TmpD[0]));
    }
}

void Cnt4(Workbench& wb, char16_t br) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (br == u'(' || br == u'[') {
        if (f.CNo >= bounds::MaxBracket) {
            reportError(wb, QStringLiteral("Cnt4"), QStringLiteral("[ ] or ( )  <= 50 "));
            return;
        }
        f.CNo += 1;
        m.BrXD[f.CNo] = f.Ch4XD;
        m.BrPM[f.CNo] = f.Ch4PM;
        m.BrTmp[f.CNo] = m.TmpD[0];
        m.BrTmp2[f.CNo] = m.TmpD[2];
        f.Ch4XD = QStringLiteral(" ");
        f.Ch4PM = QStringLiteral(" ");
        return;
    }
    if (f.CNo <= 0) {
        reportError(wb, QStringLiteral("Cnt4"), QStringLiteral("None  [ or ("));
        return;
    }
    if (isXD(f.Ch4XD)) {
        F4XD(wb);
        if (m.StopSw) return;
    }
    if (isPM(f.Ch4PM)) {
        F4PM(wb);
        if (m.StopSw) return;
    }
    f.Ch4XD = m.BrXD[f.CNo];
    f.Ch4PM = m.BrPM[f.CNo];
    m.TmpD[1] = m.BrTmp[f.CNo];
    m.TmpD[2] = m.BrTmp2[f.CNo];
    f.CNo -= 1;
}
