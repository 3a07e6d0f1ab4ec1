// The keys of the program box TFX: overwrite, the page keys, the stored cursor positions,
// the exchange position and the cursor-move unit. One table from a key and its modifiers
// to a command; the window's key filter asks it before the box edits.
#pragma once
#include <Qt>

class Workbench;

enum class EditorKey {
    None,
    Overwrite,        // Insert
    PagePrevEnd,      // Shift+Alt+PageUp / PageDown / Home / End: the caret at the page end
    PageNextEnd,
    PageFirstEnd,
    PageLastEnd,
    PagePrev,         // Alt+PageUp / PageDown / Home / End
    PageNext,
    PageFirst,
    PageLast,
    Record,           // Alt+digit (either row of digits)
    MoveStored,       // Ctrl+digit
    ExchangeCursor,   // Ctrl+A
    CycleUnit,        // Alt+C (a key of the whole window: the window's key table runs it)
};

struct EditorKeyHit {
    EditorKey command = EditorKey::None;
    int digit = -1;   // Record and MoveStored
};

// Only the Shift, Ctrl and Alt bits count (the keypad bit is ignored: both digit rows).
EditorKeyHit editorKey(int key, Qt::KeyboardModifiers modifiers);
void runEditorKey(Workbench& wb, const EditorKeyHit& hit);

// Insert and a click on Lbl5: overwrite mode on or off, "Ovrwrt" in Lbl5 while on.
void toggleOverwrite(Workbench& wb);
// The cursor display refreshed after a key that moves or edits (Backspace, Tab, Enter, the
// page and arrow keys, blank, printable and punctuation keys); false for other keys.
bool refreshesCursorDisplay(int key, Qt::KeyboardModifiers modifiers);

// Alt+click in TFX: a message box (title a blank) with the captions of Lbl5..Lbl9, LCrMv,
// Lbl12, Lbl11, Lbl10 and LPgMssg, two blanks apart.
void showStatusCaptions(Workbench& wb);
