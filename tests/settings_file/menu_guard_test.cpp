// Tests of the menu guards and the guarded command wrapper: which run states each guard
// refuses with which message, whether StrtINI ran, and that BsySw is always cleared.
#include "core/menu_guard.h"
#include "core/errors.h"
#include "support/test_bench.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Puts a workbench into one of six run states, sends a counting command through runMenuCommand
// under a chosen guard, and checks whether the command ran, what the two status labels show and
// what became of BsySw and StopSw. The enumerators also serve as indexes into the name list and
// into the expected messages of each table row, so their order must match both. Since command
// reports through file-level counters, a test that reads gCalls zeroes it first. Further tests
// call StrtINI directly, start from a reported error, or let the command throw.
enum State { Idle, Running, HaltedByCode, HaltedByKey, TimerWaits, Busy };
const char* stateName(State s) {
    static const char* names[] = {"idle", "running", "halted by code", "halted by key", "timer waits", "busy"};
    return names[s];
}

void enter(Workbench& wb, State s) {
    FMain& f = wb.f;
    // Running, HaltedByCode and HaltedByKey share PgON 1 and are told apart only by HLTON below.
    // TimerWaits is PgON 3 with HLTON "0"; Idle and Busy both get 0 and differ only in BsySw.
    f.PgON = s == Running || s == HaltedByCode || s == HaltedByKey ? 1 : s == TimerWaits ? 3 : 0;
    f.HLTON = s == HaltedByCode ? QStringLiteral("VBCode") : s == HaltedByKey ? QStringLiteral("FrmKey")
                                                                                : QStringLiteral("0");
    wb.m.BsySw = s == Busy ? 1 : 0;
}

int gCalls = 0;
// BsySw as seen while the command runs. It has to be captured there, because the wrapper has
// cleared the latch again by the time it returns.
int gBusyInside = 0;
void command(Workbench& wb) {
    ++gCalls;
    gBusyInside = wb.m.BsySw;
}

const QString kEnd = QStringLiteral("Program End Need");
const QString kHalt = QStringLiteral("Program End or HLT(Code)   Need");

TEST(MenuGuard, EachGuardAgainstEachRunState) {
    // Expected message per state; "ok" runs the command, "" refuses silently.
    const struct { MenuGuard guard; const char* name; QString expect[6]; } table[] = {
        {MenuGuard::None, "none", {"ok", "ok", "ok", "ok", "ok", "ok"}},
        {MenuGuard::Busy, "busy", {"ok", "ok", "ok", "ok", "ok", ""}},
        {MenuGuard::Run, "run", {"ok", kEnd, kEnd, kEnd, kEnd, ""}},
        {MenuGuard::Program, "program", {"ok", kEnd, "ok", kEnd, kEnd, ""}},
        {MenuGuard::Halt, "halt", {"ok", kHalt, "ok", kHalt, kHalt, ""}},
    };
    for (const auto& row : table) {
        for (State s : {Idle, Running, HaltedByCode, HaltedByKey, TimerWaits, Busy}) {
            // A new bench for each of the 30 cases keeps label texts and latches of one case out
            // of the next.
            TestBench bench;
            Workbench& wb = bench.wb();
            enter(wb, s);
            // A marker: StrtINI sets StopSw to 0, so a surviving 10000 shows that it did not run.
            wb.m.StopSw = 10000;
            gCalls = 0;
            const bool ran = runMenuCommand(wb, row.guard, command);
            // The state's value picks the column: guard Halt in state Running (1) expects kHalt,
            // in HaltedByCode (2) it expects "ok".
            const QString& want = row.expect[s];
            const std::string where = std::string(row.name) + " / " + stateName(s);
            EXPECT_EQ(ran, want == u"ok") << where;
            EXPECT_EQ(gCalls, want == u"ok" ? 1 : 0) << where;
            if (want == u"ok") {
                // None is left out because nothing is promised about the latch there: in state
                // Busy it is 1 before the command starts.
                if (row.guard != MenuGuard::None) {
                    EXPECT_EQ(gBusyInside, 1) << where;   // StrtINI set the latch ...
                    EXPECT_EQ(wb.m.BsySw, 0) << where;    // ... and the wrapper cleared it
                    EXPECT_EQ(wb.m.StopSw, 0) << where;
                }
            } else {
                EXPECT_EQ(wb.f.Lbl[2].text(), want) << where;
                EXPECT_EQ(wb.f.Lbl[4].text(), want) << where;
                EXPECT_EQ(wb.m.StopSw, 10000) << where;   // StrtINI did not run
            }
        }
    }
}

TEST(MenuGuard, StrtINIKeepsAHeldRunAndDiscardsAnEndedOne) {
    // Running is missing here because PgON 1 without a halt is the combination StrtINI drops, as
    // the end of this test checks.
    for (State s : {Idle, HaltedByCode, HaltedByKey, TimerWaits}) {
        TestBench bench;
        Workbench& wb = bench.wb();
        enter(wb, s);
        const int16_t before = wb.f.PgON;
        wb.m.EscSw = 1;
        // Sets a colour of its own first, so that the LblClr check below does not depend on the
        // label's starting colour.
        wb.f.Lbl[2].setColour(wb.f.Lbl2Clr);
        StrtINI(wb);
        EXPECT_EQ(wb.f.PgON, before) << stateName(s);
        EXPECT_EQ(wb.m.EscSw, 0);
        EXPECT_EQ(wb.m.BsySw, 1);
        EXPECT_EQ(wb.f.Lbl[2].colour(), wb.f.LblClr);
    }
    // A run marked active but neither halted nor waiting (a stale state) is dropped.
    TestBench bench;
    bench.wb().f.PgON = 1;
    StrtINI(bench.wb());
    EXPECT_EQ(bench.wb().f.PgON, 0);
}

TEST(MenuGuard, AShownErrorIsClearedFromThePictureBox) {
    TestBench bench;
    Workbench& wb = bench.wb();
    reportError(wb, QStringLiteral("Test"), QStringLiteral("Boom"));
    ASSERT_EQ(wb.m.StopSw, 10000);
    const QImage before = wb.f.BxPctrF.image();
    runMenuCommand(wb, MenuGuard::Busy, command);
    EXPECT_NE(wb.f.BxPctrF.image(), before);   // the message is gone
    EXPECT_EQ(wb.m.StopSw, 0);
}

TEST(MenuGuard, AThrownFailureIsReportedAndTheLatchCleared) {
    TestBench bench;
    Workbench& wb = bench.wb();
    runMenuCommand(wb, MenuGuard::Program, [](Workbench&) { throwFailure(rt::PathNotFound); },
                   QStringLiteral("INIFSv"));
    EXPECT_EQ(wb.m.BsySw, 0);
    EXPECT_EQ(wb.m.StopSw, 10000);
    EXPECT_TRUE(wb.m.TxtM[0].contains(QStringLiteral("Path not found")));
    // An exception of the standard library rather than one from throwFailure: the wrapper must
    // catch this kind too, or the latch would stay at 1.
    runMenuCommand(wb, MenuGuard::Busy, [](Workbench&) { throw std::runtime_error("odd"); });
    EXPECT_EQ(wb.m.BsySw, 0);
    // The next command is not refused as busy.
    gCalls = 0;
    runMenuCommand(wb, MenuGuard::Busy, command);
    EXPECT_EQ(gCalls, 1);
}

}  // namespace
