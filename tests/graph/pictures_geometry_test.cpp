// The added picture's geometry: states after cut and magnify, the factor and move checks,
// and the box and source rectangle of every state.
#include "graph/pictures_geometry.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace AddedPicture;

// Repeating an operation keeps the state. Once both have been applied their order is fixed:
// magnifying a picture in MagnifiedThenCut doesn't turn it into CutThenMagnified. None and Cleared
// stay as they are, since there is no picture to change.
TEST(PictureGeometry, CutAndMagnifyLeadToTheirStates) {
    struct Case { int from, afterCut, afterMagnify; };
    const Case cases[] = {
        {Shown, Cut, Magnified},
        {Magnified, MagnifiedThenCut, Magnified},
        {Cut, Cut, CutThenMagnified},
        {MagnifiedThenCut, MagnifiedThenCut, MagnifiedThenCut},
        {CutThenMagnified, CutThenMagnified, CutThenMagnified},
        {None, None, None},
        {Cleared, Cleared, Cleared},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stateAfterCut(c.from), c.afterCut) << c.from;
        EXPECT_EQ(stateAfterMagnify(c.from), c.afterMagnify) << c.from;
    }
    // Magnify then cut, and cut then magnify.
    EXPECT_EQ(stateAfterCut(stateAfterMagnify(Shown)), MagnifiedThenCut);
    EXPECT_EQ(stateAfterMagnify(stateAfterCut(Shown)), CutThenMagnified);
}

// The factor is accepted from 0.01 to 10 with both ends included. Picture moves are accepted at 1
// and 100 but not at 101, pointer moves at 1 and 200 but not at 250. Every comparison with NaN is
// false, so a check written as "not below and not above" would let it through; the last row guards
// against that.
TEST(PictureGeometry, FactorAndMoveQuantitiesHaveClosedRanges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double v; bool factor, picture, pointer; };
    const Case cases[] = {
        {0, false, false, false},       {20, false, true, true},
        {1e-300, false, false, false},  {0.01, true, false, false},
        {0.00999, false, false, false}, {10, true, true, true},
        {1, true, true, true},          {100, false, true, true},
        {101, false, false, true},      {200, false, false, true},
        {250, false, false, false},     {-5, false, false, false},
        {1e9, false, false, false},     {nan, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(magnifyFactorValid(c.v), c.factor) << c.v;
        EXPECT_EQ(pictureMoveValid(c.v), c.picture) << c.v;
        EXPECT_EQ(pointerMoveValid(c.v), c.pointer) << c.v;
    }
}

TEST(PictureGeometry, RebuildSizesAndSourceRectangles) {
    // A 3000 x 2000 twip source picture (200 x 133.3 pixels).
    struct Case {
        // Sizes are in twips, 15 to a pixel here (3000 / 200). The width and height describe the
        // box on screen, and the src values describe the part of the unmagnified picture painted
        // into it.
        int state;
        PictureCut cut;
        double k;
        double width, height, srcLeft, srcTop, srcWidth, srcHeight;
    };
    // Cuts are given as left, top, right, bottom. MagnifiedThenCut takes them off the source
    // before scaling: (3000 - 100) * 2 = 5800. CutThenMagnified scales first, 3000 * 2 - 100 =
    // 5900, then divides by the factor to find the source: left 100 / 2 = 50 and width 5900 / 2 =
    // 2950.
    const Case cases[] = {
        {Shown, {}, 1, 3000, 2000, 0, 0, 3000, 2000},
        {Magnified, {}, 2, 6000, 4000, 0, 0, 3000, 2000},
        {Magnified, {}, 0.5, 1500, 1000, 0, 0, 3000, 2000},
        {Cut, {100, 0, 0, 0}, 1, 2900, 2000, 100, 0, 2900, 2000},
        {MagnifiedThenCut, {100, 0, 0, 0}, 2, 5800, 4000, 100, 0, 2900, 2000},
        // Cut then magnify: the cut comes off the magnified picture.
        {CutThenMagnified, {100, 0, 0, 0}, 2, 5900, 4000, 50, 0, 2950, 2000},
        {CutThenMagnified, {5000, 0, 0, 0}, 2, 1000, 4000, 2500, 0, 500, 2000},
        {Cut, {100, 200, 300, 400}, 1, 2600, 1400, 100, 200, 2600, 1400},
        {MagnifiedThenCut, {100, 200, 300, 400}, 0.5, 1300, 700, 100, 200, 2600, 1400},
        {CutThenMagnified, {100, 200, 300, 400}, 0.5, 1100, 400, 200, 400, 2200, 800},
        // Negative amounts count by their magnitude.
        {Cut, {-100, 0, 0, 0}, 1, 2900, 2000, 100, 0, 2900, 2000},
    };
    for (const Case& c : cases) {
        const PictureRebuild r = rebuildGeometry(c.state, 3000, 2000, c.cut, c.k);
        SCOPED_TRACE(testing::Message() << "state " << c.state << " k " << c.k << " left "
                                        << c.cut.left);
        // Stops at the first case that doesn't fit, so the sizes below are compared only for a
        // valid result.
        ASSERT_EQ(r.fit, RebuildFit::Fits);
        EXPECT_DOUBLE_EQ(r.width, c.width);
        EXPECT_DOUBLE_EQ(r.height, c.height);
        EXPECT_DOUBLE_EQ(r.srcLeft, c.srcLeft);
        EXPECT_DOUBLE_EQ(r.srcTop, c.srcTop);
        EXPECT_DOUBLE_EQ(r.srcWidth, c.srcWidth);
        EXPECT_DOUBLE_EQ(r.srcHeight, c.srcHeight);
        // The painted part always lies inside the source picture.
        EXPECT_GE(r.srcLeft, 0);
        // The small allowance absorbs rounding from dividing by the factor. The left edge needs
        // none, as it can't fall below zero when cuts count by magnitude.
        EXPECT_LE(r.srcLeft + r.srcWidth, 3000 + 1e-9);
        EXPECT_LE(r.srcTop + r.srcHeight, 2000 + 1e-9);
    }
}

// A box with no width or height counts as over, just like a negative one: 2000 - 2000 = 0 is
// refused. With factor 0.5 the box is 1500 wide, so a cut of 1600 leaves -100. The infinite values
// check that the arithmetic never yields a box that seems to fit.
TEST(PictureGeometry, ExtentOverAndStatesWithoutAPicture) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { int state; PictureCut cut; double k; };
    const Case over[] = {
        {Cut, {3100, 0, 0, 0}, 1},               // left cut beyond the picture
        {MagnifiedThenCut, {3100, 0, 0, 0}, 2},
        {Cut, {0, 2000, 0, 0}, 1},               // nothing left
        {Cut, {1500, 0, 1500, 0}, 1},
        {CutThenMagnified, {1600, 0, 0, 0}, 0.5}, // box of -100 twips
        {CutThenMagnified, {0, 0, 0, 8100}, 2},
        {Cut, {1e300, 0, 0, 0}, 1},
        {CutThenMagnified, {inf, 0, 0, 0}, 10},
        {Magnified, {}, inf},
    };
    for (const Case& c : over)
        EXPECT_EQ(rebuildGeometry(c.state, 3000, 2000, c.cut, c.k).fit, RebuildFit::ExtentOver)
            << c.state << " " << c.cut.left << " " << c.k;
    // The state is a plain int, so any number can arrive. Here 4 and 99 are answered like None and
    // Cleared, without any size being worked out for them.
    for (int state : {None, Cleared, 4, 99})
        EXPECT_EQ(rebuildGeometry(state, 3000, 2000, {}, 1).fit, RebuildFit::NoPicture) << state;
}

TEST(PictureGeometry, BoxesOverTheSideLimitAreRefused) {
    // 2048 x 1024 pixels: k = 8 reaches 16384 pixels exactly, 10 goes over.
    const double w = 2048 * TwipsPerPixel, h = 1024 * TwipsPerPixel;
    // 2048 * 8 = 16384 pixels is still accepted, so the limit is inclusive. A factor of 10 gives
    // 20480 and is refused.
    EXPECT_EQ(rebuildGeometry(Magnified, w, h, {}, 8).fit, RebuildFit::Fits);
    EXPECT_EQ(rebuildGeometry(Magnified, w, h, {}, 10).fit, RebuildFit::ExtentOver);
    EXPECT_EQ(rebuildGeometry(CutThenMagnified, w, h, {}, 10).fit, RebuildFit::ExtentOver);
    // Cutting the magnified picture back under the limit makes it fit again.
    const PictureCut cut{0, 0, 4096 * TwipsPerPixel, 0};
    // The cut comes off the magnified width: 20480 - 4096 = 16384, exactly at the limit. What is
    // tested is therefore the final box and not the magnified picture before cutting.
    EXPECT_EQ(rebuildGeometry(CutThenMagnified, w, h, cut, 10).fit, RebuildFit::Fits);
    // The limit is a parameter: a small one refuses the unmagnified picture.
    EXPECT_EQ(rebuildGeometry(Shown, w, h, {}, 1, 2047).fit, RebuildFit::ExtentOver);
}

TEST(PictureGeometry, StatusTexts) {
    EXPECT_EQ(magnifyText(2), QStringLiteral("倍率 = 2"));
    EXPECT_EQ(magnifyText(0.25), QStringLiteral("倍率 = 0.25"));
    // Four different amounts, so a swapped pair would show in the text.
    const PictureCut cut{100, 20, 30, 40};   // left, top, right, bottom
    // The two texts list the sides in different orders: here bottom comes before top and right is
    // last, while the text below goes left, top, right, bottom. Each label has to stay matched to
    // its own value.
    EXPECT_EQ(cutText(cut), QStringLiteral("Left,Down,Up,Right = 100,40,20,30"));
    EXPECT_EQ(addText(1.5, cut), QStringLiteral("倍率 = 1.5    Left,Up,Right,Down = 100,20,30,40"));
}
