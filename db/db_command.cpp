// The guarded-command frame of the database window.
#include "db/db_command.h"
#include "core/menu_guard.h"
#include "core/work_text.h"
#include "core/workbench.h"
#include "db/connection.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include <exception>
#include <new>

// Runs one command at a time: BusyLatch is held until the cleanup is done, so a command started
// from events that dbWaitWithEvents lets in is refused. Standard exceptions are caught inside the
// lambda, which lets the cleanup below still run.
bool runDbCommand(Workbench& wb, const QString& procedure, const std::function<void(Workbench&)>& command) {
    FDtBs& d = dtbsOf(wb);
    if (d.BusyLatch || wb.m.BsySw)
        return false;
    d.BusyLatch = 1;
    const bool ran = runMenuCommand(
        wb, MenuGuard::Busy,
        [&](Workbench& w) {
            if (w.f.PgON <= 0)
                statusReset(w);
            try {
                command(w);
            } catch (const std::bad_alloc&) {
                dbFailure(w, procedure, QStringLiteral("Out of memory"));
            } catch (const std::exception& e) {
                dbFailure(w, procedure, QString::fromLocal8Bit(e.what()));
            }
        },
        procedure);
    setWorkText(wb.m, QString());
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    d.BusyLatch = 0;
    return ran;
}

void dbWaitWithEvents(Workbench& wb, DbConnection& conn) {
    conn.setWaitEvents([&wb] { wb.yield(); });
}

// Does not go through runDbCommand, since it has to work while the latch is held. DtBsCnclSw is
// set only when a request was really in flight.
bool dbCancelRequest(Workbench& wb) {
    FDtBs* d = dtbsIfAny(wb);
    if (!d || !d->DBCnnctn || !d->DBCnnctn->busy())
        return false;
    d->DBCnnctn->cancel();
    d->DtBsCnclSw = 1;
    return true;
}
