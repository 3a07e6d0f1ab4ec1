// The run lifecycle and the step loop: start, end report, empty programs, ":E", labels,
// start at the cursor, F11 during a run and during a HLT, the menu items.
#include "interp/run.h"
#include "support/test_bench.h"
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <gtest/gtest.h>

TEST(Run, ProgramsAndTranscripts) {
    struct Case { const char* program; const char* transcript; };
    const Case cases[] = {
        {"12 7", " 7 "},
        {"3+4=", " 7 "},
        {"3+4", " 4 "},                      // the pending addition never completes
        {"5-3=", "-3 "},                     // "-" before a digit is a literal
        {"5- 3=", " 2 "},
        {"   \r\n  \r\n", " .1 "},            // tmp is 0.1 at run start
        {"1 ' 2 ' 3", " 1 | 2 | 3 "},
        {"7 E 8", ""},                       // E ends without printing
        {"4 :L5 6", " 6 "},
        {"1 ; comment 9\r\n 2", " 2 "},
        {"1 ; comment at the end", " 1 "},
        {"5 :E 9", " 5 "},
        {"5 :e 9", " 5 "},
        {"5 :L1 6 :E 9 :", " 6 "},           // a colon before another letter is no end
        {"2 _ _ 3", " 3 "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        EXPECT_EQ(r.transcript().toStdString(), c.transcript) << c.program;
        EXPECT_EQ(r.stopSw, 0) << c.program;
    }
}

TEST(Run, ReportNamesWordInterpreterTimeAndSteps) {
    TestBench bench;
    bench.fakes().clock.setMsecs(1000);
    RunResult r = bench.run(QStringLiteral("12 7"));
    EXPECT_EQ(r.report, QStringLiteral("PgEnd (VB)  0s  DLL0  VB2"));
    r = bench.run(QStringLiteral("1 2 E 3"));
    EXPECT_EQ(r.report, QStringLiteral("E (VB)  0s  DLL0  VB3"));
    EXPECT_EQ(bench.wb().f.PgON, 0);
    EXPECT_EQ(bench.wb().f.DLLSt, -1);
}

TEST(Run, EmptyProgramChangesNothing) {
    for (const char* program : {"", ":E 1 2", ":e"}) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.m.TmpD[0] = 42;
        wb.f.Lbl[2].setText(QStringLiteral("keep"));
        wb.f.Lbl[3].setText(QStringLiteral("keep too"));
        RunResult r = bench.run(QString::fromUtf8(program));
        EXPECT_TRUE(r.printed.isEmpty()) << program;
        EXPECT_EQ(r.tmp, 42) << program;
        EXPECT_EQ(r.status, QStringLiteral("keep")) << program;
        EXPECT_EQ(r.report, QStringLiteral("keep too")) << program;
        EXPECT_EQ(wb.f.PgON, 0);
        EXPECT_EQ(wb.f.DLLSt, -1);
    }
}

TEST(Run, StartAtCursorWhenPgStPIsOne) {
    TestBench bench;
    Workbench& wb = bench.wb();
    setStartPosition(wb, 1);
    EXPECT_EQ(wb.f.LPgMssg.text(), QStringLiteral("CrsSt"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("CursorPosition Start"));
    wb.f.TFX->setText(QStringLiteral("1 ' 2 ' 3 '"));
    wb.f.TFX->setSelStart(4);   // the cursor is before the "2"
    RunResult r = bench.rerun();
    EXPECT_EQ(r.transcript(), QStringLiteral(" 2 | 3 | 3 "));
    toggleStartPosition(wb);
    EXPECT_EQ(wb.settings.cur.PgStP, 0);
    EXPECT_EQ(wb.f.LPgMssg.text(), QString());
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Text MostFront  Start"));
}

TEST(Run, HaltByCommaAndResume) {
    TestBench bench;
    Workbench& wb = bench.wb();
    RunResult r = bench.run(QStringLiteral("3 , 4 '"), /*resumeHalts=*/false);
    EXPECT_EQ(wb.f.PgON, 1);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("VBCode"));
    EXPECT_EQ(r.status, QStringLiteral("3  3  ReOpen --> F11, F12"));
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("HLT 3  "))) << r.report.toStdString();
    EXPECT_EQ(wb.f.TFX->selStart(), 2);   // HltCr = 1: the cursor is before the ","

    // F11 resumes after the ",", with tmp as it was at the HLT.
    wb.m.TmpD[0] = 99;
    QmxStVB(wb);
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.f.BxPctrF.printLog(), (QStringList{QStringLiteral(" 4 "), QStringLiteral(" 4 ")}));
    EXPECT_TRUE(wb.f.Lbl[3].text().startsWith(QStringLiteral("PgEnd (VB)")));
}

TEST(Run, EditedProgramIsExtractedAgainAtResume) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("3 , 4"), false);
    wb.f.TFX->setText(QStringLiteral("3 , 8"));
    wb.f.TFX->setModified(true);
    QmxStVB(wb);
    EXPECT_EQ(wb.f.BxPctrF.printLog().last(), QStringLiteral(" 8 "));
}

TEST(Run, F11DuringRunShowsProgramExecute) {
    TestBench bench;
    Workbench& wb = bench.wb();
    int calls = 0;
    // Press F11 from inside the run's first yield (every 10001 steps).
    bench.fakes().yield.onYield = [&] {
        if (calls++ == 0)
            QmxStVB(wb);
    };
    QString program;
    for (int i = 0; i < 10100; ++i)
        program += QStringLiteral("1 ");
    RunResult r = bench.run(program);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("Program Execute"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 1 "));
}

TEST(Run, StopByUserEndsWithPgOff) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.fakes().yield.onYield = [&] {
        if (wb.f.PgON == 1 && wb.f.HLTON == u"0")
            PgOfTr(wb);
    };
    QString program;
    for (int i = 0; i < 20000; ++i)
        program += QStringLiteral("1 ");
    RunResult r = bench.run(program);
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("PgOFF (VB)"))) << r.report.toStdString();
    EXPECT_EQ(r.status, QStringLiteral("Program Off"));
    EXPECT_TRUE(r.printed.isEmpty());
}

TEST(Run, EndCursorSettings) {
    struct Case { int endCr; int cursor; };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 5}}) {
        TestBench bench;
        Workbench& wb = bench.wb();
        setEndCursor(wb, c.endCr);
        wb.f.TFX->setText(QStringLiteral("1 2 3"));
        wb.f.TFX->setSelStart(1);
        bench.rerun();
        EXPECT_EQ(wb.f.TFX->selStart(), c.cursor) << c.endCr;
    }
}

TEST(Run, ResultToClipboard) {
    TestBench bench;
    setResultToClipboard(bench.wb(), 1);
    EXPECT_EQ(bench.wb().f.Lbl[2].text(), QStringLiteral("Calculate Result   Record to Clipboard"));
    bench.run(QStringLiteral("2.5"));
    EXPECT_EQ(bench.fakes().clipboard.text(), QStringLiteral("2.5"));
}

TEST(Run, ProgramInitializeRefusedDuringRunAndClearsMemories) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("1 ,"), false);
    PrgrmINI(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program End Need"));
    QmxStVB(wb);
    wb.m.MmryN[5] = 3;
    wb.m.MmryJ[7] = QStringLiteral("x");
    wb.settings.cur.OtCnt = 7;
    PrgrmINI(wb);
    EXPECT_EQ(wb.m.MmryN[5], 0);
    EXPECT_TRUE(wb.m.MmryJ[7].isEmpty());
    EXPECT_EQ(wb.settings.cur.OtCnt, wb.settings.ini.OtCnt);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program Initialize"));
}

TEST(Run, StepCountFlushAndYieldCadence) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.OtCnt = 3;
    QString program;
    for (int i = 0; i < 25000; ++i)
        program += QStringLiteral("1 ");
    RunResult r = bench.run(program);
    EXPECT_TRUE(r.report.endsWith(QStringLiteral("VB25000"))) << r.report.toStdString();
    // One yield every 10001 steps, plus the one at the end of the run.
    EXPECT_EQ(bench.fakes().yield.count(), 3);
}

TEST(Labels, ScanAndRangeError) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("1 :L12 2 ; :L13\r\n:L7 3"));
    // Run state is cleared at the end, but the label table stays.
    EXPECT_EQ(wb.m.LblPt[12], 6);
    EXPECT_EQ(wb.m.LblPt[13], 0);   // inside a comment
    EXPECT_EQ(wb.m.LblPt[7], 20);
    EXPECT_EQ(wb.m.LblPt[45], 0);
    bench.run(QStringLiteral("T 7:45 1"));   // not a label definition (and T is not a label)
    EXPECT_EQ(wb.m.LblPt[45], 0);

    RunResult r = bench.run(QStringLiteral("1 ' :L10001 2"));
    EXPECT_TRUE(r.printed.isEmpty() || r.printed.first().startsWith(QStringLiteral("  Extent Over")));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("  Extent Over  :LX  0 <= X <= 10000 "));
    EXPECT_EQ(r.stopSw, 10000);
}

TEST(Run, LongRunSavesItsDataRecord) {
    for (bool longRun : {false, true}) {
        TestBench bench;
        Workbench& wb = bench.wb();
        QTemporaryDir dir;
        wb.settings.cur.TmpDr = dir.path();
        wb.settings.cur.MDtRc = QStringLiteral("MN,0,80,D,RS,L,0,P");   // record and print
        wb.m.MmryN[1] = 4;
        bool advanced = false;   // the run takes 99 s or 100 s in all
        bench.fakes().yield.onYield = [&] {
            if (!std::exchange(advanced, true))
                bench.fakes().clock.advance(longRun ? 100000 : 99000);
        };
        RunResult r = bench.run(QStringLiteral("1P1*N"));
        EXPECT_EQ(r.stopSw, 0);
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("MmDtTmp.TXT"))), longRun);
    }
}

// A start at a label (Tm, Tw and Td timers and the start-label menu set PgStCntrl) goes on
// after the label's number: its last digit is no literal.
TEST(Run, StartAtALabelGoesOnAfterItsNumber) {
    const struct { const char* program; int label; const char* transcript; } cases[] = {
        {"1 ' :L12+4= '", 12, " 4.1 | 4.1 "},
        {"1 ' :L5 7 '", 5, " 7 | 7 "},
        {"1 ' :L3", 3, " .1 "},   // a label at the very end: the run ends at once
        {"1 ' :L0 2+3=", 0, " 5 "},
        {"1 ' :L4 3 '", 9, " 1 | 3 | 3 "},   // an undefined label: from the text start
    };
    for (const auto& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.f.TFX->setText(QString::fromUtf8(c.program));
        wb.f.PgStCntrl = c.label;
        wb.f.BxPctrF.takePrintLog();
        QmxStVBTr(wb);
        EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|').toStdString(), c.transcript) << c.program;
        EXPECT_EQ(wb.f.PgStCntrl, -2) << c.program;
    }
}

// The step count moves the steps counted into the total at each flush, also when #OtCnt has
// lowered OtCnt below them during the run.
TEST(Run, StepCountWhenOtCntIsLoweredDuringTheRun) {
    const struct { const char* program; const char* steps; } cases[] = {
        {"1 2 3 4 5 6 7 8 3#OtCnt 1 2", "VB12"},
        {"1#OtCnt 1 2 3 4 5", "VB7"},
        {"1 2 3 4 5 6 7 8 9 10 11 12 100000#OtCnt 1 2 2#OtCnt 5", "VB19"},
    };
    for (const auto& c : cases) {
        const RunResult r = runProgram(QString::fromUtf8(c.program));
        EXPECT_EQ(r.stopSw, 0) << c.program;
        EXPECT_TRUE(r.report.endsWith(QString::fromUtf8(c.steps))) << c.program << ": " << r.report.toStdString();
    }
}
