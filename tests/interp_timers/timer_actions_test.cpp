// Timer actions that run a control word: the word runs when the timer fires, a halted run
// is released afterwards, and a failing word keeps the HLT and points at the timer command.
#include "interp/run.h"
#include "timer_bench.h"
#include <gtest/gtest.h>

namespace {
bool active(Workbench& wb, int i) { return wb.timers[i]->isActive(); }
QString transcript(Workbench& wb) { return wb.f.BxPctrF.printLog().join(u'|'); }
}  // namespace

TEST(Timers, ControlWordActionRunsAndReleasesTheHalt) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("TW3 9:00%G1 5T%TwOF , 2 ' E :L1"), false);
    EXPECT_TRUE(active(wb, 3));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("5[s] %TwOF   ON"));
    bench.fakes().advance(5200);
    EXPECT_FALSE(active(wb, 3));                // the word switched the week timer off
    EXPECT_EQ(wb.f.Lbl[11].text(), QString());
    EXPECT_EQ(transcript(wb), QStringLiteral(" 2 "));
    EXPECT_EQ(wb.f.PgON, 0);
}

TEST(Timers, FailingControlWordKeepsTheHaltAndPointsAtTheTimer) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("1 5T%QQ , 2 '"), false);
    bench.fakes().advance(5200);
    EXPECT_EQ(wb.m.StopSw, 10000);
    EXPECT_EQ(transcript(wb).contains(QLatin1String(" 2 ")), false);
    EXPECT_EQ(wb.f.TFX->selStart(), 3);          // before the T
}
