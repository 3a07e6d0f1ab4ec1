// The print commands: text and J memories at grid positions and at the graph point.
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
QString firstLine(const RunResult& r) { return r.printed.isEmpty() ? QString() : r.printed.first(); }

// Whether anything but the back colour lies in the pixel rectangle.
bool inkIn(const PictureCanvas& pic, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (QColor(pic.image().pixel(x, y)) != colorFromBgr(pic.backColor()))
                return true;
    return false;
}
}  // namespace

TEST(PrintCommands, LineTextAtAGridPosition) {
    TestBench bench;
    Workbench& wb = bench.wb();
    RunResult r = bench.run(QStringLiteral("3P5;Hello\r\nE"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(firstLine(r), QStringLiteral("Hello"));
    // Column 3, row 5: x = 120, y = 100 of 4000 x 2000, on a 640 x 320 box (19.2, 16).
    const PictureCanvas& pic = wb.f.BxPctrF;
    EXPECT_TRUE(inkIn(pic, 19, 16, 70, 34));
    EXPECT_FALSE(inkIn(pic, 0, 0, 18, 60));
    EXPECT_FALSE(inkIn(pic, 0, 0, 200, 14));
    EXPECT_EQ(wb.f.PrntPt, 0);

    r = bench.run(QStringLiteral("0P0;First line\r\n 1P1; second\r\n E"));
    EXPECT_EQ(r.printed, QStringList({QStringLiteral("First line"), QStringLiteral(" second")}));
}

TEST(PrintCommands, JMemoriesAtGridAndGraphPoint) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.m.MmryJ[7] = QStringLiteral("seven");
    wb.m.MmryJ[3] = QStringLiteral("three");
    wb.m.MmryN[2] = -4;
    RunResult r = bench.run(QStringLiteral("2P4J7 1PN2J3 3PJ E"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(r.printed, QStringList({QStringLiteral("seven"), QStringLiteral("three"), QStringLiteral("three")}));
    // PJ left the box in the graph extents of the units (4 x 4 by default, centred).
    EXPECT_NEAR(wb.f.BxPctrF.scaleHeight(), 4, 1e-9);
    EXPECT_NEAR(wb.f.BxPctrF.scaleTop(), -2, 1e-9);
}

TEST(PrintCommands, Errors) {
    struct Case { const char* program; const char* line; };
    const Case cases[] = {
        {"100P5;x", "Extent Over  [Column]P[Row]  0 <= Column <= 99 "},
        {"-1P5;x", "Extent Over  [Column]P[Row]  0 <= Column <= 99 "},
        {"3P100;x", "Extent Over  [Column]P[Row]  0 <= Row <= 99 "},
        {"3Px", "P_ "},
        {"3P5x", "P_ "},
        {"3PM;", "P_ _ "},
        {"3PM30000;", "P  Extent Over   MX  0 <= X <= 20050 "},
        {"3PN2051;", "P  Extent Over   NX  0 <= X <= 2050 "},
        {"3P1J22001", "P  Extent Over   JX  0 <= X <= 22000 "},
        {"30000PJ", "PJ  Extent Over   JX  0 <= X <= 22000 "},
        {"-1PJ", "PJ  Extent Over   JX  0 <= X <= 22000 "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        EXPECT_EQ(r.stopSw, 10000) << c.program;
        EXPECT_EQ(firstLine(r), QString::fromUtf8(c.line)) << c.program;
    }
}
