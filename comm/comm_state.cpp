// The serial state of a workbench, made on first use, and its line.
#include "comm/comm_state.h"
#include "core/workbench.h"

CommState& commState(Workbench& wb) {
    if (!wb.comm)
        wb.comm = std::unique_ptr<CommState, void (*)(CommState*)>(new CommState, [](CommState* c) {
            if (c->line)
                c->line->close();
            delete c;
        });
    return *wb.comm;
}

SerialLine& serialLine(Workbench& wb) {
    CommState& c = commState(wb);
    if (!c.line)
        c.line = c.factory ? c.factory() : makeQtSerialLine();
    return *c.line;
}
