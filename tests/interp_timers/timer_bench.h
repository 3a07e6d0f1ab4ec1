// Helpers of the HLT and timer tests: the first message line of a report, and a long
// program whose run yields to the window system on the way.
#pragma once
#include "support/test_bench.h"
#include <QString>

// The detail line of the last error printed (empty when none).
inline QString errorDetail(const Workbench& wb) {
    const QStringList log = wb.f.BxPctrF.printLog();
    for (int i = int(log.size()) - 1; i > 0; --i)
        if (log[i].startsWith(QLatin1String("ErPt=")))
            return log[i - 1];
    return QString();
}

// "1+1+...+1=": steps enough to yield at least once, leaving tmp = n.
inline QString longSum(int n) {
    QString p = QStringLiteral("1");
    for (int i = 1; i < n; ++i)
        p += QStringLiteral("+1");
    return p + QStringLiteral("=");
}
