// The frame of the database window's guarded commands: nothing while another command of the
// window or of the workbench is busy; StrtINI and the status line reset at the start; the busy
// latch and the shared work text cleared at the end, also after a thrown failure.
#pragma once
#include <QString>
#include <functional>

class DbConnection;
class Workbench;

// False when the command was refused because another one is busy. A failure thrown by
// `command` is reported as an "OnEr" under `procedure`.
bool runDbCommand(Workbench& wb, const QString& procedure, const std::function<void(Workbench&)>& command);

// Lets the window's events run while a request of `conn` waits on its database thread. The
// frame above (or the window's own busy latch) keeps a second command from starting then.
void dbWaitWithEvents(Workbench& wb, DbConnection& conn);
// Esc or the Cancel button: asks the open connection's request in flight to stop and sets the
// window's stop switch. False when no request runs (the key then does its usual work).
bool dbCancelRequest(Workbench& wb);
