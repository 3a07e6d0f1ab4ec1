// Activation of the main window by LstFrm.
#include "app/activation.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include <exception>

namespace {
// Acts on LstFrm alone; any other value leaves the window as it is. The waiting file is tested
// first, so it opens even when FDtBsEnbl is not 1.
void activate(Workbench& wb) {
    FMain& f = wb.f;
    if (f.LstFrm == u"FDtBs" && isDatabaseType(f.DBFTyp)) {
        // The database window takes the file as "DataBase (&D)" would take it from its dialog.
        f.DBFTyp = -10;
        // DBFTyp is already back at -10 here, so a failure in FDtBsOpen does not make the next
        // activation open the same file again.
        dtbsOf(wb).CmdLineFile = f.dirs.DBFPth;
        FDtBsOpen(wb);
        return;
    }
    if (f.LstFrm == u"FDtBs") {
        if (f.FDtBsEnbl != 1)
            return;
        FDtBs* d = dtbsIfAny(wb);
        // dtbsIfAny may give null; the key is still named in Lbl2 then.
        if (d && f.FDtBsVsbl == 1 && !d->Visible) {
            d->Visible = true;
            emit d->viewChanged();
        }
        f.Lbl[2].setText(QStringLiteral("DataBase Window  -->  F2  or  Ctrl + F2"));
    } else if (f.LstFrm == u"FSrch") {
        if (f.FSrchEnbl == 1)
            f.Lbl[2].setText(QStringLiteral("Search Window  -->  F2  or  Shift + F2"));
    } else if (f.LstFrm == u"FPrnt") {
        if (f.FPrntEnbl == 1)
            f.Lbl[2].setText(QStringLiteral("Print Window  -->  F2  or  Alt + F2"));
    }
}
}  // namespace

void FMainActivate(Workbench& wb) {
    try {
        activate(wb);
    } catch (const std::exception& e) {
        dbFailure(wb, QStringLiteral("FMain_Activate"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        dbFailure(wb, QStringLiteral("FMain_Activate"), QStringLiteral("Unknown failure"));
    }
}
