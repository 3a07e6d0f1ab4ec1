// The keys of the tool window FSrch, in its boxes or elsewhere in it. (The search keys of
// the main window are rows of its key table, app/key_dispatch.cpp.)
#pragma once
#include <Qt>

class Workbench;

// Where a key of the tool window arrived.
enum class SearchKeyPlace { FindBox, ReplaceBox, Other };

// FSrch_KeyDown: carries out a key of the tool window; true when the key is the window's
// (it then never reaches the box as typing). Enter on a dropped-down list never comes here:
// the list takes it and only closes. A failure is reported under "FSrch_KeyDown".
bool FSrchKeyDown(Workbench& wb, int key, Qt::KeyboardModifiers modifiers, SearchKeyPlace place);

// The emergency stop of the tool window (Ctrl+Alt+End): the run stopped, BsySw cleared, and
// the stop reported as "TOVEX.EXE  ProcessStop" under "FSrch_KeyDown".
void FSrchEmergencyStop(Workbench& wb);
