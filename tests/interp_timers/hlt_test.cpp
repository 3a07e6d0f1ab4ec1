// HLT by "," and by Esc: the texts of Lbl2 and Lbl3, tmp kept over the HLT, the resume
// position and cursor, and an edit of the program during the HLT.
#include "app/key_dispatch.h"
#include "interp/run.h"
#include "timer_bench.h"
#include <gtest/gtest.h>

TEST(Hlt, CodeHaltShowsTextsAndResumesWithTmp) {
    TestBench bench;
    Workbench& wb = bench.wb();
    RunResult r = bench.run(QStringLiteral("7 3.5 , ' 2 '"), false);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    EXPECT_TRUE(r.printed.isEmpty());
    EXPECT_EQ(r.status, QString::number(r.shadow) + QStringLiteral("  3.5  ReOpen --> F11, F12"));
    EXPECT_TRUE(r.report.startsWith(QLatin1String("HLT 7  0s  DLL0  VB"))) << r.report.toStdString();
    EXPECT_EQ(wb.f.TFX->selStart(), 6);   // before the ","

    wb.m.TmpD[0] = 99;                     // something changed tmp during the HLT
    QmxStVB(wb);
    EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|'), QStringLiteral(" 3.5 | 2 | 2 "));
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_TRUE(wb.f.Lbl[3].text().startsWith(QLatin1String("PgEnd (VB)")));
}

TEST(Hlt, ReleaseReportAndLengthOfTheHalt) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("1 , 2"), false);
    const QString caption = wb.f.L3Cptn;
    bench.fakes().clock.advance(1500);
    wb.yield();
    wb.f.Lbl[3].clear();
    // Watch Lbl3 while the release runs: it shows the release report before the run goes on.
    QString seen;
    QObject::connect(&wb.f.Lbl[3], &LabelModel::changed, [&] {
        if (seen.isEmpty())
            seen = wb.f.Lbl[3].text();
    });
    QmxStVB(wb);
    EXPECT_EQ(seen, QStringLiteral("HLT OFF (VB)  ") + caption);
    EXPECT_DOUBLE_EQ(wb.f.DfTmHlt, 1.5);
}

TEST(Hlt, EditDuringCodeHaltIsRunButNotDuringKeyHalt) {
    {
        TestBench bench;
        Workbench& wb = bench.wb();
        bench.run(QStringLiteral("1 , 2 '"), false);
        wb.f.TFX->setText(QStringLiteral("1 , 9 '"));
        QmxStVB(wb);
        EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|'), QStringLiteral(" 9 | 9 "));
    }
    {
        TestBench bench;
        Workbench& wb = bench.wb();
        bool pressed = false;
        bench.fakes().yield.onYield = [&] {
            if (!pressed) {
                pressed = true;
                runKeyCommand(wb, dispatchKey(Qt::Key_Escape, Qt::NoModifier));
            }
        };
        const QString program = longSum(12000) + QStringLiteral(" '");
        bench.run(program, false);
        ASSERT_EQ(wb.f.HLTON, QStringLiteral("FrmKey"));
        // The run held after the command during which the key came, with tmp as it was.
        EXPECT_GT(wb.f.HltLC, 1);
        EXPECT_LT(wb.f.HltLC, program.size());
        EXPECT_EQ(wb.f.Lbl[2].text(), QString::number(wb.m.TmpI[0]) + QStringLiteral("  ") +
                                          QString::number(wb.f.HltDX) + QStringLiteral("  ReOpen --> F11, F12"));
        EXPECT_EQ(wb.m.BsySw, 0);
        wb.f.TFX->setText(QStringLiteral("5 '"));   // edited during a key HLT: not taken
        QmxStVB(wb);
        EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|'), QStringLiteral(" 12000 | 12000 "));
    }
}

TEST(Hlt, EscOnAHaltedRunOrWithoutARun) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("1 , 2"), false);
    escKey(wb);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));   // already held by the program
    EXPECT_EQ(wb.m.EscSw, 0);
    QmxStVB(wb);
    EXPECT_EQ(wb.f.PgON, 0);
    escKey(wb);                                       // no run: only the stop request
    EXPECT_EQ(wb.m.EscSw, 1);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("0"));
}

TEST(Hlt, EscHoldsARunWhoseWeekTimerIsArmed) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.TwDfT = 600000;   // ticks of the calendar timers come at least once a minute
    bool pressed = false;
    bench.fakes().yield.onYield = [&] {
        if (!pressed) {
            pressed = true;
            escKey(wb);
        }
    };
    bench.run(QStringLiteral("TW3 9:00%G1 ") + longSum(12000) + QStringLiteral(" ' E :L1"), false);
    EXPECT_EQ(wb.timers[3]->interval(), 60000);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("FrmKey"));
    EXPECT_EQ(wb.f.PgON, 2);
    QmxStVB(wb);
    EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|'), QStringLiteral(" 12000 "));
    EXPECT_EQ(wb.f.PgON, 3);           // the week timer still waits
}

TEST(Hlt, IntervalSwitchLeftByAnErrorDoesNotChangeALaterKeyHalt) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("10T*, ?"), false);
    runKeyCommand(wb, KeyCommand::EmergencyStop);   // the error report stops the timers
    ASSERT_FALSE(wb.timers[2]->isActive());
    bool pressed = false;
    bench.fakes().yield.onYield = [&] {
        if (!pressed) {
            pressed = true;
            escKey(wb);
        }
    };
    bench.run(longSum(12000), false);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("FrmKey"));
    EXPECT_TRUE(wb.f.Lbl[2].text().endsWith(QLatin1String("  ReOpen --> F11, F12")));
    EXPECT_NE(wb.f.Lbl[2].text(), QStringLiteral("Tm ReOpen --> F11, F12"));
}
