// The picture box BxPctrF put into the state its settings describe: colours, font and
// automatic redraw. Used at start-up and whenever a setting of the picture box changes.
#pragma once
#include <QFont>
#include <QString>

class Workbench;

// A font from a name, a size in points (0: keep the default) and a style code.
QFont boxFont(const QString& name, double size, int style);
// Applies the current picture-box settings to BxPctrF (the picture itself is kept).
void applyPictureBox(Workbench& wb);
