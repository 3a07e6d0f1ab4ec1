// Installs the pictures into a workbench: the hooks other subsystems call (the display of a
// picture memory, the J file words, the picture box clear of PictureBox Initialize), the
// control words "PMC" and "AC", the prompt modes, and the clicks of Lbl3 and Lbl4.
#pragma once
#include <QString>

class Workbench;

void installPictures(Workbench& wb);

// A picture named on the command line: opened as the added picture (LoadAddPctr 1) and
// centred again at the first maximise of the window. True when shown.
bool openCommandLinePicture(Workbench& wb, const QString& path);
// The window's first maximise after that: the added picture centred over the picture box
// (AddPctrCntrMv), LoadAddPctr back to 0; nothing when no command-line picture waits.
void centreCommandLinePicture(Workbench& wb);
