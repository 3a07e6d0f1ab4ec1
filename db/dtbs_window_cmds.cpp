// Opening the database window from the main window and unloading it.
#include "core/menu_guard.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"

namespace {
// Opens, hides and shows again the database window by setting switches in the main state and
// sending signals. FDtBsOpen runs this function through the menu guard, and the settings must
// parse before a switch is changed. FDtBsUnload closes the connection but keeps the FDtBs object.
void openWindow(Workbench& wb) {
    FMain& f = wb.f;
    FDtBs& d = dtbsOf(wb);
    if (!DBSetTr(wb, wb.settings.cur.DBSet))
        return;
    f.FDtBsEnbl = 1;
    f.FDtBsVsbl = 1;
    f.LstFrm = QStringLiteral("FDtBs");
    d.Visible = true;
    // Sets the grid mode before the file is opened.
    gridView(wb);
    DtFlOpnTr(wb);
    emit d.focusRequested(1);
}
}  // namespace

void FDtBsOpen(Workbench& wb) {
    // An enabled window is not opened twice; only the key hint is shown.
    if (wb.f.FDtBsEnbl == 1) {
        wb.f.Lbl[2].setText(QStringLiteral("F2  or  Ctrl + F2"));
        return;
    }
    runMenuCommand(wb, MenuGuard::Program, openWindow, QStringLiteral("FDtBsOpen"));
}

void FDtBsUnload(Workbench& wb) {
    FMain& f = wb.f;
    // Does not create the window state just to unload it.
    FDtBs* dp = dtbsIfAny(wb);
    // Timer5 keeps running: it shows the main window again after a "V0".
    if (wb.timers[6])
        wb.timers[6]->stop();
    f.FDtBsEnbl = 0;
    f.FDtBsVsbl = 0;
    if (f.LstFrm == u"FDtBs")
        f.LstFrm.clear();
    if (!dp)
        return;
    FDtBs& d = *dp;
    DBCnctOFF(wb);
    f.BxPctrF.cls();
    f.Lbl[2].clear();
    f.BxTxD->setVisible(false);
    d.Visible = false;
    d.ErrFlg = 0;
    emit d.hideRequested();
}

void FDtBsReShow(Workbench& wb) {
    // Set even when the checks below end the call.
    wb.f.LstFrm = QStringLiteral("FDtBs");
    if (wb.f.FDtBsEnbl != 1 || !menuGuardPasses(wb, MenuGuard::Program))
        return;
    FDtBs& d = dtbsOf(wb);
    wb.f.FDtBsVsbl = 1;
    d.Visible = true;
    emit d.viewChanged();
    // The focus goes to the grid if it is shown, otherwise to the table combo.
    emit d.focusRequested(d.GrdVsbl ? 4 : 1);
}
