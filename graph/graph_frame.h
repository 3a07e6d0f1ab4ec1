// The coordinate systems of the picture box BxPctrF: print coordinates for text, graph
// coordinates (origin at the centre, y up) for plotting, the two- and three-dimensional
// frames with their axes, and the 3-D view projection.
#pragma once
#include <QPointF>

class Workbench;

// Graph coordinates from the axis units (and the coordinate input boxes when shown).
void XYEx(Workbench& wb);
// Print coordinates 0..4000 x 0..2000; print position and current point to 0. With keep 0
// the coordinate state goes back to print coordinates as well.
void PctrSclPrntMd(Workbench& wb, int keep);
// Two- and three-dimensional frames; axes 1 draws the axes, ticks and unit labels.
void GEx(Workbench& wb, int axes);
void GExZ(Workbench& wb, int axes);
// The screen point (x, -up) of a 3-D point under the view rotation of the last 3-D frame,
// computed in 32-bit reals as the plot of the engine does.
QPointF projectPoint(const Workbench& wb, double x, double y, double z);
// A colour cell (GrfPt[0], GrfPt[10]) as 0xBBGGRR; what is not a colour counts as black.
int colourOf(double cell);
// Prints text with its top-left corner at the user point (x, y) of the picture box.
void printAt(Workbench& wb, double x, double y, const QString& text);
