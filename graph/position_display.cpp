// Position display and coordinate input of the picture box.
#include "graph/position_display.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "interp/errors.h"
#include <cmath>

namespace {
// The axis threshold k of the window state; 0 for states that keep the previous one.
int thresholdDivisor(int wndSt) {
    // A larger divisor gives a narrower zone that snaps to 0: with GrfH = 1000, state 0 gives 5
    // and state 2 gives 2.
    switch (wndSt) {
    case 0: return 200;
    case 2: case 4: return 500;
    case 3: return 120;
    case 5: return 150;
    default: return 0;
    }
}

// shown is 0, 2 or 3: boxes 1 and 2 appear for 2 and 3, box 3 for 3 alone, and 0 hides them and
// ends coordinate input.
void setBoxes(Workbench& wb, int shown) {
    FMain& f = wb.f;
    static const char* tips[4] = {"", " X軸 ", " Y軸 ", " Z軸 "};
    for (int i = 1; i <= 3; ++i) {
        f.TXYZ[i].setToolTip(QString::fromUtf8(tips[i]));
        f.TXYZ[i].setVisible(shown >= 2 && (i < 3 || shown == 3));
    }
    f.GrfPSwTxt = int16_t(shown);
    f.CoordInputOn = shown != 0 ? 1 : 0;
}

void coordinateInput(Workbench& wb, int dims) {
    FMain& f = wb.f;
    setBoxes(wb, dims);
    f.GrfPtSw = int16_t(dims);
    XYEx(wb);
    // The next key goes into the first box, shown already or just now, with its text selected.
    emit f.TXYZ[1].focusRequested();
}
}  // namespace

void GrfPtON(Workbench& wb) {
    FMain& f = wb.f;
    // A 3 left by a three-dimensional frame is kept; other values become 2.
    if (f.GrfPtSw != 2 && f.GrfPtSw != 3)
        f.GrfPtSw = 2;
    XYEx(wb);
    f.PrntPt = 0;
    f.BxPctrF.setCurrentX(0);
    f.BxPctrF.setCurrentY(f.BxPctrF.scaleTop());
}

void GrfPtOFF(Workbench& wb) {
    FMain& f = wb.f;
    setBoxes(wb, 0);
    f.Lbl[2].clear();
    f.Lbl[3].clear();
    PctrSclPrntMd(wb, 0);
    if (f.TFX->isVisible())
        f.TFX->setFocus();
}

void GrfXYSet(Workbench& wb) { coordinateInput(wb, 2); }
void GrfXYZSet(Workbench& wb) { coordinateInput(wb, 3); }
// Hides the boxes but leaves GrfPtSw and the labels alone, so the position display goes on, unlike
// after GrfPtOFF.
void GrfPtTxtOFF(Workbench& wb) { setBoxes(wb, 0); }

void coordinateBoxEdited(Workbench& wb, int index, const QString& text) {
    if (index < 1 || index > 3)
        return;
    wb.f.TXYZ[index].setText(text);
    XYEx(wb);
}

bool PctrN45(Workbench& wb, double value, int digits, double& rounded) {
    // rounded is not written on this path, so callers must test the result before using it.
    if (digits >= 16) {
        reportError(wb, QStringLiteral("PctrN45"), QStringLiteral("15digit"));
        return false;
    }
    // The logarithm of 0 is minus infinity and cannot become an int exponent; infinities and NaN
    // pass through unchanged for the same reason.
    if (value == 0 || !std::isfinite(value)) {
        rounded = value;
        return true;
    }
    digits = std::max(1, digits);
    // For 1234.56 and 3 digits, e is 3 and scale is 0.1, so 123.456 rounds to 123 and the result
    // is 1230.
    const int e = int(std::floor(std::log10(std::abs(value))));
    const double scale = std::pow(10.0, digits - 1 - e);
    const double r = std::round(value * scale) / scale;   // std::round: halves away from zero
    // For a tiny value the scale can overflow to infinity and r becomes NaN; the unrounded value
    // is kept then.
    rounded = std::isfinite(r) ? r : value;
    return true;
}

void showPosition(Workbench& wb, double x, double y, int mode) {
    FMain& f = wb.f;
    // While PgON is set, a move (mode 1) shows raw values; clicks are rounded and snapped in any
    // case.
    if (f.PgON == 0 || mode >= 2) {
        double rx = 0, ry = 0;
        if (!PctrN45(wb, x, f.PctrLX, rx) || !PctrN45(wb, y, f.PctrLX, ry))
            return;
        const int k = thresholdDivisor(wb.settings.cur.WndSt);
        // States without a divisor keep the last PctrDE; a negative one means that none has been
        // set yet.
        if (k != 0)
            f.PctrDE = f.GrfH / k;
        else if (f.PctrDE < 0)
            f.PctrDE = f.GrfH / 200;   // the first use in a state without its own threshold
        // Points close to an axis read as exactly 0, with a wider zone for x. With PctrDE = 5, y =
        // -5 becomes 0 and so does x = 12, but x = 12.5 stays.
        if (std::abs(ry) <= f.PctrDE)
            ry = 0;
        if (std::abs(rx) < 2.5 * f.PctrDE)
            rx = 0;
        x = rx;
        y = ry;
    }
    // Kept after rounding and snapping, because a Ctrl click later prints these two values beside
    // its mark.
    f.PctrDX = x;
    f.PctrDY = y;
    const QString xy = numText(x);
    // y grows downward, so its sign is turned for display; the test for 0 avoids a negative zero.
    const QString up = numText(y == 0 ? 0 : -y);
    if (mode == 1) {
        f.Lbl[3].setText(xy + QStringLiteral("   ") + up);
        return;
    }
    if (mode == 3)
        f.Lbl[2].clear();
    XYEx(wb);   // the unit text
    f.Lbl[2].setText(f.Lbl[2].text() + QStringLiteral("    Pointer Movement Quantity = ") + intText(f.PntrMvDfN));
    f.Lbl[4].setText(xy + QStringLiteral("  ") + up + QStringLiteral("    Picture Dffrnc = ") + numText(f.PctrMvDfPs) +
                     QStringLiteral("  倍率 = ") + numText(f.PctrTrDX));
}

bool pictureMouseMove(Workbench& wb, double x, double y) {
    FMain& f = wb.f;
    if (f.GrfPtSw != 2 && f.GrfPtSw != 3)
        return false;
    f.PctrLX = wb.settings.cur.XYPtM;
    XYEx(wb);
    showPosition(wb, x, y, 1);
    return true;
}

void pictureMouseClick(Workbench& wb, double x, double y, ClickKey key) {
    FMain& f = wb.f;
    // Shift is served before the GrfPtSw test, since it must also work while the display is off.
    if (key == ClickKey::Shift) {
        if (f.GrfPtSw != 0)
            GrfPtOFF(wb);
        else
            GrfPtON(wb);
        return;
    }
    if (f.GrfPtSw == 0)
        return;
    if (key == ClickKey::None) {
        f.PctrLX = wb.settings.cur.XYPtC;
        showPosition(wb, x, y, 2);
        return;
    }
    // Ctrl: mark the point with its coordinates.
    PictureCanvas& pic = f.BxPctrF;
    const int wndSt = wb.settings.cur.WndSt;
    const int mark = wb.settings.cur.PLClr & 0xFFFFFF;
    pic.setForeColor(mark);
    // The number comes from the last showPosition call, not from x, which only places the text;
    // this branch does not compute it anew.
    printAt(wb, x, y, numText(f.PctrDX));
    double r = pic.scaleWidth() / 500;
    if (wndSt == 0)
        r *= 2;
    constexpr int kSegments = 36;
    // The circle is 36 chords of 10 degrees each; the last ends at 2π and closes it.
    for (int i = 0; i < kSegments; ++i) {
        const double a0 = 2 * M_PI * i / kSegments, a1 = 2 * M_PI * (i + 1) / kSegments;
        pic.line(x + r * std::cos(a0), y + r * std::sin(a0), x + r * std::cos(a1), y + r * std::sin(a1), mark);
    }
    // The y value goes below the point, at a distance fitted to the window state. For a scale
    // height of 600 it is 30, but 15 in state 2, 60 in states 3 and 5, and 10 in state 4.
    double dy = pic.scaleHeight() / 20;
    if (wndSt == 2) dy /= 2;
    else if (wndSt == 3 || wndSt == 5) dy *= 2;
    else if (wndSt == 4) dy /= 3;
    printAt(wb, x, y + dy, numText(f.PctrDY == 0 ? 0 : -f.PctrDY));
}
