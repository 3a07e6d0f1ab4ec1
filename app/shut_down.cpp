// The steps of the shutdown, each on its own so that a failing one stops none of the others.
#include "app/shut_down.h"
#include "core/workbench.h"
#include "db/db_install.h"
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>

void End_Click(Workbench& wb) {
    if (wb.svc.window)
        wb.svc.window->closeWindow();
}

bool closeAsksForUnsaved(const Workbench& wb) { return wb.f.RecoveryKept != 1; }

void FMainUnload(Workbench& wb) {
    FMain& f = wb.f;
    const std::initializer_list<std::function<void()>> steps = {
        [&] { wb.stopTimers(); },
        [&] {
            if (wb.serial.off)
                wb.serial.off(wb);
        },
        [&] {
            f.BxPctrF.setImage(QImage());
            f.BxPctrF.cls();
            f.PctrFName.clear();
        },
        // The tool windows: the database window lets go of its connection; the search and
        // print windows are no longer in use.
        [&] { shutDownDatabase(wb); },
        [&] {
            f.FSrchEnbl = 0;
            f.FPrntEnbl = 0;
            f.FPrntVsbl = 0;
        },
        [&] {
            if (wb.svc.window)
                wb.svc.window->setBusyCursor(false);
        },
        // Only this run's own scratch folder goes: other files in the temporary folder may
        // be the user's.
        [&] { wb.scratch.reset(); },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
        }
    }
}
