// Geometry of the added picture: the state it goes to after a cut or a magnification, the
// checks of the factor and of the move quantities, and the box size and source rectangle of
// a rebuild or of the add into the main picture. Pure functions, all lengths in twips.
#pragma once
#include <QString>

// States of the added picture (BxPctrVVsbl).
namespace AddedPicture {
constexpr int Cleared = -1;
constexpr int None = 0;
constexpr int Shown = 1;
constexpr int Magnified = 2;
constexpr int Cut = 3;
constexpr int MagnifiedThenCut = 23;
constexpr int CutThenMagnified = 32;
}

// Twips per logical pixel, at any screen resolution.
constexpr double TwipsPerPixel = 15;
// A rebuilt or added picture is refused above this many pixels a side.
constexpr double PictureSideLimitPx = 16384;

// Amounts cut off the four edges (magnitudes, twips).
struct PictureCut {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The state after a cut: 1 or 3 gives 3, 2 or 23 gives 23, 32 stays; others are unchanged.
int stateAfterCut(int state);
// The state after a magnification: 1 or 2 gives 2, 3 or 32 gives 32, 23 stays.
int stateAfterMagnify(int state);
// A magnification factor the added picture accepts: 0.01 .. 10.
bool magnifyFactorValid(double k);
// Move quantities: the picture's 1 .. 100 pixels, the pointer's 1 .. 200 pixels.
bool pictureMoveValid(double d);
bool pointerMoveValid(double d);

enum class RebuildFit { Fits, ExtentOver, NoPicture };

struct PictureRebuild {
    RebuildFit fit = RebuildFit::NoPicture;
    double width = 0;        // the new box
    double height = 0;
    double srcLeft = 0;      // the part of the source picture painted over the whole box
    double srcTop = 0;
    double srcWidth = 0;
    double srcHeight = 0;
};

// The box and source rectangle for a state, from the source picture of w x h twips, the cut
// and the factor k. States 1, 2 and 23 cut the source and magnify what is left; 3 and 32
// magnify and then cut, so the cut is taken off the magnified picture and the source
// rectangle is the cut divided by k. Any other state: NoPicture. ExtentOver when the box
// would be empty, the left or top cut lies beyond the picture, or a side of the box would be
// over sideLimitPx pixels.
PictureRebuild rebuildGeometry(int state, double w, double h, const PictureCut& cut, double k,
                               double sideLimitPx = PictureSideLimitPx);

// The status texts after a rebuild: "倍率 = " and the factor after a magnification;
// "Left,Down,Up,Right = " and the amounts after a cut.
QString magnifyText(double k);
QString cutText(const PictureCut& cut);
// The text after the add into the main picture.
QString addText(double k, const PictureCut& cut);
