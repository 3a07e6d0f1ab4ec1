// The menu commands of the text and binary memories, the program box and the data text box:
// each asks what it needs (a file through the dialogs, a memory number through the prompt
// box) and ends in one procedure of text/. The menu table calls these under their guards.
#pragma once

class Workbench;

// File menu.
void TxtFMOpn_Click(Workbench& wb, int n);    // "TextFile MemoryRecord" TxtM1..TxtM3
void TxtFMSv_Click(Workbench& wb, int n);     // "TextMemory  Save" TxtM0..TxtM3
void BnryFOpn_Click(Workbench& wb, int n);    // "BinaryFile MemoryRecord" BnryM0..BnryM3
void BnryFSv_Click(Workbench& wb, int n);     // "BinaryMemory  Save" BnryM0..BnryM3
// The number prompts of the display commands (Ctrl+T, the data box display, Shift+Ctrl+B and
// Shift+Ctrl+O, which also set BnryOtSw).
void MTxtShw_Click(Workbench& wb);
void MDTxtShw_Click(Workbench& wb);
void BnryMShw_Click(Workbench& wb, int outside);
// Registers the prompt modes "MTxtShw", "MDTxtShw" and "BnryMShw" on the workbench.
void registerTextPrompts(Workbench& wb);
