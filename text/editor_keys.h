// The keys that only the program box TFX has (Insert, overwrite mode), asked by the window's
// key filter before the box edits; the refresh rule of the cursor display; Alt+click.
#pragma once
#include <Qt>

class Workbench;

enum class EditorKey {
    None,
    Overwrite,        // Insert
};

struct EditorKeyHit {
    EditorKey command = EditorKey::None;
};

// Only the Shift, Ctrl and Alt bits count. The program box's chords that the window owns
// (Alt/Ctrl+digit, the Alt page keys, Ctrl+A, Alt+C) are rows of the window's key table
// (app/key_dispatch.h) and run the moves of text/cursor_moves.h.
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
