// The keys of the search: those of the tool window FSrch (in its boxes or elsewhere in
// it) and the search keys of the main window and its program box, as plain functions.
#pragma once
#include <Qt>

class Workbench;

// Where a key of the tool window arrived.
enum class SearchKeyPlace { FindBox, ReplaceBox, Other };

// FSrch_KeyDown: carries out a key of the tool window; true when the key is the window's
// (it then never reaches the box as typing). Enter on a dropped-down list never comes here:
// the list takes it and only closes. A failure is reported under "FSrch_KeyDown".
bool FSrchKeyDown(Workbench& wb, int key, Qt::KeyboardModifiers modifiers, SearchKeyPlace place);

// The search keys of the program box TFX: Ctrl+K, Ctrl+E, Ctrl+B (the cursor to the base,
// the limit, the hit before the last), Ctrl+O (again from the area start), Ctrl+R (replace
// mode), Ctrl+F3 (next area), Shift+F3 (case). True when the key is one of them. (F3, F4,
// Shift+F2, Alt+K, Alt+Y and Ctrl+Shift+F3 are rows of the main window's key table.)
bool searchTextBoxKey(Workbench& wb, int key, Qt::KeyboardModifiers modifiers);

// The emergency stop of the tool window (Ctrl+Alt+End): the run stopped, BsySw cleared, and
// the stop reported as "TOVEX.EXE  ProcessStop" under "FSrch_KeyDown".
void FSrchEmergencyStop(Workbench& wb);
