// The keys of the main window that control runs and timers: a plain table from a key and
// its modifiers to a command, the commands themselves, and the chords that the window and
// its menus assign (app/key_dispatch_window.h feeds the window's keys to them).
#pragma once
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
// Whether the window, its menus or its text box assign the chord (built or not yet built).
// Such a chord never reaches a text box as an edit; neither does any Alt chord without Ctrl.
bool isWindowChord(int key, Qt::KeyboardModifiers modifiers);

// The commands.
void escKey(Workbench& wb);
void stopRunKey(Workbench& wb);
void emergencyStop(Workbench& wb);
