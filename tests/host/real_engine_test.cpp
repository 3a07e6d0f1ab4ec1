// Engine runs through the real libqmx.so: pieces for the built-in interpreter, graph blocks,
// HLT by "," and by Esc with resume by F11 and F12, starts at a label or the cursor, "u;",
// and the loader's failure path.
#include "host_bench.h"
#include "interp/run.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
SbDlFunction realEngine() {
    QString error;
    SbDlFunction f = loadEngineFrom({qEnvironmentVariable("TOVEXE_QMX")}, error);
    EXPECT_NE(f, nullptr) << error.toStdString();
    return f;
}

struct RealBench : HostBench {
    RealBench() { wb.SbDlEntry = realEngine(); }
};

// What the Esc key does during a run that executes: a stop request and a keyboard HLT.
void pressEsc(Workbench& wb) {
    wb.m.EscSw = 1;
    wb.f.HLTON = wb.f.DLLSt == 1 ? QStringLiteral("DllFrmKey") : QStringLiteral("FrmKey");
}
}  // namespace

TEST(RealEngine, ProgramsWithPiecesAndServices) {
    struct Case { const char* program; const char* transcript; };
    const Case cases[] = {
        {"3+4=", " 7 "},
        {"1 ' 2 ' 3", " 1 | 2 | 3 "},
        {"255 @h' 1", "FF[H]| 1 "},                          // "@" piece, then on in the engine
        {"@D", "QMX.DLL_Version 1.4022[4242]| .001 "},     // tmp starts at 0.001 in the engine
        {"300#OtCnt 5+1=", " 6 "},                          // a "#" piece reading its own operand
        {"7 \"8 \"", " 8 "},                                // record: the data text box
        {"0m1 5 :L1 LM1I_ G1 _ M1 '", " 5 | 5 "},
        {"gS 1gx 1gy gP 3 ' gE 5", " 3 | 5 "},              // a graph block and back
        {"gsL 1gx 1gy 1gz gp 4 ' gE 6", " 1 |X| 1 |Y| 1 |Z| 4 | 6 "},   // 3-D with axes
    };
    for (const Case& c : cases) {
        RealBench h;
        RunResult r = h.f12(QString::fromUtf8(c.program));
        EXPECT_EQ(r.transcript().toStdString(), c.transcript) << c.program;
        EXPECT_EQ(r.stopSw, 0) << c.program << " " << lastMessage(h.wb).toStdString();
    }
    RealBench h;
    h.f12(QStringLiteral("300#OtCnt 1"));
    EXPECT_EQ(h.wb.settings.cur.OtCnt, 300);
}

TEST(RealEngine, DataTextAndReportAfterARun) {
    RealBench h;
    RunResult r = h.f12(QStringLiteral("7 \" 8 \" E"));
    EXPECT_EQ(h.wb.f.BxTxD->text(), QStringLiteral("7\r\n8"));
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("E (DLL)  "))) << r.report.toStdString();
    EXPECT_TRUE(r.report.endsWith(QStringLiteral("s  DLL5  VB2"))) << r.report.toStdString();
}

TEST(RealEngine, PieceErrorsReportAtTheCommandInTheWholeProgram) {
    struct Case { const char* program; const char* message; };
    const Case cases[] = {
        {"1 2 V?", "V   DLLのとき有効 |ErPt=5  [EXE]"},
        {"1 gS 2 J1 gE", "gS[gs]~gE  Between    Non Code |ErPt=8  [EXE]"},
        {"1 gS 2/0= gE", "Error     / 0|ErPt=9  [DLL]"},
        {"1 G7", "Error    None :L |ErPt=4  [DLL]"},   // at the label's last digit
    };
    for (const Case& c : cases) {
        RealBench h;
        h.f12(QString::fromUtf8(c.program));
        EXPECT_EQ(lastMessage(h.wb).toStdString(), c.message) << c.program;
    }
}

TEST(RealEngine, CommaHoldsAndF11OrF12Continue) {
    for (bool f11 : {false, true}) {
        RealBench h;
        RunResult r = h.f12(QStringLiteral("5 ' , 6 '"));
        EXPECT_EQ(r.transcript(), QStringLiteral(" 5 "));
        EXPECT_EQ(h.wb.f.HLTON, QStringLiteral("DllCode"));
        EXPECT_EQ(r.status, QStringLiteral("5  5  ReOpen --> F11, F12"));
        if (f11)
            QmxStVB(h.wb);
        else
            QmxStDll(h.wb);
        r = h.result();
        EXPECT_EQ(r.transcript(), QStringLiteral(" 5 | 6 | 6 "));
        EXPECT_EQ(h.wb.f.PgON, 0);
    }
}

TEST(RealEngine, EscHaltsALongLoopAndF12ResumesWhereItStopped) {
    RealBench h;
    int yields = 0;
    h.bench.fakes().yield.onYield = [&] {
        if (++yields == 3 && h.wb.f.PgON == 1)
            pressEsc(h.wb);
        h.bench.fakes().clock.advance(10);   // every budget return may yield
    };
    // Counts M1 up to 100000, then prints it.
    RunResult r = h.f12(QStringLiteral("0m1 100000 :L1 LM1I_ G1 _ M1 '"));
    ASSERT_EQ(h.wb.f.HLTON, QStringLiteral("DllFrmKey"));
    EXPECT_TRUE(r.printed.isEmpty());
    EXPECT_EQ(h.wb.m.EscSw, 1);
    const double counted = h.wb.m.MmryM[1];
    EXPECT_GT(counted, 0);
    EXPECT_LT(counted, 100000);
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("HLT "))) << r.report.toStdString();
    QmxStDll(h.wb);   // F12 releases the hold and the loop goes on to its end
    r = h.result();
    EXPECT_EQ(r.transcript(), QStringLiteral(" 100000 | 100000 "));
    EXPECT_EQ(h.wb.m.EscSw, 0);
    EXPECT_EQ(h.wb.f.PgON, 0);
}

TEST(RealEngine, EscHoldThenF11ContinuesTheEngineRun) {
    RealBench h;
    bool pressed = false;
    h.bench.fakes().yield.onYield = [&] {
        if (!pressed && h.wb.f.PgON == 1) {
            pressed = true;
            pressEsc(h.wb);
        }
    };
    h.f12(QStringLiteral("0m1 3000 :L1 LM1I_ G1 _ M1 '"));
    ASSERT_EQ(h.wb.f.HLTON, QStringLiteral("DllFrmKey"));
    QmxStVB(h.wb);
    EXPECT_EQ(h.result().transcript(), QStringLiteral(" 3000 | 3000 "));
    EXPECT_TRUE(h.wb.f.Lbl[3].text().startsWith(QStringLiteral("PgEnd (DLL)"))) << h.wb.f.Lbl[3].text().toStdString();
}

TEST(RealEngine, StartsAtALabelOfTheCurrentTextOrAtTheCursor) {
    {
        RealBench h;
        h.wb.f.TFX->setText(QStringLiteral("1 ' :L2 2 ' :L3 3 '"));
        h.wb.f.PgStCntrl = 3;
        h.wb.f.BxPctrF.takePrintLog();
        QmxStDllTr(h.wb);
        EXPECT_EQ(h.result().transcript(), QStringLiteral(" 3 | 3 "));
        EXPECT_EQ(h.wb.f.PgStCntrl, -2);
    }
    {   // an undefined label starts at the text start
        RealBench h;
        h.wb.f.TFX->setText(QStringLiteral("1 '"));
        h.wb.f.PgStCntrl = 9;
        h.wb.f.BxPctrF.takePrintLog();
        QmxStDllTr(h.wb);
        EXPECT_EQ(h.result().transcript(), QStringLiteral(" 1 | 1 "));
    }
    {
        RealBench h;
        h.wb.settings.cur.PgStP = 1;
        h.wb.f.TFX->setText(QStringLiteral("1 ' 2 '"));
        h.wb.f.TFX->setSelStart(4);
        h.wb.f.BxPctrF.takePrintLog();
        QmxStDll(h.wb);
        EXPECT_EQ(h.result().transcript(), QStringLiteral(" 2 | 2 "));
    }
}

TEST(RealEngine, HostTextFollowsBytesRewrittenByOverwrite) {
    RealBench h;
    // "u;" copies "@h'" over "zzz" after label 255; the "@" piece then reads the new text.
    RunResult r = h.f12(QStringLiteral("255u;@h'\r\n:L255 zzz 7 '"));
    EXPECT_EQ(r.transcript().toStdString(), "FF[H]| 7 | 7 ") << lastMessage(h.wb).toStdString();
    EXPECT_EQ(h.wb.f.TFX->text(), QStringLiteral("255u;@h'\r\n:L255 zzz 7 '"));   // the box is not changed
}

// A program edited during a hold runs as edited: the host writes the new bytes, numbers
// them anew, and the loop's literal is read again instead of what the engine decoded.
TEST(RealEngine, ProgramEditedDuringAHoldRunsAsEdited) {
    RealBench h;
    RunResult r = h.f12(QStringLiteral("0m2 :L1 M2+5=m2 M2 ' , G1"));
    ASSERT_EQ(h.wb.f.HLTON, QStringLiteral("DllCode"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 5 "));
    const int32_t number = h.wb.m.PgCtl[qmx::pgctl::kProgramGeneration];
    EXPECT_NE(number, 0);
    QmxStDll(h.wb);
    EXPECT_EQ(h.result().transcript(), QStringLiteral(" 5 | 10 "));
    h.wb.f.TFX->setText(QStringLiteral("0m2 :L1 M2+7=m2 M2 ' , G1"));
    h.wb.f.TFX->setModified(true);
    QmxStDll(h.wb);
    EXPECT_EQ(h.result().transcript(), QStringLiteral(" 5 | 10 | 17 "));
    EXPECT_NE(h.wb.m.PgCtl[qmx::pgctl::kProgramGeneration], number);
}

TEST(RealEngine, RangeNoteOfAnExtendedTmp) {
    RealBench h;
    h.f12(QStringLiteral("1E400"));
    EXPECT_EQ(h.wb.f.Lbl[4].text(), QStringLiteral(" +- 10^+308 < tmp(DLL)"));
}

TEST(EngineLibrary, MissingLibraryOrSymbolGivesTheLoaderText) {
    QString error;
    EXPECT_EQ(loadEngineFrom({QStringLiteral("/nonexistent/libqmx.so")}, error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libqmx.so"))) << error.toStdString();
    EXPECT_EQ(loadEngineFrom({QStringLiteral("relative/libqmx.so")}, error), nullptr);   // never a relative path
    const QString libm = QStringLiteral("/lib/x86_64-linux-gnu/libm.so.6");
    if (QFile::exists(libm)) {
        EXPECT_EQ(loadEngineFrom({libm}, error), nullptr);
        EXPECT_TRUE(error.contains(QStringLiteral("SbDl"))) << error.toStdString();
    }
}

TEST(EngineLibrary, ProgramWithoutItsLibraryReportsTheLoadFailure) {
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("tovexe"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TOVEXE_BIN"), bin));
    QFile program(dir.filePath(QStringLiteral("p.qmx")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("1 '");
    program.close();
    QProcess p;
    p.start(bin, {QStringLiteral("--batch"), QStringLiteral("--engine"), program.fileName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(out.startsWith(QStringLiteral("Error in loading DLL  ("))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ErrNmbr = 48"))) << out.toStdString();
}

TEST(RealEngine, PrintPiecesMatchTheBuiltInRun) {
    for (const char* program : {"2 PJ 5", "gS 1gx 1gy 2 gJ gE 5", "3 P;J 1"}) {
        RealBench engine;
        TestBench builtIn;
        for (Workbench* wb : {&engine.wb, &builtIn.wb()}) {
            wb->m.MmryJ[2] = QStringLiteral("two");
            wb->m.MmryJ[3] = QStringLiteral("three");
        }
        const RunResult dll = engine.f12(QString::fromUtf8(program));
        const RunResult vb = builtIn.run(QString::fromUtf8(program));
        EXPECT_EQ(dll.transcript().replace(QStringLiteral(".001"), QStringLiteral(".1")).toStdString(),
                  vb.transcript().toStdString())
            << program << " " << lastMessage(engine.wb).toStdString();
        EXPECT_EQ(dll.stopSw, vb.stopSw) << program;
    }
}

// A "u;" line with non-Latin text: the engine copies bytes (0x80 for such a character), the
// host's copy of the text takes the characters, so a piece reading it prints them. Also when
// the bytes do not change (two non-Latin texts of one length) and for two copies in one call.
TEST(RealEngine, HostTextTakesTheCharactersOverwriteWrote) {
    struct Case { const char* program; const char* transcript; };
    const Case cases[] = {
        {"1 u;P3;日本語\r\nG1\r\n:L1 5          ", "日本語     | 1 "},
        {"1 u;P3;日本\r\nG1\r\n:L1 P3;中国\r\n", "日本| 1 "},
        {"1 u;P3;日本\r\n2 u;P3;中国\r\nG1\r\n:L1 P3;ab\r\nG2 \r\n:L2 P3;xy\r\n", "日本|中国| 2 "},
    };
    for (const Case& c : cases) {
        RealBench h;
        RunResult r = h.f12(QString::fromUtf8(c.program));
        EXPECT_EQ(r.transcript().toStdString(), c.transcript) << c.program << " " << lastMessage(h.wb).toStdString();
        EXPECT_EQ(h.wb.f.TFX->text(), QString::fromUtf8(c.program));   // the box is not changed
    }
}
