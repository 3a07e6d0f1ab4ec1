// The start of every menu command: the guards (program, halt, run, busy, tested in that
// order), StrtINI, and one wrapper that runs a command under its guard and always clears
// the busy latch BsySw again, also after a reported error or a thrown failure.
#pragma once
#include <QString>
#include <functional>

class Workbench;

enum class MenuGuard {
    None,      // no test and no StrtINI: the command only switches a setting
    Busy,      // refused (silently) while another command is busy
    Run,       // refused while a program runs, halted or not: "Program End Need"
    Program,   // refused while a program runs and is not halted by its own code: "Program End Need"
    Halt,      // as Program, with "Program End or HLT(Code)   Need"
};

// Whether a run is held: halted (by its code, a key or a timer) or waiting for its timer.
// Such a run keeps its state through a menu command; F11 or F12 resumes it later.
bool runIsHeld(const Workbench& wb);

// Tests the guards of `guard` in their order; false (with its message in Lbl2 and Lbl4)
// when the command must not go on. Busy is part of every guard but None.
bool menuGuardPasses(Workbench& wb, MenuGuard guard);

// Start of a menu command: clears a shown error report (the picture box, when no run is
// held), StopSw, EscSw, the normal colour of Lbl2, and sets BsySw. A held run keeps PgON.
void StrtINI(Workbench& wb);

// Runs `command` as a menu command: guard, StrtINI, the command, BsySw cleared on every
// path. A failure thrown by the command is reported as an "OnEr" under `procedure`.
// Returns false when the guard refused the command.
bool runMenuCommand(Workbench& wb, MenuGuard guard, const std::function<void(Workbench&)>& command,
                    const QString& procedure = QStringLiteral("MenuCommand"));
