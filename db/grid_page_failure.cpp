// The report of a grid page that failed while the grid showed it: the same report as a first
// page that cannot be read ("OnEr", error 7 for a value over the read limit).
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include <QTimer>

void gridPageFailed(Workbench& wb, const QString& error) {
    FDtBs& d = dtbsOf(wb);
    // Queued from the paint: the grid may have been closed or bound again since.
    if (d.DBGrdCnctSw != 1 || d.DBGrd.recordSet() != &d.DBRcrdSet)
        return;
    if (d.DBCnnctn && d.DBCnnctn->busy()) {
        // Another request runs on the connection: the report waits until it has ended.
        QTimer::singleShot(50, &d, [&wb, error] { gridPageFailed(wb, error); });
        return;
    }
    dbFailure(wb, QStringLiteral("DtBsOpnTr"), error, 2);
}
