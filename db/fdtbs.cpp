// The workbench's database window state.
#include "db/fdtbs.h"
#include "core/workbench.h"

namespace {
void deleteDtbs(FDtBs* d) { delete d; }
}

FDtBs& dtbsOf(Workbench& wb) {
    if (!wb.dtbs)
        wb.dtbs = std::unique_ptr<FDtBs, void (*)(FDtBs*)>(new FDtBs, deleteDtbs);
    return *wb.dtbs;
}

FDtBs* dtbsIfAny(Workbench& wb) { return wb.dtbs.get(); }
