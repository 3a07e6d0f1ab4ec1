// The frame of the database window's guarded commands: nothing while another command of the
// window or of the workbench is busy; StrtINI and the status line reset at the start; the busy
// latch and the shared work text cleared at the end, also after a thrown failure.
#pragma once
#include <QString>
#include <functional>

class Workbench;

// False when the command was refused because another one is busy. A failure thrown by
// `command` is reported as an "OnEr" under `procedure`.
bool runDbCommand(Workbench& wb, const QString& procedure, const std::function<void(Workbench&)>& command);
