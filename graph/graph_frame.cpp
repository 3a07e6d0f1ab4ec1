// Graph coordinates, frames and projection of the picture box BxPctrF.
#include "graph/graph_frame.h"
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979;

// The magnitude of the number typed in a coordinate box; an empty box gives 0.
double boxUnit(const LabelModel& box) {
    const double v = std::abs(leadingNumber(box.text()));
    // An infinite or NaN entry becomes 0, which makes the product tests in XYEx fall back to units
    // of 1.
    return std::isfinite(v) ? v : 0;
}

// Graph coordinates centred on 0 with the frame's size, corrected for the box's aspect.
void setGraphScale(Workbench& wb) {
    FMain& f = wb.f;
    PictureCanvas& pic = f.BxPctrF;
    // A collapsed box counts as one pixel high, so the aspect stays finite.
    const double aspect = double(pic.widthPx()) / double(std::max(1, pic.heightPx()));
    const double scrGX = wb.settings.cur.ScrGX > 0 ? wb.settings.cur.ScrGX : 1;
    const double scrGY = wb.settings.cur.ScrGY > 0 ? wb.settings.cur.ScrGY : 1;
    // Only the width takes the aspect, so a unit is equally long both ways when the two divisors
    // match. With GrfW and GrfH 4, divisors 1 and a box of 200 x 100 pixels, the scale is 8 x 4,
    // or 25 pixels per unit. The top edge is negative, hence the negated y of the callers.
    const double width = f.GrfW * aspect / scrGX;
    const double height = f.GrfH / scrGY;
    pic.setScale(-width / 2, -height / 2, width / 2, height / 2);
}
}  // namespace

// GrfPtSw chooses the branch, so it must be set before the call. The units stay in GrfPt, where
// the frames read them again for ticks and labels.
void XYEx(Workbench& wb) {
    FMain& f = wb.f;
    auto& g = wb.m.GrfPt;
    if (f.GrfPtSw == 3) {
        if (f.GrfPSwTxt == 3) {
            g[4] = boxUnit(f.TXYZ[1]);
            g[5] = boxUnit(f.TXYZ[2]);
            g[6] = boxUnit(f.TXYZ[3]);
        }
        // Written as a negated test so that NaN fails it as well as 0. One bad unit resets all
        // three: 0.5, 0, 2 becomes 1, 1, 1.
        if (!(g[4] * g[5] * g[6] != 0) || !std::isfinite(g[4] * g[5] * g[6]))
            g[4] = g[5] = g[6] = 1;
        // With all view angles 0, projectPoint puts y across the screen and z up it, so those two
        // units set the frame size.
        f.GrfW = 4 * g[5];
        f.GrfH = 4 * g[6];
        f.Lbl[2].setText(QStringLiteral("X = ") + numText(g[4]) + QStringLiteral("   Y = ") + numText(g[5]) +
                         QStringLiteral("   Z = ") + numText(g[6]));
    } else {
        if (f.GrfPSwTxt != 0) {
            g[4] = boxUnit(f.TXYZ[1]);
            g[5] = boxUnit(f.TXYZ[2]);
        }
        if (!(g[4] * g[5] != 0) || !std::isfinite(g[4] * g[5]))
            g[4] = g[5] = 1;
        f.GrfW = 4 * g[4];
        f.GrfH = 4 * g[5];
        f.Lbl[2].setText(QStringLiteral("X = ") + numText(g[4]) + QStringLiteral("   Y = ") + numText(g[5]));
    }
    // Units that passed the test above can still overflow or underflow here, as this product has
    // other factors.
    if (!(f.GrfW * f.GrfH != 0) || !std::isfinite(f.GrfW * f.GrfH))
        f.GrfW = f.GrfH = 4;
    setGraphScale(wb);
}

int colourOf(double cell) {
    // The negated range test also sends NaN to black and keeps the int conversion within range. A
    // fraction is dropped: 255.9 gives 255.
    if (!(cell >= 0 && cell <= 16777215))
        return 0;
    return int(cell);
}

void PctrSclPrntMd(Workbench& wb, int keep) {
    FMain& f = wb.f;
    f.BxPctrF.setScale(0, 0, 4000, 2000);
    f.PrntPt = 0;
    f.BxPctrF.setCurrentX(0);
    f.BxPctrF.setCurrentY(0);
    // A nonzero keep leaves GrfPtSw at the last frame's value although the scale is now that of
    // print coordinates.
    if (keep == 0)
        f.GrfPtSw = 0;
}

void printAt(Workbench& wb, double x, double y, const QString& text) {
    PictureCanvas& pic = wb.f.BxPctrF;
    pic.setCurrentX(x);
    pic.setCurrentY(y);
    pic.print(text);
}

void GEx(Workbench& wb, int axes) {
    FMain& f = wb.f;
    PictureCanvas& pic = f.BxPctrF;
    const auto& g = wb.m.GrfPt;
    const auto& s = wb.settings.cur;
    f.GrfPtSw = 2;
    XYEx(wb);
    f.BxTxD->setVisible(false);
    // Read only after XYEx has set the scale. These limits stop the axes just short of the edge: a
    // half width of 4 gives 3.92. They stay in f, where gPlot uses them to drop points of gP
    // outside the frame.
    f.GrfExNX = float(0.98 * std::abs(pic.scaleLeft()));
    f.GrfExNY = float(0.98 * std::abs(pic.scaleTop()));
    if (axes == 1) {
        const int axis = colourOf(g[10]);
        const double nx = f.GrfExNX, ny = f.GrfExNY;
        pic.setDrawWidth(s.PXYSz);
        pic.line(nx, 0, -nx, 0, axis);
        pic.line(0, ny, 0, -ny, axis);
        const double tickX = f.GrfW / 80, tickY = f.GrfH / 60;
        // With ScrGY 1 the half height is two units, so one y tick each way is enough. The x axis
        // gets four each way because a wide box shows more units: at aspect 2 and ScrGX 1 its half
        // width is four.
        pic.line(-tickX, -g[5], tickX, -g[5], axis);
        pic.line(-tickX, g[5], tickX, g[5], axis);
        for (int k = 1; k <= 4; ++k)
            for (int sign : {1, -1})
                pic.line(sign * k * g[4], -tickY, sign * k * g[4], tickY, axis);
        pic.setDrawWidth(s.PGrSz);
        pic.setForeColor(colourOf(g[0]));
        printAt(wb, g[4], 0, printForm(g[4]));
        // Negative y is up, so this label stands at the positive y unit.
        printAt(wb, 0, -g[5], printForm(g[5]));
    }
    // Done with or without axes, so later drawing starts with the graph line width and the pen
    // colour.
    pic.setDrawWidth(s.PGrSz);
    pic.setForeColor(colourOf(g[0]));
}

QPointF projectPoint(const Workbench& wb, double x, double y, double z) {
    const FMain& f = wb.f;
    const float sx = float(f.GrfSx), cx = float(f.GrfCx), sy = float(f.GrfSy), cy = float(f.GrfCy);
    const float sz = float(f.GrfSz), cz = float(f.GrfCz);
    const float fx = float(x), fy = float(y), fz = float(z);
    // Turns about z first, then y, then x, each step using the results of the one before. With all
    // angles 0 the point (1, 2, 3) comes out as (2, -3).
    const float a1 = fx * cz - fy * sz;
    const float b1 = fy * cz + fx * sz;
    const float c1 = fz * cy - a1 * sy;
    const float screenX = b1 * cx - c1 * sx;
    const float screenUp = c1 * cx + b1 * sx;
    return {double(screenX), -double(screenUp)};
}

void GExZ(Workbench& wb, int axes) {
    FMain& f = wb.f;
    PictureCanvas& pic = f.BxPctrF;
    const auto& g = wb.m.GrfPt;
    const auto& s = wb.settings.cur;
    f.GrfPtSw = 3;
    XYEx(wb);
    f.BxTxD->setVisible(false);
    const double r = kPi / 180;
    // The angles are in degrees. Their sines and cosines are stored before the return below
    // because projectPoint needs them for later points even when no axes are drawn, and for the
    // axes themselves. Changing GrfPt[7..9] afterwards has no effect on the view until the next
    // call.
    f.GrfSx = std::sin(g[7] * r);
    f.GrfCx = std::cos(g[7] * r);
    f.GrfSy = std::sin(g[8] * r);
    f.GrfCy = std::cos(g[8] * r);
    f.GrfSz = std::sin(g[9] * r);
    f.GrfCz = std::cos(g[9] * r);
    if (axes != 1)
        return;
    const int axis = colourOf(g[10]);
    // Each row is the point one unit along its axis. The lines run from the origin to twice that,
    // with the unit's value printed at the first point and the axis letter at the second.
    const double ends[3][3] = {{g[4], 0, 0}, {0, g[5], 0}, {0, 0, g[6]}};
    const QString letters[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    pic.setDrawWidth(s.PXYSz);
    for (const auto& e : ends) {
        const QPointF p = projectPoint(wb, 2 * e[0], 2 * e[1], 2 * e[2]);
        pic.line(0, 0, p.x(), p.y(), axis);
    }
    pic.setForeColor(colourOf(g[0]));
    for (int i = 0; i < 3; ++i) {
        const QPointF one = projectPoint(wb, ends[i][0], ends[i][1], ends[i][2]);
        printAt(wb, one.x(), one.y(), printForm(g[4 + i]));
        const QPointF two = projectPoint(wb, 2 * ends[i][0], 2 * ends[i][1], 2 * ends[i][2]);
        printAt(wb, two.x(), two.y(), letters[i]);
    }
    pic.setDrawWidth(s.PGrSz);
}
