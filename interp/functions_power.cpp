// "^", tmp's magnitude raised to an operand (a literal or a memory), and "!", the factorial.
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/functions.h"
#include "interp/functions_math.h"
#include "interp/numbers.h"
#include "interp/program_text.h"
#include "interp/run.h"
#include <QStringEncoder>
#include <cmath>

namespace {
// "^_   Y [59]": the character after "^" and its code in the ANSI code page, in hexadecimal.
QString badOperandDetail(char16_t c) {
    QString ch, code;
    if (c != kNoChar) {
        ch = QString(QChar(c));
        QStringEncoder enc("windows-31j");
        QByteArray bytes = enc.encode(ch);
        if (bytes.isEmpty() || enc.hasError())
            bytes = QByteArray("?");
        unsigned value = 0;
        for (char b : bytes)
            value = value << 8 | uint8_t(b);
        code = QString::number(value, 16).toUpper();
    }
    return QStringLiteral("^_   ") + ch + QStringLiteral(" [") + code + QStringLiteral("]");
}

// The memory operand "X", "N" or "M" with its index; false when stopped or ended.
bool memoryOperand(Workbench& wb, char16_t bank, double& value) {
    Module& m = wb.m;
    m.PgPt += 1;   // on the letter
    if (!NmbrTr(wb, true, NumMode::Error))
        return false;
    const double index = roundHalfEven(m.NmbrX);
    const int max = bank == u'X' ? bounds::MaxX : bank == u'N' ? bounds::MaxN : bounds::MaxM;
    if (!(index >= 0 && index <= max)) {
        const QString kind = bank == u'X' ? QStringLiteral("XEr") : bank == u'N' ? QStringLiteral("NEr") : QStringLiteral("MEr");
        reportError(wb, QStringLiteral("FX"), QStringLiteral("^"), kind);
        return false;
    }
    const int i = int(index);
    value = bank == u'X' ? m.MmryX[i] : bank == u'N' ? m.MmryN[i] : double(m.MmryM[i]);
    return true;
}
}  // namespace

void powerTr(Workbench& wb) {
    Module& m = wb.m;
    const char16_t op = nextCh(m);
    double exponent = 0;
    bool ok;
    if (op == u'+' || op == u'-' || isDigit(op)) {
        ok = NmbrTr(wb, true, NumMode::Error);
        exponent = m.NmbrX;
    } else if (op == u'X' || op == u'N' || op == u'M') {
        ok = memoryOperand(wb, op, exponent);
    } else {
        reportError(wb, QStringLiteral("FX"), badOperandDetail(op));
        return;
    }
    if (m.StopSw)
        return;
    if (ok && !storeResult(wb, std::pow(std::fabs(m.TmpD[0]), exponent), false))
        return;
    if (wb.f.EEnd == 1) {   // the operand ran into the end command
        wb.f.EndPt = m.PgPt;
        PgEndTr(wb);
    }
}

void factorialTr(Workbench& wb) {
    const double n = std::trunc(wb.m.TmpD[0]);
    if (n > 170) {
        reportError(wb, QStringLiteral("FX"), QStringLiteral("Extent Over   X!   X <= 170"));
        return;
    }
    if (n < 0) {
        reportError(wb, QStringLiteral("FX"), QStringLiteral("Extent Over   X!   0 < X"));
        return;
    }
    // n x (n - 1) x ... x 1, in this order, so the last digits are the same everywhere.
    double product = n == 0 ? 1 : n;
    for (double k = n - 1; k >= 1; k -= 1)
        product *= k;
    wb.m.TmpD[0] = product;
}
