// The workbench's database window state.
#include "db/fdtbs.h"
#include "core/workbench.h"
#include "db/dtbs.h"

namespace {
void deleteDtbs(FDtBs* d) { delete d; }
}

FDtBs& dtbsOf(Workbench& wb) {
    if (!wb.dtbs) {
        wb.dtbs = std::unique_ptr<FDtBs, void (*)(FDtBs*)>(new FDtBs, deleteDtbs);
        // Reported once the paint that met the page is over: the report unbinds the grid.
        QObject::connect(&wb.dtbs->DBGrd, &DbGridModel::readFailed, wb.dtbs.get(),
                         [&wb](const QString& error) { gridPageFailed(wb, error); }, Qt::QueuedConnection);
    }
    return *wb.dtbs;
}

FDtBs* dtbsIfAny(Workbench& wb) { return wb.dtbs.get(); }
