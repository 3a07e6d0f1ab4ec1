// The Graph menu's commands that draw or change settings: the two demonstration graphs,
// the picture background and axis colours, and the line widths of axes and graphs. Each runs
// under the program guard of the menu commands (core/menu_guard.h).
#pragma once

class Workbench;

void Grf1Shw(Workbench& wb);            // Sinx
void Grf2Shw(Workbench& wb);            // Cosx
void PctrBkColor_Click(Workbench& wb);  // background colour, then axis colour
void GrfDrawLine(Workbench& wb);        // axis and graph line widths
