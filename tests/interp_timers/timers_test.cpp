// The timer command T with the fake clock: arming, confirmation texts, countdown, firing,
// refusals, switching off, the Esc pause of the interval timer, starts at labels, and $.
#include "app/key_dispatch.h"
#include "interp/run.h"
#include "interp/timers.h"
#include "timer_bench.h"
#include <gtest/gtest.h>

namespace {
// Index 2 is the interval timer of T, 3 the week timer of TW and Tw, 4 the date timer of TD and
// Td.
bool active(Workbench& wb, int i) { return wb.timers[i]->isActive(); }
// Printed lines are joined by "|", so " 5 | 5 " means two lines. A program that runs to the end of
// its text prints its result once more after the "'"; one that ends at E does not.
QString transcript(Workbench& wb) { return wb.f.BxPctrF.printLog().join(u'|'); }
}  // namespace

TEST(Timers, ShortSleepReleasesTheHaltAfterItsTime) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("2T*, 5 '"), false);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    EXPECT_EQ(wb.f.Lbl[10].text(), QStringLiteral("Tm"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());   // below 5 seconds: no confirmation
    // The key is answered with a message, but the HLT stays: while Tm counts, only the timer may
    // release this run.
    QmxStVB(wb);                                // F11 while Tm waits
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program Execute"));
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    bench.fakes().advance(1900);
    EXPECT_EQ(transcript(wb), QString());
    bench.fakes().advance(300);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 5 | 5 "));
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_FALSE(active(wb, 2));
    EXPECT_EQ(wb.f.Lbl[10].text(), QString());
}

// A plain click on label 10 only hides or shows the countdown, while a click with Ctrl switches
// the timer off.
TEST(Timers, CountdownLabelClicksAndSwitchOff) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("10T*, 4 '"), false);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program 10[s] HLT(Code)"));
    bench.fakes().advance(1000);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program 10[s] HLT(Code)   9[Sec]"));
    timerLabelClick(wb, 10, false);             // hide the countdown
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
    bench.fakes().advance(1000);
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
    timerLabelClick(wb, 10, false);             // show it again
    // The count went on while it was hidden: three seconds have passed in all, so 7 of 10 are
    // left, not 8.
    bench.fakes().advance(1000);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program 10[s] HLT(Code)   7[Sec]"));
    timerLabelClick(wb, 10, true);              // Ctrl: Tm off, the run stays halted
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Tm OFF"));
    EXPECT_EQ(wb.f.Lbl[10].text(), QString());
    EXPECT_FALSE(active(wb, 2));
    // Twice the set time passes without a release, which shows that the timer is really off. The
    // HLT outlives it, and now F11 works as for a plain ",".
    bench.fakes().advance(20000);
    EXPECT_EQ(transcript(wb), QString());
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    QmxStVB(wb);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 4 | 4 "));
}

// The confirmation keeps the sign as written, but the wait is 10 seconds: still halted at 9.9,
// released by 10.2.
TEST(Timers, NegativeSecondsCountByTheirMagnitude) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("-10T*, 1 '"), false);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program -10[s] HLT(Code)"));
    bench.fakes().advance(9900);
    EXPECT_EQ(transcript(wb), QString());
    bench.fakes().advance(300);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 1 | 1 "));
}

TEST(Timers, BadOperandsGiveTheirMessages) {
    struct Case { const char* program; const char* detail; };
    // The rows cover the range limits of each field, missing separators, and words or numbers cut
    // off by the end of the text. "T%G7 :L1" is well formed, yet refused at arming because the
    // program has no label 7, so the mistake does not wait until the timer fires.
    const Case cases[] = {
        {"T*5", "T*_  ( , Need) "},
        {"3000000T*,", "0 <= DffrncT <= 2147483 [Sec] "},
        {"TW8 12:00%G1", "day of week  0 ~ 7 "},
        {"TWx 12:00%G1", "day of week  0 ~ 7 "},
        {"TW1 24:00%G1", "hour  0 ~ 23 "},
        {"TW1 -1:00%G1", "hour  0 ~ 23 "},
        {"TW1 12:60%G1", "minute  0 ~ 59 "},
        {"TD13/1 0:00%G1", "month 1 ~ 12 "},
        {"TD0/1 0:00%G1", "month 1 ~ 12 "},
        {"TD1/32 0:00%G1", "day 1 ~ 31 "},
        {"TD1/1 0:00#", "Td(w)_ _  %_ "},
        {"TW1 12:00", "Td(w)_ _  %_ "},
        {"T#", "T_ "},
        {"T", "T_ "},
        {"T%G20000 ", "G  Extent Over  :LX  0 <= X <= 10000 "},
        {"T%G-3 ", "G  Extent Over  :LX  0 <= X <= 10000 "},
        {"T%G7 :L1", " None :L "},
        {"T%V0 ", "%V0 Invalid [in Timer] "},
        {"T%CG,", "%CG Invalid [in Timer] "},
        {"T%CRTx ", "%CRTx Invalid [in Timer] "},
        {"TW1 12", ":None "},                  // the hour runs to the end of the text
        {"TW1 12\r\n:00%G1", ":None "},        // a line end inside the hour
        {"TD1 2:00%G1", "/None "},
        {"TW1 12:%G1", "None NumberChrctr "},
        {"TW1 12: E", "None NumberChrctr "},
        {"T%G", "Space or ,None "},            // the word runs to the end of the text
        {"T% ", "Space or ,None Character "},
    };
    for (const Case& c : cases) {
        // Each program gets its own bench, so an armed timer or an old error report cannot leak
        // into the next row.
        TestBench bench;
        Workbench& wb = bench.wb();
        RunResult r = bench.run(QString::fromUtf8(c.program));
        EXPECT_EQ(r.stopSw, 10000) << c.program;
        EXPECT_EQ(errorDetail(wb).toStdString(), c.detail) << c.program;
        EXPECT_EQ(wb.f.PgON, 0) << c.program;
        // A refused command must leave all three timers unarmed; otherwise one could fire after
        // the error ended the run.
        for (int i = 2; i <= 4; ++i)
            EXPECT_FALSE(active(wb, i)) << c.program;
    }
}

TEST(Timers, ErrorPointsAtTheTimerCommand) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // The T is the fifth character: selStart counts from 0 and gives 4, while the printed ErPt
    // counts from 1 and gives 5. The mark is on the start of the command, not on the bad hour
    // inside it.
    bench.run(QStringLiteral("1 2 TW1 25:00%G1"));
    EXPECT_EQ(wb.f.TmrErr, 1);
    EXPECT_EQ(wb.f.TFX->selStart(), 4);
    EXPECT_EQ(wb.f.BxPctrF.printLog().last(), QStringLiteral("ErPt=5  [EXE]"));
    bench.run(QStringLiteral("1 T*,"), false);   // a new run clears the mark
    EXPECT_EQ(wb.f.TmrErr, 0);
    EXPECT_TRUE(active(wb, 2));
}

// PgON 3 means that the program has ended but a timer still waits to start it at a label.
TEST(Timers, IntervalStartAtLabelAfterTheRunEnded) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("5T%G1 E :L1 7 '"), false);
    EXPECT_EQ(wb.f.PgON, 3);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("5[s] %G1   ON"));
    // F11 must not start the program from the top while the timer waits, so nothing is printed
    // until the 5 seconds are over.
    QmxStVB(wb);                                // F11 before the timer fired
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program Execute"));
    EXPECT_EQ(transcript(wb), QString());
    bench.fakes().advance(5200);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 7 | 7 "));
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.f.Tmr2Sw, 0);
}

// A timer that comes due during the run that armed it must not jump into that run; its start is
// put off until the run has ended.
TEST(Timers, IntervalActionWaitsWhileTheArmingRunExecutes) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // The run outlasts the timer: the clock moves on at every yield of the step loop.
    bench.fakes().yield.onYield = [&] { bench.fakes().advance(3000); };
    // Each yield moves the clock by 3 seconds, so the 1 second timer is overdue long before the
    // sum is finished. Its result appears once because E ends the run.
    bench.run(QStringLiteral("1T%G1 ") + longSum(25000) + QStringLiteral(" ' E :L1 7 '"), false);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 25000 "));   // no start at the label meanwhile
    EXPECT_EQ(wb.f.PgON, 3);
    // The overdue start is taken at the next tick, so a short advance is enough.
    bench.fakes().advance(200);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 25000 | 7 | 7 "));
}

// Esc freezes the time left instead of cancelling the timer. Pressed after 3 of 10 seconds, it
// leaves 7, which the checks at 6.8 and 7.2 seconds after the restart confirm.
TEST(Timers, EscPausesTheIntervalTimerAndF11RestartsIt) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("10T*, 3 '"), false);
    bench.fakes().advance(3000);
    escKey(wb);
    EXPECT_EQ(wb.f.Lbl[10].text(), QStringLiteral("HLT"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Tm ReOpen --> F11, F12"));
    EXPECT_FALSE(active(wb, 2));
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    // Far more than the remaining time goes by, and the paused timer neither counts nor releases
    // the run.
    bench.fakes().advance(30000);
    EXPECT_EQ(transcript(wb), QString());
    // The first F11 goes to the paused timer and not to the halted run, so HLTON is unchanged
    // afterwards.
    QmxStVB(wb);                                // restarts only the countdown
    EXPECT_EQ(wb.f.Lbl[10].text(), QStringLiteral("Tm"));
    EXPECT_TRUE(active(wb, 2));
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    bench.fakes().advance(6800);
    EXPECT_EQ(transcript(wb), QString());
    bench.fakes().advance(400);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 3 | 3 "));
}

TEST(Timers, WeekTimerKindsAndWeekdays) {
    // The fake calendar starts on Monday 2024-01-01 at 09:00.
    struct Case { const char* program; int64_t fireWithinMs; bool fires; };
    // Weekday 0 stands for any day and 1 for Sunday, so 2 is Monday. TW and TD fire at or after
    // the time, Tw and Td only within its minute: at 9:00, TW0 8:00 is due at once and Tw0 8:00 is
    // not. For 9:30 the limit is 1860000 ms, the half hour plus one minute for the tick. February
    // 30 passes because month and day are checked separately.
    const Case cases[] = {
        {"TW0 8:00%G1 E :L1 7 '", 2000, true},        // at or after: the next tick
        {"TW2 9:00%G1 E :L1 7 '", 2000, true},        // Monday
        {"TW3 9:00%G1 E :L1 7 '", 3600000, false},    // Tuesday
        {"Tw0 8:00%G1 E :L1 7 '", 3600000, false},    // only within that minute
        {"Tw0 9:30%G1 E :L1 7 '", 1860000, true},
        {"TD1/1 9:00%G1 E :L1 7 '", 2000, true},
        {"Td1/1 8:59%G1 E :L1 7 '", 3600000, false},
        {"TD2/30 0:00%G1 E :L1 7 '", 3600000, false},  // accepted, never due
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        bench.run(QString::fromUtf8(c.program), false);
        // Without this check, a program refused with an error would be harder to tell from a timer
        // that rightly stays quiet.
        ASSERT_EQ(wb.m.StopSw, 0) << c.program;
        EXPECT_EQ(wb.f.PgON, 3) << c.program;
        bench.fakes().advance(c.fireWithinMs);
        EXPECT_EQ(transcript(wb), c.fires ? QStringLiteral(" 7 | 7 ") : QString()) << c.program;
    }
}

TEST(Timers, WeekAndDateConfirmationsAndSwitchOff) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Both commands confirm in Lbl[2], so the later date timer is what shows there. The week text
    // is kept in T3Mssg, from which a click on label 11 brings it back.
    bench.run(QStringLiteral("TW2 7:30%G5 Td12/24 18:00%G5 E :L5"), false);
    EXPECT_EQ(wb.f.Lbl[11].text(), QStringLiteral("TW"));
    EXPECT_EQ(wb.f.T3Mssg, QStringLiteral("Monday 7hour 30minute %G5 ON"));
    EXPECT_EQ(wb.f.Lbl[12].text(), QStringLiteral("Td"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("12 month 24 day 18hour 0minute %G5 ON"));
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("Alt + Shift + Z  -->  All Timer OFF"));
    timerLabelClick(wb, 11, false);
    EXPECT_EQ(wb.f.Lbl[2].text(), wb.f.T3Mssg);
    timerLabelClick(wb, 11, true);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("WeekTimer OFF"));
    EXPECT_EQ(wb.f.Lbl[11].text(), QString());
    EXPECT_FALSE(active(wb, 3));
    // Switching off the week timer ends the waiting state, but the date timer stays armed until
    // the key for all timers.
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_TRUE(active(wb, 4));
    runKeyCommand(wb, dispatchKey(Qt::Key_Z, Qt::ShiftModifier | Qt::AltModifier));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("All Timer OFF"));
    EXPECT_EQ(wb.f.Lbl[12].text(), QString());
    EXPECT_FALSE(active(wb, 4));
}

TEST(Timers, ArmingAgainReplacesTheEarlierSetting) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Both commands use the one interval timer, so the second replaces time and label of the
    // first.
    bench.run(QStringLiteral("100T%G1 20T%G2 E :L1 1 ' E :L2 2 '"), false);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("20[s] %G2   ON"));
    bench.fakes().advance(20200);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 2 | 2 "));
    // By now 120.2 seconds have passed. Had the first setting survived, label 1 would have printed
    // at 100.
    bench.fakes().advance(100000);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 2 | 2 "));
}

// StopRun has to end the halted run together with its timer; 200 seconds later the 100 second
// timer must not bring it back.
TEST(Timers, StopKeyEndsAHaltedRunAndItsTimer) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("100T*, 2 '"), false);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program 100[s] HLT(Code)"));
    runKeyCommand(wb, dispatchKey(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_FALSE(active(wb, 2));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program Off"));
    EXPECT_TRUE(wb.f.Lbl[3].text().startsWith(QLatin1String("PgOFF")));
    bench.fakes().advance(200000);
    EXPECT_EQ(transcript(wb), QString());
}

// Unlike StopRun, this ends through the error path: StopSw gets 10000, as for a bad operand, and a
// report is printed.
TEST(Timers, EmergencyStopReportsTheProcessStop) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("10T*, 2 '"), false);
    runKeyCommand(wb, dispatchKey(Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.m.StopSw, 10000);
    EXPECT_FALSE(active(wb, 2));
    EXPECT_TRUE(transcript(wb).contains(QLatin1String("TOVEX.EXE  ProcessStop")));
}

TEST(Timers, DateFields) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.fakes().clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));   // a Tuesday
    struct Case { const char* program; double value; };
    // Case matters: $m is the minute and $M the month. $W counts from Sunday as 1, so this Tuesday
    // gives 3.
    const Case cases[] = {{"$s", 9}, {"$m", 7}, {"$h", 14}, {"$W", 3}, {"$D", 5}, {"$M", 3}, {"$Y", 2024}};
    for (const Case& c : cases) {
        RunResult r = bench.run(QString::fromUtf8(c.program));
        EXPECT_EQ(r.tmp, c.value) << c.program;
        EXPECT_EQ(r.shadow, int(c.value)) << c.program;
        EXPECT_EQ(wb.m.TmpD[1], 0.1) << c.program;
    }
    // Sunday is the low end of the weekday range and must give 1, not 0 or 7.
    bench.fakes().clock.setNow(QDateTime(QDate(2024, 3, 3), QTime(0, 0, 0)));    // a Sunday
    EXPECT_EQ(bench.run(QStringLiteral("$W")).tmp, 1);
    bench.run(QStringLiteral("$x"));
    EXPECT_EQ(errorDetail(wb), QStringLiteral("$_ "));
    // Only the small letter reads the seconds, so $S is refused like the unknown $x.
    bench.run(QStringLiteral("$S"));
    EXPECT_EQ(errorDetail(wb), QStringLiteral("$_ "));
}

// By default the bench resumes a halted run by itself. It does so for the plain ",", but a halt
// that belongs to T* is left alone, so the run returns still held and 5 appears only after the
// clock moves.
TEST(Timers, BenchLeavesAHaltOfTheIntervalTimerToTheTimer) {
    TestBench bench;
    Workbench& wb = bench.wb();
    RunResult r = bench.run(QStringLiteral("1 , 2T*, 5 '"));   // the first HLT is resumed at once
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    EXPECT_EQ(r.status, QString());
    bench.fakes().advance(2200);
    EXPECT_EQ(transcript(wb), QStringLiteral(" 5 | 5 "));
}

TEST(Timers, StartLabelIsTheRoundedNumberOfTheWord) {
    struct Case { const char* word; const char* transcript; };
    // A half goes to the even number, so G2.5 starts at label 2 and G2.6 at label 3; in G3x the
    // number ends before the letter. Label 2 prints once because its code ends at E, label 3 twice
    // because it runs to the end of the text.
    const Case cases[] = {{"G2.5", " 7 "}, {"G2.6", " 8 | 8 "}, {"G3x", " 8 | 8 "}};
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        bench.run(QStringLiteral("1T%") + QString::fromLatin1(c.word) + QStringLiteral(" E :L2 7 ' E :L3 8 '"), false);
        bench.fakes().advance(1200);
        EXPECT_EQ(transcript(wb).toStdString(), c.transcript) << c.word;
    }
}
