// The program timers: the interval timer Tm (Timer2), the week timer Tw (Timer3), the date
// timer Td (Timer4) and the delayed re-show (Timer5): their ticks, firing, switch-off and
// the clicks on their labels Lbl10..Lbl12. The command T that arms them is TimerTr.
#pragma once
#include <QString>
#include <QStringList>

class Workbench;

// Connects the tick handlers of Timer2..Timer5 and the clicks of Lbl10..Lbl12; later calls
// do nothing.
void installTimerTicks(Workbench& wb);

void Timer2Tick(Workbench& wb);
void Timer3Tick(Workbench& wb);
void Timer4Tick(Workbench& wb);
void Timer5Tick(Workbench& wb);

// Performs the action of a firing timer ("*", "%G" and a label, "%" and a control word).
void TmrTr(Workbench& wb, const QString& action);

void Tmr2OFF(Workbench& wb);
void Tmr3OFF(Workbench& wb);
void Tmr4OFF(Workbench& wb);
// Alt+Shift+Z: every timer off, the window shown, "All Timer OFF".
void allTimersOff(Workbench& wb);

// A left click on Lbl10, Lbl11 or Lbl12 (label 10..12), with or without Ctrl.
void timerLabelClick(Workbench& wb, int label, bool ctrl);

// Whether an interval-timer action is armed: Tmr2Sw is set and Tm runs or is paused by an
// Esc HLT (a switch left over from a run that ended by an error does not count).
bool intervalActionArmed(const Workbench& wb);

// Starts Timer2 as Tm (also used to release a HLT from other subsystems).
void startTimer2(Workbench& wb);
// Timer5: shows the main window again when the clock reaches deadlineMs (control word "V0").
void startReShowTimer(Workbench& wb, double deadlineMs);

// A run without a window, after its start: resumes every HLT that no interval timer will
// release, waits in the event loop while the interval timer is armed, and serves what it
// starts. Returns a line for each week or date timer still armed at the end.
QStringList serveHaltsAndTimers(Workbench& wb);
