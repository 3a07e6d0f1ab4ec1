// HLT: entering a halt (by the program's "," or a key) and releasing it to continue the run.
#pragma once

class Workbench;

void HltTr(Workbench& wb);
void HltOfTr(Workbench& wb);

// Refusals of menu commands that may not run during a run: "Program End Need", and
// "Program End or HLT(Code)   Need" (allowed while the run is halted by the program), in
// Lbl2 and Lbl4.
void PgOfShw0(Workbench& wb);
void PgHltShw0(Workbench& wb);
