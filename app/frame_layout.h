// The layout steps of FrmSz on a workbench: the window measured through its service, the
// label metrics kept, the window sized for a normal preset, every control placed, the tool
// windows, the input prompt and coordinate boxes, the picture scale; and the window's state
// and resize events.
#pragma once
#include "ui/window_geometry.h"

class Workbench;

// Makes FrmSz lay the window out (sets Workbench::layOutFrame).
void installFrameLayout(Workbench& wb);
// The layout of a preset (0, 2..5) whose window state is in place. In place: the window keeps
// its size and only the controls move (a resize by the user or a tiling manager).
void layOutFrame(Workbench& wb, int preset, bool inPlace);
// The label metrics of start-up, from the window's screen (they stand until its width changes).
void applyStartUpLabelMetrics(Workbench& wb);
// The window-state event: minimised hides the search and print windows; normal and
// maximised apply the preset to return to, keeping the state. Failures: "OnEr", "FMain_Resize".
void frameStateChanged(Workbench& wb, WindowState state);
// A resize that is not a state change: the controls are laid out in place, the window keeps its size.
void frameResized(Workbench& wb);
