// FrmSz: the one entry for the window size presets (0 Standard, 1 Icon, 2 Max, 3 PictureBox
// Max, 4 TextBox Max, 5 Reduced). It records the preset in WndSt and asks the window service
// to lay the window out; the layout itself belongs to the window.
#pragma once

class Workbench;

// keepState: the window keeps its minimised or maximised state (a redraw of the same preset).
void FrmSz(Workbench& wb, int preset, bool keepState = false);
