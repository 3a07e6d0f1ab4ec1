// The decimal number scanner and the decimal and fraction literals of the step loop.
#include "interp/numbers.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/run.h"
#include <cmath>
#include <cstdlib>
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

// Reads a run of digits at p, appending them to out (at most 400 kept); returns the new p.
int readDigits(const Module& m, int p, std::string& out) {
    while (isDigit(chAt(m, p))) {
        if (out.size() < 400)
            out += char(chAt(m, p));
        ++p;
    }
    return p;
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

    std::string mantissa;
    bool hasDigit = false;
    bool valueClosed = false;   // a second point closes the value; the text reads on
    if (c == u'+' || c == u'-') {
        mantissa += char(c);
        ++p;
    }
    int points = 0;
    for (;;) {
        char16_t ch = chAt(m, p);
        if (isDigit(ch)) {
            hasDigit = true;
            if (!valueClosed && mantissa.size() < 400)
                mantissa += char(ch);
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

    std::string exponent;
    bool endCommand = false;
    if (mode != NumMode::Index && chAt(m, p) == u'E' && hasDigit) {
        char16_t e1 = chAt(m, p + 1);
        if (isDigit(e1)) {
            p = readDigits(m, p + 1, exponent);
        } else if (e1 == u'+' || e1 == u'-') {
            if (!isDigit(chAt(m, p + 2))) {
                m.PgPt = p + 1;
                return numberFailure(wb, mode, QStringLiteral("E+_,  E-_"));
            }
            exponent += char(e1);
            p = readDigits(m, p + 2, exponent);
        } else {
            endCommand = true;
        }
    }
    m.PgPt = p - 1;
    if (!hasDigit)
        return numberFailure(wb, mode, QString());

    double mant = std::strtod(mantissa.c_str(), nullptr);
    double value = mant;
    if (!exponent.empty()) {
        // Exponent range check on the written exponent and mantissa.
        long long ev = 0;
        bool neg = exponent[0] == '-';
        for (char d : exponent)
            if (d >= '0' && d <= '9' && ev < 100000)
                ev = ev * 10 + (d - '0');
        if (neg)
            ev = -ev;
        double mag = std::fabs(mant);
        if (ev > 308 || ev < -308 || (ev == 308 && mag > 1.79) || (ev == -308 && mag < 2.23))
            return numberFailure(wb, mode, QStringLiteral("E  "), QStringLiteral("tmpMVBEr"));
        if (!valueClosed) {
            std::string text = mantissa + "e" + std::to_string(ev);
            value = std::strtod(text.c_str(), nullptr);
        }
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
    return true;
}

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
    if (wb.f.EEnd == 1) {
        wb.f.EndPt = m.PgPt;
        PgEndTr(wb);
        return false;
    }
    return true;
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
    if (wb.f.EEnd == 1) {
        wb.f.EndPt = m.PgPt;
        PgEndTr(wb);
        return false;
    }
    return true;
}
