// "Edit ( Text Editor )": the program box's file, or its whole text written to EdtrTemp.TXT
// in the scratch folder, opened in the outer editor EdtrP (an argument vector, no shell).
#pragma once

class Workbench;

// "None EditorPath" while EdtrP is empty; its window digit 1 starts the editor minimised,
// 2 to 4 maximised, any other normal. With unsaved edits of a file, Save / Discard / Cancel
// first. An editor that cannot start is failure 53 under EDIT_Click.
void EDIT_Click(Workbench& wb);
