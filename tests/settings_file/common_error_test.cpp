// Tests of the common error display: where each message is printed by window preset, the
// wrap to the top, TxtM0, the hidden data box, and a halted run that can still resume.
#include "core/errors.h"
#include "support/test_bench.h"

#include <gtest/gtest.h>

namespace {

TEST(CommonError, StacksByPresetAndWrapsWithAClear) {
    // second is where the next message starts after one at 25, so the step is 500 for presets 0
    // and 1 but 700 for preset 5. With preset 3 the second message is back at 25.
    const struct { int preset; int second; } cases[] = {
        {0, 525}, {1, 525}, {2, 425}, {3, 25}, {4, 325}, {5, 725},
    };
    for (const auto& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.settings.cur.WndSt = c.preset;
        ErrCmmn(wb, QStringLiteral("first"));
        EXPECT_EQ(wb.m.StopSw, 10000);
        ErrCmmn(wb, QStringLiteral("second"));
        const auto& log = wb.f.BxPctrF.printEntries();
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[0].y, 25) << c.preset;
        EXPECT_EQ(log[1].y, c.second) << c.preset;
        EXPECT_EQ(log[1].x, 0);
        EXPECT_EQ(log[1].colour, 0x00FFFF);
        // The message is drawn in its own colour, and afterwards the picture box must have its
        // configured text colour again.
        EXPECT_EQ(wb.f.BxPctrF.foreColor(), wb.settings.cur.PFClr);
    }
}

TEST(CommonError, AboveTheLastLineItStartsAgainAtTheTop) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Sets up the state an earlier message leaves behind, with the next position already low in
    // the box.
    wb.m.StopSw = 10000;
    wb.m.ErrYPt = 1500;
    wb.f.BxPctrF.print(QStringLiteral("old"));
    const QImage drawn = wb.f.BxPctrF.image();
    ErrCmmn(wb, QStringLiteral("Db Error\r\nline two\r\n"));   // 1500 + 500 > 1800
    EXPECT_EQ(wb.m.ErrYPt, 25);
    const auto& log = wb.f.BxPctrF.printEntries();
    // The older entry stays in the log, so the two message lines are entries 1 and 2. The final
    // line end adds no empty third line.
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[1].text, QStringLiteral("Db Error"));
    EXPECT_EQ(log[1].y, 25);
    EXPECT_EQ(log[2].text, QStringLiteral("line two"));
    EXPECT_EQ(wb.m.TxtM[0], QStringLiteral("Db Error\r\nline two\r\n"));
    EXPECT_EQ(wb.m.TxtMF[0], QStringLiteral("M0Er.TXT"));
}

TEST(CommonError, HidesTheDataBoxAndStopsNothing) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.f.BxTxD->setVisible(true);
    wb.f.Lbl[3].setText(QStringLiteral("report"));
    ErrCmmn(wb, QStringLiteral("x"));
    EXPECT_FALSE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("report"));   // no run report is touched
    EXPECT_EQ(wb.f.BxPctrF.scaleWidth(), 4000);
}

TEST(CommonError, AHaltedRunResumesAfterIt) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("1 , 5"), false);
    ASSERT_NE(wb.f.HLTON, QStringLiteral("0"));
    ErrCmmn(wb, QStringLiteral("db 1"));
    ErrCmmn(wb, QStringLiteral("db 2"));
    // On a fresh bench ErrCmmn sets StopSw to 10000. After a halt it has to stay 0, or the run
    // could not be resumed.
    EXPECT_EQ(wb.m.StopSw, 0);
    const auto& log = wb.f.BxPctrF.printEntries();
    ASSERT_GE(log.size(), 2);
    // Only the distance is compared, because the halted run may have printed something before the
    // messages.
    EXPECT_EQ(log[log.size() - 1].y - log[log.size() - 2].y, 500);   // still stacked
    wb.f.BxPctrF.takePrintLog();
    const RunResult r = bench.rerun();
    EXPECT_EQ(r.stopSw, 0);
    // The resumed run carries on behind the halt and ends with 5, the value after the comma.
    EXPECT_EQ(r.tmp, 5);
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("PgEnd"))) << r.report.toStdString();
}

}  // namespace
