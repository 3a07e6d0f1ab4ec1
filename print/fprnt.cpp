// The print window's state, made on first use.
#include "print/fprnt.h"
#include "core/workbench.h"

namespace {
void deletePrnt(FPrnt* p) { delete p; }
}  // namespace

FPrnt& prntOf(Workbench& wb) {
    if (!wb.prnt)
        wb.prnt = std::unique_ptr<FPrnt, void (*)(FPrnt*)>(new FPrnt, deletePrnt);
    return *wb.prnt;
}

FPrnt* prntIfAny(Workbench& wb) { return wb.prnt.get(); }
