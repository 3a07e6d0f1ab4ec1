// The position display of the picture box (graph coordinates of the mouse in the status
// labels) and the coordinate input boxes TXYZ1..TXYZ3 that set the axis units by hand.
#pragma once
#include <QString>

class Workbench;

// Graph coordinates restored (two-dimensional unless a frame set three), print position at
// the top of the scale.
void GrfPtON(Workbench& wb);
// Back to print coordinates; coordinate boxes hidden; Lbl2 and Lbl3 cleared.
void GrfPtOFF(Workbench& wb);
// Coordinate input on with two (x, y) or three (x, y, z) boxes, and off.
void GrfXYSet(Workbench& wb);
void GrfXYZSet(Workbench& wb);
void GrfPtTxtOFF(Workbench& wb);
// A coordinate box's text changed (the window calls this; index 1..3).
void coordinateBoxEdited(Workbench& wb, int index, const QString& text);

// value rounded to digits significant digits, halves away from zero; 0 stays 0. False
// (error "15digit" reported) for 16 digits or more.
bool PctrN45(Workbench& wb, double value, int digits, double& rounded);

// Mouse over the picture box at the user point (x, y) (y grows downward).
enum class ClickKey { None, Shift, Ctrl };
// Move: shows the position in Lbl3 while graph coordinates are in effect. True when the
// position display is on (the window shows the crosshair pointer).
bool pictureMouseMove(Workbench& wb, double x, double y);
// Left click with the key held.
void pictureMouseClick(Workbench& wb, double x, double y, ClickKey key);
// Display mode 1 (moving), 2 (clicked), 3 (clicked on the added picture) of a position.
void showPosition(Workbench& wb, double x, double y, int mode);
