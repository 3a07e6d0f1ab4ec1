// Installs the pictures into a workbench: the hooks other subsystems call (the display of a
// picture memory, the J file words, the picture box clear of PictureBox Initialize), the
// control words "PMC" and "AC", the prompt modes, and the clicks of Lbl3 and Lbl4.
#pragma once
#include <QString>

class Workbench;

void installPictures(Workbench& wb);

// A picture named on the command line: opened as the added picture and centred again at
// the first maximise of the window (centreCommandLinePicture). True when shown.
bool openCommandLinePicture(Workbench& wb, const QString& path);
