// The keys of the main window that control runs and timers: a plain table from a key and
// its modifiers to a command, the commands themselves, and the event filter that feeds
// the window's keys to them (the window sees every key first and never swallows one).
#pragma once
#include <QObject>
#include <Qt>

class Workbench;

enum class KeyCommand {
    None,
    EscHalt,         // Esc: the stop request and the HLT by key
    StartVB,         // F11: start, or resume a halted run
    StartDll,        // F12: the same in the engine
    StopRun,         // Shift+Ctrl+Alt with any key: the run is stopped
    EmergencyStop,   // Ctrl+Alt+Space
    AllTimersOff,    // Alt+Shift+Z
    SerialSendText,  // Alt+S
    SerialStop,      // Shift+Ctrl+0: the serial receive stops
    SerialEnd,       // Shift+Ctrl+Space: the serial communication ends
    MemoryToTextBox, // Ctrl+T: a text memory shown in the program box
    ExchangeTexts,   // Alt+X: the program box and the data text box change texts
    DataBoxToggle,   // Alt+D: the data text box shown (and focused) or hidden
    BinaryInside,    // Shift+Ctrl+B: a binary memory displayed inside the program
    BinaryOutside,   // Shift+Ctrl+O: a binary memory displayed with the outer programs
};

// Only the Shift, Ctrl and Alt bits count; each key needs exactly its modifiers, except
// Shift+Ctrl+Alt, which stops the run with any key (the three modifier keys alone too).
KeyCommand dispatchKey(int key, Qt::KeyboardModifiers modifiers);
// The menu item that does the same as the command (every stop key has one).
const char* keyCommandMenuId(KeyCommand command);
void runKeyCommand(Workbench& wb, KeyCommand command);

// The commands.
void escKey(Workbench& wb);
void stopRunKey(Workbench& wb);
void emergencyStop(Workbench& wb);

// Feeds the key presses meant for the window (or any widget inside it) to the dispatcher;
// installed on the application, so that it sees them before the focused control.
class KeyDispatchFilter : public QObject {
    Q_OBJECT
public:
    KeyDispatchFilter(Workbench& wb, QObject* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow(QObject* o) const;
    Workbench& wb_;
    QObject* window_;
};
