// The Graph menu's commands that draw or change settings: the two demonstration graphs,
// the picture background and axis colours, and the line widths of axes and graphs.
#pragma once

class Workbench;

void Grf1Shw(Workbench& wb);            // Sinx
void Grf2Shw(Workbench& wb);            // Cosx
void PctrBkColor_Click(Workbench& wb);  // background colour, then axis colour
void GrfDrawLine(Workbench& wb);        // axis and graph line widths
// The start of every graph menu command: false (and "Program End Need" shown) while a run
// is active and not halted, false while another command is busy.
bool graphMenuStart(Workbench& wb);
