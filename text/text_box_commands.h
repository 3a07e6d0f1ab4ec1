// Commands on the program box and the data text box as a pair: clearing the program box,
// the whole text to and from the clipboard, exchanging the two texts, showing or hiding the
// data text box.
#pragma once

class Workbench;

// TxtBxClr: the program box, its pages, file name and cursor labels emptied; refused with
// "Program End Need" while a program runs.
void TxtBxClr(Workbench& wb);
// The whole program text to the clipboard ("TxBx   Clipboard Copy").
void TxtBxClpbCpy(Workbench& wb);
// The clipboard text into the program box as "Clpbrd.TXT", the page shown kept where possible.
void ClpbTxtBxCpy(Workbench& wb);
// Alt+X: the texts of TFX and BxTxD change places, with their file names and formats.
void TxtChng(Workbench& wb);
// Alt+D: the data text box shown and focused, or hidden with the focus back in TFX.
void DtTxBxShow(Workbench& wb, bool show);
