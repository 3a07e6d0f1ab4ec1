// "V0" takes the main window off the screen for tmp seconds (0.1 .. 10000); Timer5 checks
// every 100 ms and shows it again at the deadline. "V1" stops that timer and shows it now.
#include "core/workbench.h"
#include "interp/control_words.h"
#include "interp/control_words_desktop.h"
#include "interp/timers.h"
#include <algorithm>

bool reshowWord(Workbench& wb, const QString& w) {
    FMain& f = wb.f;
    ITimer* timer = wb.timers[5].get();
    if (w == u"V0") {
        const double v = wb.m.TmpD[0];
        const double seconds = std::clamp(v == v ? v : 0.1, 0.1, 10000.0);
        installTimerTicks(wb);
        f.ReShowDl = wb.clockMs() + seconds * 1000;
        controlDesktop(wb).hideMainWindow();
        if (timer)
            timer->start(100);
        return true;
    }
    if (w == u"V1") {
        if (timer)
            timer->stop();
        if (wb.svc.window)
            wb.svc.window->showWindow();
        return true;
    }
    return false;
}
