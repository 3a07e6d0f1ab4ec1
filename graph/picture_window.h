// The window side of the pictures: the added picture box BxPctrV as a child view raised over
// the main picture box, following its placement, and the mouse on both boxes.
#pragma once

class Workbench;
class PictureView;
class QWidget;

// Lays the added picture's view over the main picture view and connects the right clicks
// of the main box. Returns the added view (owned by mainView).
QWidget* attachPictureWindow(Workbench& wb, PictureView* mainView);
