// The "g" commands: the character after "g" selects a point plot, a coordinate transfer
// or a graph command.
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/program_text.h"

void gCmd(Workbench& wb) {
    switch (nextCh(wb.m)) {
    case u'P': case u'p': gPlot(wb); return;
    case u'X': case u'Y': case u'Z': case u'x': case u'y': case u'z': gCoord(wb); return;
    default: GrphTr(wb); return;
    }
}
