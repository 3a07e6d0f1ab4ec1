// Starting, ending and resetting a run of the built-in interpreter, and the run menu items.
// The engine start (host/) uses PgStTr1, PgStTr2 and PgEndTr as well.
#pragma once
#include <QString>

class Workbench;

// Menu item "Calculation Start   [VB] (&V)" (F11): start, or resume a halted run.
void QmxStVB(Workbench& wb);
// The common start of both menu items (F11, F12): refused while a run executes ("Program
// Execute"), a halted run is resumed, else starter starts a new run.
void startFromMenu(Workbench& wb, void (*starter)(Workbench&));
// Starts a built-in run (PgStCntrl >= 0: at that label), or continues one after a HLT.
void QmxStVBTr(Workbench& wb);
// Run-state reset and program extraction. False: the program is empty (or begins with
// ":E"); then nothing of the run state has changed.
bool PgStTr1(Workbench& wb);
void PgStTr2(Workbench& wb);
void PgStINI(Workbench& wb);
// "Program Initialize": memories, tables and working settings back to their initial state.
void PgINI(Workbench& wb);
void PgEndTr(Workbench& wb);
// Stop by the user.
void PgOfTr(Workbench& wb);
// Builds the label table LblPt from PgTxt.
void LblTr(Workbench& wb);
// The program to run: the whole program-box text up to, not including, the first ":E".
QString extractProgram(const QString& whole);

// Menu items of the run.
void PrgrmINI(Workbench& wb);
void setStartPosition(Workbench& wb, int pgStP);     // PgCrsrStOFF (0), PgCrsrStON (1)
void toggleStartPosition(Workbench& wb);             // click of LPgMssg
void setHltCursor(Workbench& wb, int hltCr);         // HltCrsrNCntrl, HltCrsrHltPt
void setEndCursor(Workbench& wb, int endCr);         // EndCrsrNCntrl, EndCrsrStPt, EndCrsrEndPt
void setResultToClipboard(Workbench& wb, int qmxRc); // QmxClpBRcN, QmxClpBRc
