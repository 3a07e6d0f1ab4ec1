// A report stays on screen until the picture box is cleared: the next report goes one message
// line lower even after StopSw was reset without a clear (the prompt box's Enter), and every
// run start clears a report that is still shown, whatever starts the run.
#include "core/prompt_box.h"
#include "interp/errors.h"
#include "interp/run.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
// The prompt box's Enter outside a run: StopSw goes back to 0, the picture is left alone.
void promptEnterResetsStopSw(Workbench& wb) {
    openPrompt(wb, QStringLiteral("PctrLn"), QStringLiteral("1,1"), QStringLiteral("prompt"));
    promptEnter(wb);
    closePrompt(wb);
    ASSERT_EQ(wb.m.StopSw, 0);
}
}  // namespace

TEST(ErrorStacking, AShownReportPushesTheNextOneLineLower) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.WndSt = 7;   // 700 per message line
    bench.run(QStringLiteral("1 ? 2"));
    ASSERT_EQ(wb.m.ErrYPt, 25);
    promptEnterResetsStopSw(wb);
    reportFailure(wb, QStringLiteral("FMain_KeyDown"), rt::DivisionByZero);   // the emergency stop
    EXPECT_EQ(wb.m.ErrYPt, 725);
    // Once the picture box is cleared, a report starts at the top again.
    promptEnterResetsStopSw(wb);
    wb.f.BxPctrF.cls();
    bench.run(QStringLiteral("?"));
    EXPECT_EQ(wb.m.ErrYPt, 25);
}

TEST(ErrorStacking, EveryRunStartClearsAShownReport) {
    struct Case { const char* name; bool resetStopSw; bool atLabel; };
    const Case cases[] = {
        {"menu start, StopSw 10000", false, false},
        {"menu start after the prompt reset StopSw", true, false},
        {"timer start at a label", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBench bench;
        Workbench& wb = bench.wb();
        bench.run(QStringLiteral("?"));
        if (c.resetStopSw)
            promptEnterResetsStopSw(wb);
        const int64_t clears = wb.f.BxPctrF.clears();
        wb.f.TFX->setText(QStringLiteral("1 :L1 5 '"));
        if (c.atLabel) {
            wb.f.PgStCntrl = 1;   // as a firing "%G1" timer starts it
            QmxStVBTr(wb);
        } else {
            bench.rerun();
        }
        EXPECT_EQ(wb.f.BxPctrF.clears(), clears + 1);
        EXPECT_EQ(wb.f.BxPctrF.printLog().last(), QStringLiteral(" 5 "));
        // A start on a clean picture box clears nothing.
        bench.rerun();
        EXPECT_EQ(wb.f.BxPctrF.clears(), clears + 1);
    }
}
