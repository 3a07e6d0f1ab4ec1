// Menu guards, StrtINI and the guarded command wrapper.
#include "core/menu_guard.h"
#include "core/errors.h"
#include "core/workbench.h"

namespace {
bool runActive(const Workbench& wb) { return wb.f.PgON > 0; }

// Narrower than runIsHeld: a halt recorded under another text still counts as a running program
// for the Program and Halt guards.
bool haltedByCode(const Workbench& wb) {
    return wb.f.HLTON == u"VBCode" || wb.f.HLTON == u"DllCode";
}

void refuse(Workbench& wb, const QString& text) {
    wb.f.Lbl[2].setText(text);
    wb.f.Lbl[4].setText(text);
}
}  // namespace

bool runIsHeld(const Workbench& wb) {
    return wb.f.HLTON != u"0" || wb.f.PgON == 2 || wb.f.PgON == 3;
}

// The run tests come before the busy test, so a command refused for both reasons still shows its
// message.
bool menuGuardPasses(Workbench& wb, MenuGuard guard) {
    if (guard == MenuGuard::None)
        return true;
    if ((guard == MenuGuard::Program || guard == MenuGuard::Halt) && runActive(wb) && !haltedByCode(wb)) {
        refuse(wb, guard == MenuGuard::Program ? QStringLiteral("Program End Need")
                                               : QStringLiteral("Program End or HLT(Code)   Need"));
        return false;
    }
    if (guard == MenuGuard::Run && runActive(wb)) {
        refuse(wb, QStringLiteral("Program End Need"));
        return false;
    }
    return wb.m.BsySw == 0;
}

void StrtINI(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // Read before anything is reset, since it decides whether PgON survives.
    const bool held = runIsHeld(wb);
    // Must precede the reset of StopSw, whose value 10000 is the condition for clearing the
    // picture box.
    if (f.PgON <= 0 && m.StopSw == 10000)
        f.BxPctrF.cls();
    if (!held)
        f.PgON = 0;
    m.StopSw = 0;
    m.ErrCmmnSw = 0;
    m.EscSw = 0;
    m.BsySw = 1;
    f.Lbl[2].setColour(f.LblClr);
}

bool runMenuCommand(Workbench& wb, MenuGuard guard, const std::function<void(Workbench&)>& command,
                    const QString& procedure) {
    if (!menuGuardPasses(wb, guard))
        return false;
    // A None command neither sets nor clears BsySw, so it can run during another command without
    // releasing that command's latch.
    if (guard != MenuGuard::None)
        StrtINI(wb);
    try {
        command(wb);
    } catch (...) {
        reportCurrentException(wb, procedure);
    }
    if (guard != MenuGuard::None)
        wb.m.BsySw = 0;
    // True means the command was started; a failure that was caught and reported also returns
    // true.
    return true;
}
