// A run without a window: halts and timers served until nothing is left to wait for. A HLT
// that no interval timer will release is resumed at once, as F11 would; an armed interval
// timer is waited for in the event loop, and what it starts is served the same way.
#include "core/workbench.h"
#include "interp/run.h"
#include "interp/timers.h"
#include <QCoreApplication>
#include <QEventLoop>

QStringList serveHaltsAndTimers(Workbench& wb) {
    FMain& f = wb.f;
    installTimerTicks(wb);
    for (;;) {
        if (wb.m.StopSw != 0)
            break;
        const bool interval = wb.timers[2] && wb.timers[2]->isActive();
        // A HLT by code while CRT waits is released by a transfer or its deadline (Timer1).
        const bool serialWait = wb.timers[1] && wb.timers[1]->isActive() && f.CmcRcvHLTOffSw != 0 &&
                                (f.HLTON == u"VBCode" || f.HLTON == u"DllCode");
        if (interval || serialWait) {
            // The timer's ticks arrive as events; each one may fire it.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        if (f.PgON != 0 && f.HLTON != u"0") {
            QmxStVB(wb);
            continue;
        }
        break;
    }
    QStringList armed;
    if (wb.timers[3] && wb.timers[3]->isActive())
        armed << QStringLiteral("week timer still armed: ") + f.T3Mssg;
    if (wb.timers[4] && wb.timers[4]->isActive())
        armed << QStringLiteral("date timer still armed: ") + f.T4Mssg;
    return armed;
}

void startReShowTimer(Workbench& wb, double deadlineMs) {
    installTimerTicks(wb);
    wb.f.ReShowDl = deadlineMs;
    if (wb.timers[5])
        wb.timers[5]->start(100);
}
