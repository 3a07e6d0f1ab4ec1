// The keys of the main window: one table from a key and its exact modifiers to a command, a
// menu item, or the text of a command not built yet; the commands that belong to no menu item;
// and the chords that the window owns (app/key_dispatch_window.h feeds the window's keys here).
#pragma once
#include <Qt>
#include <vector>

class Workbench;

enum class KeyCommand {
    None,
    EscHalt,          // Esc: the stop request and the HLT by key
    StartVB,          // F11: start, or resume a halted run
    StartDll,         // F12: the same in the engine
    StopRun,          // Shift+Ctrl+Alt with any key: the run is stopped
    EmergencyStop,    // Ctrl+Alt+Space
    AllTimersOff,     // Alt+Shift+Z
    SerialSendText,   // Alt+S
    SerialStop,       // Shift+Ctrl+0: the serial receive stops
    SerialEnd,        // Shift+Ctrl+Space: the serial communication ends
    ExchangeTexts,    // Alt+X: the program box and the data text box change texts
    DataBoxToggle,    // Alt+D: the data text box shown (and focused) or hidden
    BinaryInside,     // Shift+Ctrl+B: a binary memory displayed inside the program
    BinaryOutside,    // Shift+Ctrl+O: a binary memory displayed with the outer programs
    Help,             // F1: help on the command character at the cursor
    LastToolWindow,   // F2: the tool window used last (LstFrm)
    SearchWindow,     // Shift+F2
    PrintWindow,      // Alt+F2
    DatabaseWindow,   // Ctrl+F2, Ctrl+Shift+F2
    NextSearch,       // F3
    ReplaceAtCursor,  // F4
    SearchBase,       // Alt+K: the search base position at the cursor
    SearchRearLimit,  // Alt+Y: the rear-area limit at the cursor
    SearchArea,       // Ctrl+Shift+F3: the next search area
    AltUp,            // Alt+arrows: the added picture moves, else TFX scrolls
    AltDown,
    AltLeft,
    AltRight,
    CursorMovePage,   // Alt+A
    SerialSendBinary, // Alt+B
    CursorMoveUnit,   // Alt+C: J, G, R in turn
    CursorMoveChar,   // Alt+J
    CursorMoveRow,    // Alt+L
    ModemSend,        // Alt+M: the modem command text is sent
    NextRowCompare,   // Alt+N
    CentreAdded,      // Alt+O: the added picture centred
    CipherPrompt,     // Alt+Q
    RatioPrompt,      // Alt+W: the height-width ratio prompt
    RunClockRestart,  // Alt+Z: "0[Sec]"
    EndProgram,       // Alt+F4
    AddedReShow,      // Alt+F5
    PictureInit,      // Alt+F8
    PictureMemoryClear,   // Alt+F9
    CoordinateOff,    // Alt+F10
    CoordinateXY,     // Alt+F11
    CoordinateXYZ,    // Alt+F12
    DataBoxUp,        // Ctrl+Up, Ctrl+Down: the data text box scrolls one row
    DataBoxDown,
    RoundTripResume,  // Ctrl+F12
    PointerLeft,      // Shift+Alt+arrows: the mouse pointer moves by PntrMvDfN
    PointerUp,
    PointerRight,
    PointerDown,
    PictureCut,       // Shift+Alt+C
    DrawLine,         // Shift+Alt+L
    PictureQuantity,  // Shift+Alt+M
    PointerQuantity,  // Shift+Alt+V
    Magnify,          // Shift+Alt+X
    PointerToPicture, // Shift+Alt+O: position display on, pointer on the picture box's centre
    ModemCommandMode, // Ctrl+Shift+C
    ModemDataMode,    // Ctrl+Shift+D
    MediaStop,        // Ctrl+Shift+E
    MediaSelect,      // Ctrl+Shift+F
    MediaPause,       // Ctrl+Shift+P
    MediaPlay,        // Ctrl+Shift+S
    FilePathList,     // Ctrl+Shift+L
    PresetReduced,    // Ctrl+Shift+F4 .. F9: the presets without the run guard
    PresetStandard,
    PresetMax,
    PresetPictureMax,
    PresetTextMax,
    PresetIcon,
    // Keys of the program box that the window owns as chords (each digit and page key its row).
    CursorRecord,     // Alt+digit: the cursor position into memory d of the current unit
    CursorRecall,     // Ctrl+digit: the cursor to the position in memory d
    TextPage,         // (Shift+)Alt+PageUp/PageDown/Home/End: the pages of a paged text
    CharacterJump,    // Ctrl+A: to character number CrsrTBxDTBx2
    SearchKey,        // Ctrl+B, Ctrl+E, Ctrl+K, Ctrl+O, Ctrl+R, Ctrl+F3, Shift+F3
};

// A row of the window's key table. The key runs exactly one of: the menu item `menuId` (under
// its guard; its tooltip in Lbl2 while it is not built), its own `run`, or, while neither is
// built, shows `disabledTip` in Lbl2.
struct WindowKey {
    int key;                              // Qt::Key
    Qt::KeyboardModifiers modifiers;      // exactly these of Shift, Ctrl and Alt
    KeyCommand command;
    const char* menuId = nullptr;
    void (*run)(Workbench&) = nullptr;
    const char* disabledTip = nullptr;
};

const std::vector<WindowKey>& windowKeyTable();
// Only the Shift, Ctrl and Alt bits count; each key needs exactly its modifiers, except
// Shift+Ctrl+Alt, which stops the run with any key (the three modifier keys alone too).
KeyCommand dispatchKey(int key, Qt::KeyboardModifiers modifiers);
// The menu item that does the same as the command, if there is one.
const char* keyCommandMenuId(KeyCommand command);
void runKeyCommand(Workbench& wb, KeyCommand command);
// A key of the window: a row of the key table, else the menu key of a menu item. False when
// the key is neither (it goes on to the focused control).
bool runWindowKey(Workbench& wb, int key, Qt::KeyboardModifiers modifiers);
// Whether the window's key filter runs the key itself: a row of the key table, or the menu key
// of an item not built yet (which Qt would drop silently). Other menu keys are Qt's shortcuts.
bool isWindowKey(int key, Qt::KeyboardModifiers modifiers);
// Whether the window, its menus or its text box assign the chord (built or not yet built).
// Such a chord never reaches a text box as an edit; neither does any Alt chord without Ctrl.
bool isWindowChord(int key, Qt::KeyboardModifiers modifiers);

// The commands.
void escKey(Workbench& wb);
void stopRunKey(Workbench& wb);
void emergencyStop(Workbench& wb);
void restartRunClock(Workbench& wb);   // Alt+Z
