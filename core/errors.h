// Error reporting, shared by every subsystem: ErrEXE composes the message from the detail, the kind
// and the position, stops the run, prints the message in the picture box and keeps it in TxtM0.
#pragma once
#include <QString>

class Workbench;

// Numbers of the run-time failures the program can meet (a classic runtime's numbering).
namespace rt {
inline constexpr int InvalidCall = 5, Overflow = 6, OutOfMemory = 7, Subscript = 9,
                     DivisionByZero = 11, TypeMismatch = 13, BadFileName = 52, FileNotFound = 53,
                     PastEndOfFile = 62, PathFileAccess = 75, PathNotFound = 76,
                     Cancelled = 32755;
}
// Our description of a run-time failure number.
QString runtimeDescription(int number);

// A run-time failure raised inside a command; the step loop (or any procedure boundary
// with a failure handler) turns it into an "OnEr" report.
struct RuntimeFailure {
    int number;
    QString description;
    QString procedure;   // empty: the boundary's own name
};
[[noreturn]] void throwFailure(int number, const QString& procedure = QString());

// The one reporting routine. Callers set ErrSX and ErrSN first.
void ErrEXE(Workbench& wb, const QString& kind);
// Builds ErrHd from the pending run-time error and clears it.
void ErrHdTr(Workbench& wb);
// The reset and display half of the report.
void ErrINI(Workbench& wb, const QString& message);

// Shorthands: set the detail and procedure, then ErrEXE.
void reportError(Workbench& wb, const QString& procedure, const QString& detail,
                 const QString& kind = QStringLiteral("ErMsg"));
// A run-time failure caught by a procedure's failure handler: kind "OnEr".
void reportFailure(Workbench& wb, const QString& procedure, int number,
                   const QString& description = QString());
// The range text appended to the detail for a kind ("" for none).
QString rangeText(const QString& kind);
// Whether a report is still on screen: printed since the picture box was last cleared (also
// after StopSw was reset without a clear, as the prompt box's Enter does).
bool errorOnScreen(const Workbench& wb);
// The start of a run: a report still on screen clears the picture box first.
void clearShownError(Workbench& wb);
// Turns the exception in flight into a failure report under procedure (use in a catch(...)).
void reportCurrentException(Workbench& wb, const QString& procedure);

// The common error display of the windows that report without stopping anything (the
// database window): the message goes to TxtM0 ("M0Er.TXT") and is printed in yellow below
// the messages already shown; no run, timer or cursor is touched. While a run is held
// (halted or waiting for its timer) StopSw stays as it is, so that the run can resume;
// ErrCmmnSw then marks the message as shown.
void ErrCmmn(Workbench& wb, const QString& message);
