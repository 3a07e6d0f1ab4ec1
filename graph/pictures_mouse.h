// The mouse on the picture boxes and on the message labels under them: right clicks that
// describe a picture, the position display over the added picture, and the click cycles and
// message boxes of Lbl3 and Lbl4.
#pragma once
#include <Qt>

class Workbench;

// Right button on BxPctrF (Ctrl: its drawing, else its picture file) or on BxPctrV (Ctrl:
// its drawing, else the source picture). The focus goes back to the program box.
void mainPictureRightClick(Workbench& wb, Qt::KeyboardModifiers modifiers);
void addedPictureRightClick(Workbench& wb, Qt::KeyboardModifiers modifiers);
// Left button on the added picture at the pixel (x, y) inside it: Shift switches the
// position display, a plain click shows the position (display mode 3).
void addedPictureLeftClick(Workbench& wb, double x, double y, Qt::KeyboardModifiers modifiers);
// The mouse moved over the added picture; true while the position display is on (the view
// shows the crosshair).
bool addedPictureMouseMove(Workbench& wb, double x, double y);

// Left clicks on Lbl3 and Lbl4: Alt shows the caption in a message box; otherwise the
// cycles of what they show.
void Lbl3Click(Workbench& wb, Qt::KeyboardModifiers modifiers);
void Lbl4Click(Workbench& wb, Qt::KeyboardModifiers modifiers);
// Connects the clicks of the Lbl3 and Lbl4 views to the above; later calls do nothing.
void installPictureLabelClicks(Workbench& wb);
