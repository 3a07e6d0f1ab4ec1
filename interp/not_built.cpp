// Command families whose subsystem is not built yet: the character ends the run as a
// character without a command would. Each family moves to its own file when it is built.
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/fxpg.h"

void Cnt1(Workbench& wb) { reportNonCode(wb); }
void CntR(Workbench& wb) { reportNonCode(wb); }
void CntL(Workbench& wb) { reportNonCode(wb); }
void CntZ(Workbench& wb) { reportNonCode(wb); }
void gPlot(Workbench& wb) { reportNonCode(wb); }
void GrphTr(Workbench& wb) { reportNonCode(wb); }
void RecordTmp(Workbench& wb) { reportNonCode(wb); }
void JShwTr(Workbench& wb) { reportNonCode(wb); }
void jRcTr(Workbench& wb) { reportNonCode(wb); }
void PrntTr(Workbench& wb) { reportNonCode(wb); }
void CntrlTr(Workbench& wb) { reportNonCode(wb); }
void UTr(Workbench& wb) { reportNonCode(wb); }
void VBTr1(Workbench& wb) { reportNonCode(wb); }
