// Left clicks on the status labels Lbl1 and Lbl2: the modifiers held choose what the click
// does (prompts, the changed mark, a message box, the caption cycles).
#pragma once
#include <Qt>

class Workbench;

// Lbl1, modifiers tested in this order: Shift+Ctrl the window-size allowance, Ctrl clears the
// changed mark, Alt a message box with the caption, Shift the cursor-position record prompt;
// none alternates between the cursor display and L1Cptn.
void Lbl1Click(Workbench& wb, Qt::KeyboardModifiers modifiers);
// Lbl2: Alt a message box with the caption; otherwise the serial state, the program box's
// file and font, and L2Cptn in turn.
void Lbl2Click(Workbench& wb, Qt::KeyboardModifiers modifiers);

// The prompt mode "CrsrPtRc": records the cursor position in memory 0..9 of the unit CrsMv.
void registerCursorRecordPrompt(Workbench& wb);

// Connects the clicks of the Lbl1 and Lbl2 views to the above; later calls do nothing.
void installLabelClicks(Workbench& wb);
