// The position display of the mouse and the coordinate input boxes.
#include "graph/graph_frame.h"
#include "graph/position_display.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

TEST(PositionDisplay, RoundsToSignificantDigitsHalfAwayFromZero) {
    TestBench bench;
    struct Case { double value; int digits; double rounded; };
    // Digits count from the first one that is not zero: 0.0004567 to 2 digits is 0.00046, and
    // 98765 is 99000. The ties 2.5 and -2.5 move away from zero, to 3 and -3.
    const Case cases[] = {
        {1.2345, 3, 1.23}, {-1.235, 3, -1.24}, {0.0004567, 2, 0.00046}, {98765, 2, 99000},
        {0, 5, 0}, {2.5, 1, 3}, {-2.5, 1, -3},
    };
    for (const Case& c : cases) {
        // Starts at 1, which no case expects, so a call that leaves the result unwritten fails,
        // also in the case of 0.
        double r = 1;
        ASSERT_TRUE(PctrN45(bench.wb(), c.value, c.digits, r));
        EXPECT_DOUBLE_EQ(r, c.rounded) << c.value << " " << c.digits;
    }
    double r = 0;
    // Sixteen digits are refused: the call returns false and sets the stop switch, while the
    // position label stays empty.
    EXPECT_FALSE(PctrN45(bench.wb(), 1.5, 16, r));
    EXPECT_EQ(bench.wb().f.Lbl[3].text(), QString());
    EXPECT_EQ(bench.wb().m.StopSw, 10000);
}

TEST(PositionDisplay, MouseMoveShowsRoundedCoordinatesAndSnapsNearTheAxes) {
    TestBench bench;
    Workbench& wb = bench.wb();
    EXPECT_FALSE(pictureMouseMove(wb, 1, 1));   // print coordinates: no display
    // The units are set before GEx, which builds the graph scale from them. The visible height is
    // 4 times the Y unit, so GrfH is 4 here.
    wb.m.GrfPt[4] = 2;
    wb.m.GrfPt[5] = 1;
    GEx(wb, 0);
    wb.settings.cur.XYPtM = 3;
    // Three digits turn 1.23456 into 1.23. The Y value changes sign for display, so -0.54321 is
    // shown as 0.543.
    ASSERT_TRUE(pictureMouseMove(wb, 1.23456, -0.54321));
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("1.23   0.543"));
    // Threshold in window state 0: GrfH / 200 = 0.02 for y, 2.5 times that for x.
    pictureMouseMove(wb, 0.04, 0.019);
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("0   0"));
    // Both values lie just past their thresholds, 0.06 against 0.05 and 0.021 against 0.02, so
    // neither becomes 0.
    pictureMouseMove(wb, 0.06, 0.021);
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("0.06   -0.021"));
    // During a run the raw coordinates are shown.
    wb.f.PgON = 1;
    // The same point that snapped to 0 on both axes above. Snapping is off now, but the sign of Y
    // is still turned.
    pictureMouseMove(wb, 0.04, 0.019);
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("0.04   -0.019"));
}

TEST(PositionDisplay, FirstThresholdInAStateWithoutItsOwnIsStateZeros) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.WndSt = 1;
    GEx(wb, 0);   // units 1 and 1: GrfH = 4
    // Y is within 4 / 200 = 0.02 of the axis and becomes 0, while 0.5 is far outside the X
    // threshold. The threshold used is left in PctrDE.
    pictureMouseMove(wb, 0.5, 0.019);
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("0.5   0"));
    EXPECT_DOUBLE_EQ(wb.f.PctrDE, 4.0 / 200);
}

TEST(PositionDisplay, ClicksSwitchTheDisplayAndShowTheClickedPoint) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Shift toggles the display: GrfPtSw goes to 2 here and back to 0 with the second Shift click
    // at the end.
    pictureMouseClick(wb, 0, 0, ClickKey::Shift);
    EXPECT_EQ(wb.f.GrfPtSw, 2);
    // Clicks have their own digit count, separate from the XYPtM of mouse moves: with 2 digits
    // 1.234 is shown as 1.2.
    wb.settings.cur.XYPtC = 2;
    pictureMouseClick(wb, 1.234, -0.5, ClickKey::None);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("X = 1   Y = 1    Pointer Movement Quantity = 10"));
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("1.2  0.5    Picture Dffrnc = 20  倍率 = 1"));
    pictureMouseClick(wb, 1.234, -0.5, ClickKey::Ctrl);   // marks the point with its coordinates
    // X is printed before Y. Only the first two entries are compared, so later prints do not
    // matter.
    EXPECT_EQ(wb.f.BxPctrF.printLog().mid(0, 2), QStringList({"1.2", "0.5"}));
    pictureMouseClick(wb, 0, 0, ClickKey::Shift);
    EXPECT_EQ(wb.f.GrfPtSw, 0);
    EXPECT_EQ(wb.f.BxPctrF.scaleWidth(), 4000);
}

TEST(CoordinateInput, BoxesSetTheUnits) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.f.TXYZ[1].setText(QStringLiteral("-3"));
    wb.f.TXYZ[2].setText(QStringLiteral("2"));
    wb.f.TXYZ[3].setText(QStringLiteral("0"));
    // The sign of a unit is dropped, so -3 gives 3. The two-dimensional input leaves the third box
    // hidden, and its 0 does no harm.
    GrfXYSet(wb);
    EXPECT_TRUE(wb.f.TXYZ[1].isVisible());
    EXPECT_FALSE(wb.f.TXYZ[3].isVisible());
    EXPECT_EQ(wb.m.GrfPt[4], 3);
    EXPECT_EQ(wb.m.GrfPt[5], 2);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("X = 3   Y = 2"));
    // Box n sets GrfPt[n + 3], and the scale follows at once: a Y unit of 5 makes the height 4 * 5
    // = 20.
    coordinateBoxEdited(wb, 2, QStringLiteral("5"));
    EXPECT_EQ(wb.m.GrfPt[5], 5);
    EXPECT_NEAR(wb.f.BxPctrF.scaleHeight(), 20, 1e-9);
    // A zero unit in the three-dimensional input resets all three to 1.
    GrfXYZSet(wb);
    EXPECT_TRUE(wb.f.TXYZ[3].isVisible());
    EXPECT_EQ(wb.f.TXYZ[3].toolTip(), QStringLiteral(" Z軸 "));
    EXPECT_EQ(wb.m.GrfPt[4], 1);
    EXPECT_EQ(wb.m.GrfPt[5], 1);
    EXPECT_EQ(wb.m.GrfPt[6], 1);
    // The reset changed the units but not the box texts. One edit reads all three boxes again, so
    // X = 3 and Y = 5 come back beside the new 4.
    coordinateBoxEdited(wb, 3, QStringLiteral("4"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("X = 3   Y = 5   Z = 4"));
    GrfPtTxtOFF(wb);
    EXPECT_FALSE(wb.f.TXYZ[1].isVisible());
    EXPECT_EQ(wb.f.GrfPSwTxt, 0);
}
