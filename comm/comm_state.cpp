// The serial state of a workbench, made on first use, and its line.
#include "comm/comm_state.h"
#include "comm/send_machine.h"
#include "core/workbench.h"

CommState::CommState() = default;
// The send goes first: it lets go of the line it listens to.
CommState::~CommState() { send.reset(); }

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
