// The database window's hooks in the workbench and the settings apply registry.
#include "db/db_install.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"

namespace {
// After a settings load: a bad DBSet is reported and the defaults stay in effect.
void applyDatabaseSettings(Workbench& wb) {
    if (!DBSetTr(wb, wb.settings.cur.DBSet, true))
        DBSetTr(wb, SettingValues{}.DBSet, false);
}

void applyAtOnce(Workbench& wb) { DBSetTr(wb, wb.settings.cur.DBSet, false); }

void minimiseWindow(Workbench& wb) {
    FDtBs* d = dtbsIfAny(wb);
    if (d && wb.f.FDtBsEnbl == 1)
        emit d->minimiseRequested();
}
}  // namespace

void installDatabase(Workbench& wb) {
    registerApplyStep(ApplySlot::Database, applyDatabaseSettings);
    wb.applyDBSet = applyAtOnce;
    wb.minimiseDatabaseWindow = minimiseWindow;
}

void shutDownDatabase(Workbench& wb) {
    if (dtbsIfAny(wb))
        FDtBsUnload(wb);
}
