// The window side of graph plotting: the coordinate input boxes TXYZ1..TXYZ3 as line edits
// mirroring their models, and the mouse on the picture box (position display, marks).
#pragma once
#include <QWidget>

class Workbench;
class PictureView;

// Builds the row of the three coordinate boxes and connects the picture view's mouse to the
// position display. The returned widget belongs to the caller's layout.
QWidget* attachGraphWindow(Workbench& wb, PictureView* picture, QWidget* parent = nullptr);
