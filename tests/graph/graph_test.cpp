// Graph frames, point plots and the graph commands, checked on the picture box's pixels.
#include "graph/graph_frame.h"
#include "graph/graph_menu.h"
#include "support/test_bench.h"
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Gives an empty string when the run printed nothing, so the failure messages below can call it
// without indexing into an empty list.
QString firstLine(const RunResult& r) { return r.printed.isEmpty() ? QString() : r.printed.first(); }

// The colour at the user point or at one of its eight neighbour pixels.
bool colourNear(const PictureCanvas& pic, double x, double y, int bgr) {
    // User coordinates are turned into pixels first, and the search then works on whole pixels. A
    // line drawn with rounding may land one pixel beside the computed place, which an exact
    // pointColor test would report as a miss.
    const QPointF p = pic.toPixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // floor and not a plain cast: a cast would turn -0.4 into pixel 0, while floor gives
            // -1, which the range test below drops.
            const int px = int(std::floor(p.x())) + dx, py = int(std::floor(p.y())) + dy;
            // The range test has to come before pixel(), which has no valid answer outside the
            // image. At the border the search simply covers fewer than nine pixels.
            if (px >= 0 && py >= 0 && px < pic.widthPx() && py < pic.heightPx() &&
                bgrFromColor(QColor(pic.image().pixel(px, py))) == bgr)
                return true;
        }
    return false;
}
}  // namespace

// The box is 263 by 100 pixels with units 2 and 1. The height then shows -2 to 2, and half the
// width is 2 x 2 x 263 / 100 = 10.52. Points are accepted up to 0.98 of these halves, 1.96 upwards
// and 10.3096 sideways.
TEST(GraphFrame, UnitsSetTheVisibleRangeAndTheClipping) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.f.BxPctrF.resize(263, 100);
    wb.m.GrfPt[4] = 2;
    wb.m.GrfPt[5] = 1;
    // Four points, one pair just inside and just outside each limit: (1, 1.95) and (-1, 1.97) for
    // y, (10, 0) and (10.4, 0) for x. The last gP sets no new y and uses the 0 given before.
    RunResult r = bench.run(QStringLiteral("gS 1 gx 1.95 gy gP -1 gx 1.97 gy gP 10 gx 0 gy gP 10.4 gx gP gE E"));
    ASSERT_EQ(r.stopSw, 0) << firstLine(r).toStdString();
    const PictureCanvas& pic = wb.f.BxPctrF;
    EXPECT_NEAR(pic.scaleLeft(), -10.52, 1e-9);
    EXPECT_NEAR(pic.scaleTop(), -2, 1e-9);
    EXPECT_NEAR(wb.f.GrfExNY, 1.96, 1e-6);
    EXPECT_NEAR(wb.f.GrfExNX, 0.98 * 10.52, 1e-5);
    const int pen = wb.settings.cur.PFClr;
    // y is negated because the picture box counts y downwards: the user point (1, 1.95) lies at
    // box y -1.95.
    EXPECT_EQ(pic.pointColor(1, -1.95), pen);
    EXPECT_NE(pic.pointColor(-1, -1.97), pen);    // |y| > 1.96: skipped
    EXPECT_EQ(pic.pointColor(10, 0), pen);
    EXPECT_NE(pic.pointColor(10.4, 0), pen);      // |x| > 0.98 x 10.52
    EXPECT_EQ(r.status, QStringLiteral("X = 2   Y = 1"));
}

// The probes lie on the axes, then slightly beside them where a tick must cross, then at places
// that must stay empty. The empty places matter as much as the others, since colourNear also
// accepts the neighbour pixels.
TEST(GraphFrame, AxesAndTicksWhereTheScalePutsThem) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.m.GrfPt[4] = 2;
    wb.m.GrfPt[5] = 1;
    RunResult r = bench.run(QStringLiteral("gSL gE E"));
    ASSERT_EQ(r.stopSw, 0);
    const PictureCanvas& pic = wb.f.BxPctrF;
    const int axis = wb.settings.cur.PLClr;
    for (double y : {-1.8, -1.0, -0.3, 0.5, 1.5})
        EXPECT_TRUE(colourNear(pic, 0, y, axis)) << y;
    for (double x : {-7.0, -3.3, 1.1, 5.0, 7.5})
        EXPECT_TRUE(colourNear(pic, x, 0, axis)) << x;
    // Ticks on the x axis at the multiples of the unit, on the y axis at +-1.
    const double tickY = wb.f.GrfH / 60 * 0.9;
    for (double x : {-8.0, -2.0, 2.0, 4.0, 6.0})
        EXPECT_TRUE(colourNear(pic, x, -tickY, axis)) << x;
    // 3 is no multiple of the unit 2, so no tick stands there. This also proves that a probe at
    // this distance does not catch the axis line itself, without which the tick checks above would
    // show nothing.
    EXPECT_FALSE(colourNear(pic, 3.0, -tickY, axis));
    const double tickX = wb.f.GrfW / 80 * 0.9;
    // One probe right of the y axis and one left of it, so a tick has to reach out on both sides.
    // The probe at x = 1 further down shows that it is short and not a grid line.
    EXPECT_TRUE(colourNear(pic, tickX, -1, axis));
    EXPECT_TRUE(colourNear(pic, -tickX, 1, axis));
    EXPECT_FALSE(colourNear(pic, 1.0, -1.0, axis));
    // The unit labels are printed in the print form.
    EXPECT_EQ(r.printed, QStringList({QStringLiteral(" 2 "), QStringLiteral(" 1 ")}));
}

// Each case runs its turns before gs and then compares the projected unit vector with the expected
// place on the screen. With no turn, y points right, z points up and x shrinks to a point.
TEST(GraphFrame, ProjectionOfTheUnitVectors) {
    struct Case { const char* angles; double x, y, z, sx, sy; };
    // Angles are in degrees. After 90 gRz the x vector takes the place on the right that y had,
    // and y falls into the line of sight. After 90 gRx y points up, and after 90 gRy x points
    // down.
    const Case cases[] = {
        {"", 1, 0, 0, 0, 0},        // the x axis points away from the viewer
        {"", 0, 1, 0, 1, 0},
        {"", 0, 0, 1, 0, -1},       // screen up is -y of the picture box
        {"90 gRz", 1, 0, 0, 1, 0},
        {"90 gRz", 0, 1, 0, 0, 0},
        {"90 gRx", 0, 1, 0, 0, -1},
        {"90 gRy", 1, 0, 0, 0, 1},
    };
    // A new bench for each case, because the angles are kept in memory cells and would otherwise
    // add to or replace those of the next case.
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        RunResult r = bench.run(QString::fromLatin1(c.angles) + QStringLiteral(" gs gE E"));
        ASSERT_EQ(r.stopSw, 0);
        const QPointF p = projectPoint(wb, c.x, c.y, c.z);
        // The tolerance is needed for the turned cases: the cosine of 90 degrees in floating point
        // is a tiny number and not exactly 0.
        EXPECT_NEAR(p.x(), c.sx, 1e-6) << c.angles << " " << c.x << c.y << c.z;
        EXPECT_NEAR(p.y(), c.sy, 1e-6) << c.angles << " " << c.x << c.y << c.z;
    }
    // gp plots the projection, without clipping tests.
    TestBench bench;
    Workbench& wb = bench.wb();
    // Plots (y, z) = (1, 0) and then (0, 1). By the table above they must appear at screen (1, 0)
    // and (0, -1).
    bench.run(QStringLiteral("gs 1 gy gp 0 gy 1 gz gp gE E"));
    EXPECT_EQ(wb.f.BxPctrF.pointColor(1, 0), wb.settings.cur.PFClr);
    EXPECT_EQ(wb.f.BxPctrF.pointColor(0, -1), wb.settings.cur.PFClr);
}

TEST(GraphFrame, ThreeDimensionalAxesFromTheOrigin) {
    TestBench bench;
    Workbench& wb = bench.wb();
    RunResult r = bench.run(QStringLiteral("gsL gE E"));
    ASSERT_EQ(r.stopSw, 0);
    const int axis = wb.settings.cur.PLClr;
    // y axis to screen (2, 0), z axis to screen up 2; the x axis collapses into the origin.
    EXPECT_TRUE(colourNear(wb.f.BxPctrF, 1.5, 0, axis));
    EXPECT_TRUE(colourNear(wb.f.BxPctrF, 0, -1.5, axis));
    // Left of and below the origin no axis colour may show, as it could if the x axis were drawn
    // slanted instead of along the line of sight.
    EXPECT_FALSE(colourNear(wb.f.BxPctrF, -1.0, 0.5, axis));
    // The labels come axis by axis in the order x, y, z, the unit before the letter.
    EXPECT_EQ(r.printed, QStringList({" 1 ", "X", " 1 ", "Y", " 1 ", "Z"}));
}

// The lower-case words store a number and the upper-case ones gLX and gRZ read it back. gc takes
// the colour number as it is, while gC and gLC go through the table of standard colours.
TEST(GraphCommands, CellsColoursAnglesAndUnits) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // The odd inputs are deliberate: -3 must lose its sign, and 255.0004 must end up as the whole
    // number 255.
    RunResult r = bench.run(QStringLiteral("-3 gLx 2 gLy 5 gLz 255.0004 gc 45 gRz 30 gRx 12 gLC E"));
    ASSERT_EQ(r.stopSw, 0) << firstLine(r).toStdString();
    EXPECT_EQ(wb.m.GrfPt[4], 3);   // the magnitude
    EXPECT_EQ(wb.m.GrfPt[5], 2);
    EXPECT_EQ(wb.m.GrfPt[6], 5);
    EXPECT_EQ(wb.m.GrfPt[0], 255);
    EXPECT_EQ(wb.m.GrfPt[9], 45);
    EXPECT_EQ(wb.m.GrfPt[7], 30);
    EXPECT_EQ(wb.m.GrfPt[10], standardColour(12));
    // The cells survive from one run to the next, so gLX still finds the 3 stored above. Reading
    // it pushes the 7 down from tmp to TmpD[1].
    r = bench.run(QStringLiteral("4 gC 7 gLX E"));
    EXPECT_EQ(wb.m.GrfPt[0], standardColour(4));
    EXPECT_EQ(r.tmp, 3);
    EXPECT_EQ(wb.m.TmpD[1], 7);
    EXPECT_EQ(bench.run(QStringLiteral("gRZ E")).tmp, 45);
}

TEST(GraphCommands, JMemoryAtTheGraphPoint) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.m.MmryJ[4] = QStringLiteral("label");
    // The 4 before gJ is the number of the J memory, not a coordinate; the point is the (1, 1) set
    // just before.
    RunResult r = bench.run(QStringLiteral("gS 1 gx 1 gy 4 gJ gE E"));
    ASSERT_EQ(r.stopSw, 0) << firstLine(r).toStdString();
    EXPECT_EQ(r.printed.last(), QStringLiteral("label"));
}

// Every row must stop with 10000 and print its message as the first line. The trailing blanks in
// the expected texts count, because the comparison is exact.
TEST(GraphCommands, Errors) {
    struct Case { const char* program; const char* line; };
    // 2E7 lies above 16777215, the largest 24-bit colour, and -16 lies outside 0 to 15. The last
    // three rows test the pairing: a gS without its gE, a gE alone, and a second gE after the
    // first has already closed the block.
    const Case cases[] = {
        {"gQ", "g_  "},
        {"gRq", "gR_  "},
        {"gL", "gL_  "},
        {"2E7 gc", "16MColor(0~FFFF)  "},
        {"-16 gC", "16Color(0~15)  "},
        {"2E7 gLc", "16MColor(0~FFFF)  "},
        {"30000 gJ", "JX  22000 < X "},
        {"gS 1 2", "None gE "},
        {"gE", "None gS "},
        {"gS gE gE", "None gS "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromLatin1(c.program));
        EXPECT_EQ(r.stopSw, 10000) << c.program;
        EXPECT_EQ(firstLine(r), QString::fromUtf8(c.line)) << c.program;
    }
    // The block search ignores the letter case of "gE".
    EXPECT_EQ(runProgram(QStringLiteral("gS 1 ; ge")).stopSw, 0);
}

// With a height of 0, a scale built from the ratio of width to height would divide 200 by 0. The
// unit 7 is usable by itself, yet one zero unit sends both back to 1.
TEST(GraphFrame, CollapsedBoxAndZeroUnitsKeepAFiniteScale) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.f.BxPctrF.resize(200, 0);
    wb.m.GrfPt[4] = 0;
    wb.m.GrfPt[5] = 7;
    RunResult r = bench.run(QStringLiteral("gSL 1 gx gP gE E"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(wb.m.GrfPt[4], 1);
    EXPECT_EQ(wb.m.GrfPt[5], 1);
    EXPECT_TRUE(std::isfinite(wb.f.BxPctrF.scaleWidth()));
    EXPECT_GT(wb.f.BxPctrF.scaleWidth(), 0);
}

TEST(GraphMenu, DemonstrationCurves) {
    TestBench bench;
    Workbench& wb = bench.wb();
    Grf1Shw(wb);
    const int yellow = standardColour(14);
    // The curve is a sine: its value 1 at a quarter period is at box y -1, and the matching low
    // point on the left is at +1.
    EXPECT_TRUE(colourNear(wb.f.BxPctrF, M_PI / 2, -1, yellow));
    EXPECT_TRUE(colourNear(wb.f.BxPctrF, -M_PI / 2, 1, yellow));
    EXPECT_TRUE(wb.f.Lbl[3].text().endsWith(QStringLiteral("[Sec]")));
    EXPECT_EQ(wb.f.GrfPtSw, 2);
    Grf2Shw(wb);
    EXPECT_TRUE(colourNear(wb.f.BxPctrF, 0, -1, standardColour(11)));
}

TEST(GraphMenu, ColoursAndLineWidths) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // The answers are used in the order they are queued: one click opens the background dialog
    // first and the axis dialog second.
    bench.fakes().dialogs.queueColour(0x102030);
    bench.fakes().dialogs.queueColour(0x0000FF);
    PctrBkColor_Click(wb);
    EXPECT_EQ(wb.settings.cur.PBClr, 0x102030);
    EXPECT_EQ(wb.settings.cur.PLClr, 0x0000FF);
    // The colours are shown in hexadecimal without leading zeros, so 0x0000FF reads FF.
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("  PFnSz=10  PBClr=102030  PLClr=FF"));
    // Each dialog says which colour it sets; the new background waits for the next clear.
    const auto& asked = bench.fakes().dialogs.asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Picture Box  Background Color"));
    EXPECT_EQ(asked[1].title, QStringLiteral("XY Axis Color"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Background Color  -->  from the next Picture Clear"));
    EXPECT_NE(wb.f.BxPctrF.pointColor(1, 1), 0x102030);
    wb.f.BxPctrF.cls();
    EXPECT_EQ(wb.f.BxPctrF.pointColor(1, 1), 0x102030);
    // Both numbers need correcting: -3.4 loses its sign and its fraction and becomes 3, and 2000
    // is cut to the limit of 1000.
    bench.fakes().dialogs.queueInput(QStringLiteral("-3.4, 2000"));
    GrfDrawLine(wb);
    EXPECT_EQ(wb.settings.cur.PXYSz, 3);
    EXPECT_EQ(wb.settings.cur.PGrSz, 1000);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("PXYSz = 3 ,  PGrSz = 1000"));
    bench.fakes().dialogs.queueInput(std::nullopt);   // Escape: nothing changes
    GrfDrawLine(wb);
    EXPECT_EQ(wb.settings.cur.PXYSz, 3);
}

TEST(Examples, TwoAndThreeDimensionalProgramsDrawTheirCurves) {
    auto load = [](const char* name) {
        QFile file(QStringLiteral(TOVEXE_EXAMPLES_DIR "/") + QString::fromLatin1(name));
        // EXPECT and not ASSERT, because ASSERT leaves with a plain return, which does not compile
        // in a lambda that returns a value. If the file is missing, the failure names it and an
        // empty program is run.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    };
    {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.f.BxPctrF.resize(800, 400);
        RunResult r = bench.run(load("sine_2d.qmx"));
        ASSERT_EQ(r.stopSw, 0) << firstLine(r).toStdString();
        const int red = standardColour(12);
        // The program plots sin(x) upwards, so the box y is its negative. At x = -4.71 the sine is
        // close to 1 and the probe lies near -1.
        for (double x : {-4.71, -1.0, 0.5, 1.5708, 3.0})
            EXPECT_TRUE(colourNear(wb.f.BxPctrF, x, -std::sin(x), red)) << x;
        EXPECT_TRUE(colourNear(wb.f.BxPctrF, 0, 1.5, wb.settings.cur.PLClr));
    }
    {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.f.BxPctrF.resize(800, 400);
        RunResult r = bench.run(load("helix_3d.qmx"));
        ASSERT_EQ(r.stopSw, 0) << firstLine(r).toStdString();
        const int green = standardColour(2);
        for (double t : {0.0, 2.0, 7.5, 15.0}) {
            // The helix point (cos t, sin t, t / 20) goes through the same projection as the
            // program, with the angles the run left behind. At t = 15 it has climbed to z = 0.75.
            const QPointF p = projectPoint(wb, std::cos(t), std::sin(t), t / 20);
            EXPECT_TRUE(colourNear(wb.f.BxPctrF, p.x(), p.y(), green)) << t;
        }
    }
}
