// Geometry of the added picture: state changes, factor checks and rebuild rectangles.
#include "graph/pictures_geometry.h"
#include "core/number_text.h"
#include <cmath>

using namespace AddedPicture;

// Works out the next state of the added picture, checks factors and move quantities, sizes a
// rebuild and words its status text. The state records whether the cut or the magnification came
// first, because the order changes the result; rebuildGeometry picks its formula by it. Nothing is
// kept between calls, so the caller must pass a state, cut and factor that belong together.
int stateAfterCut(int state) {
    if (state == Shown || state == Cut)
        return Cut;
    if (state == Magnified || state == MagnifiedThenCut)
        return MagnifiedThenCut;
    return state;
}

int stateAfterMagnify(int state) {
    if (state == Shown || state == Magnified)
        return Magnified;
    if (state == Cut || state == CutThenMagnified)
        return CutThenMagnified;
    return state;
}

// Both ends are included in these three ranges, and a NaN fails them because its comparisons are
// false.
bool magnifyFactorValid(double k) { return k >= 0.01 && k <= 10; }
bool pictureMoveValid(double d) { return d >= 1 && d <= 100; }
bool pointerMoveValid(double d) { return d >= 1 && d <= 200; }

PictureRebuild rebuildGeometry(int state, double w, double h, const PictureCut& cut, double k,
                               double sideLimitPx) {
    PictureRebuild r;
    const double L = std::fabs(cut.left), T = std::fabs(cut.top);
    const double R = std::fabs(cut.right), B = std::fabs(cut.bottom);
    double leftInSource = 0, topInSource = 0;
    if (state == Shown || state == Magnified || state == MagnifiedThenCut) {
        r.width = (w - L - R) * k;
        r.height = (h - T - B) * k;
        r.srcLeft = L;
        r.srcTop = T;
        r.srcWidth = w - L - R;
        r.srcHeight = h - T - B;
        leftInSource = L;
        topInSource = T;
    } else if (state == Cut || state == CutThenMagnified) {
        // Here the cut is measured on the magnified picture. With w = 1500, left and right cuts of
        // 150 and k = 2, the box is 3000 - 300 = 2700 wide and shows 1350 twips of the source from
        // 75. The branch above would give 2400, from 1200 twips starting at 150.
        r.width = w * k - L - R;
        r.height = h * k - T - B;
        r.srcLeft = L / k;
        r.srcTop = T / k;
        r.srcWidth = w - (L + R) / k;
        r.srcHeight = h - (T + B) / k;
        leftInSource = L / k;
        topInSource = T / k;
    } else {
        return r;
    }
    // The default 16384 pixels become 245760 twips, and a side of exactly that length still fits.
    const double limit = sideLimitPx * TwipsPerPixel;
    // Written so that a NaN (an infinite cut divided by an infinite factor) fails too.
    const bool fits = r.width > 0 && r.height > 0 && r.width <= limit && r.height <= limit &&
                      leftInSource <= w && topInSource <= h && r.srcWidth > 0 && r.srcHeight > 0;
    r.fit = fits ? RebuildFit::Fits : RebuildFit::ExtentOver;
    return r;
}

QString magnifyText(double k) { return QStringLiteral("倍率 = ") + numText(k); }

QString cutText(const PictureCut& cut) {
    return QStringLiteral("Left,Down,Up,Right = ") + numText(cut.left) + ',' +
           numText(cut.bottom) + ',' + numText(cut.top) + ',' + numText(cut.right);
}

QString addText(double k, const PictureCut& cut) {
    return QStringLiteral("倍率 = ") + numText(k) + QStringLiteral("    Left,Up,Right,Down = ") +
           numText(cut.left) + ',' + numText(cut.top) + ',' + numText(cut.right) + ',' +
           numText(cut.bottom);
}
