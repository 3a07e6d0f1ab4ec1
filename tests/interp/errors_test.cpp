// Error reports: message lines, positions, kinds with range texts, TxtM0, the cursor,
// message stacking and the run-time failure model.
#include "interp/errors.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

// The code page's code in parentheses has no leading zeros; only the low byte in brackets has two digits.
TEST(Errors, NonCodeWritesTheCodeWithoutLeadingZeros) {
    // The brackets hold the Unicode value and the parentheses the code page's code. The two agree
    // for the single-byte characters here and differ for U+3042, which is 82A0 in Shift_JIS. NUL
    // is appended as a QChar so that it is a real character of the program.
    const struct { QString program; QString first; } cases[] = {
        {QStringLiteral("1 \t"), QStringLiteral("\t [0009] (9)   Non Code ")},
        {QStringLiteral("1 ") + QChar(0), QChar(0) + QStringLiteral(" [0000] (0)   Non Code ")},
        {QStringLiteral("1 \x01"), QStringLiteral("\x01 [0001] (1)   Non Code ")},
        {QStringLiteral("1 ?"), QStringLiteral("? [003F] (3F)   Non Code ")},
        {QStringLiteral("1 ") + QChar(0x3042), QChar(0x3042) + QStringLiteral(" [3042] (82A0)   Non Code ")},
    };
    for (const auto& c : cases) {
        const RunResult r = runProgram(c.program);
        EXPECT_EQ(r.printed.value(0), c.first) << c.program.toStdString();
    }
}

TEST(Errors, DispatcherMessages) {
    struct Case { const char* program; const char* first; const char* second; };
    // ErPt counts from one, so the "?" at offset 2 gives 3. When a command lacks a valid second
    // character, the report points at the command and not at the character that failed: "hx" gives
    // 1, and ":Lx" gives 2, the "L".
    const Case cases[] = {
        {"1 ? 2", "? [003F] (3F)   Non Code ", "ErPt=3  [EXE]"},
        {"1 あ", "あ [3042] (82A0)   Non Code ", "ErPt=3  [EXE]"},
        {"\t", "\t [0009] (9)   Non Code ", "ErPt=1  [EXE]"},
        {"k", "k [006B] (6B)   Non Code ", "ErPt=1  [EXE]"},
        {"1 V", "V   DLLのとき有効 ", "ErPt=3  [EXE]"},
        {"u", "u   DLLのとき有効 ", "ErPt=1  [EXE]"},
        {"hx", "h_ ", "ErPt=1  [EXE]"},
        {"1 @", "@_ ", "ErPt=3  [EXE]"},
        {"$", "$_ ", "ErPt=1  [EXE]"},
        {":Lx", ":L_ ", "ErPt=2  [EXE]"},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        ASSERT_EQ(r.printed.size(), 2) << c.program;
        EXPECT_EQ(r.printed[0].toStdString(), c.first) << c.program;
        EXPECT_EQ(r.printed[1].toStdString(), c.second) << c.program;
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
}

TEST(Errors, ReportStopsRunPutsCursorAndKeepsMessage) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Filled beforehand so that the empty text checked below proves the report cleared the label.
    wb.f.Lbl[10].setText(QStringLiteral("Tm"));
    RunResult r = bench.run(QStringLiteral("1 2 3 4 5 6 7 8 ?"));
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.f.DLLSt, -1);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("0"));
    EXPECT_EQ(wb.f.TFX->selStart(), 16);          // before the "?" (17th character)
    EXPECT_EQ(wb.m.TxtM[0], QStringLiteral("? [003F] (3F)   Non Code \r\nErPt=17  [EXE]"));
    EXPECT_EQ(wb.m.TxtMF[0], QStringLiteral("M0Er.TXT"));
    EXPECT_EQ(wb.f.Lbl[10].text(), QString());
    EXPECT_EQ(wb.f.BxPctrF.foreColor(), wb.settings.cur.PFClr);   // yellow only for the message
    // A run ended by an error leaves no normal end report.
    EXPECT_EQ(r.report, QString());
}

TEST(Errors, KindsAppendTheirRangeTexts) {
    struct Case { const char* kind; const char* detail; const char* first; };
    // The kind selects the range text put behind the detail, while ErMsg adds only a blank. The
    // detail is taken as it is: the two blanks in "E  " stay, which makes four before "Extent
    // Over".
    const Case cases[] = {
        {"MEr", "MNX", "MNX  Extent Over   MX  0 <= X <= 20050 "},
        {"NEr", "N_", "N_  Extent Over   NX  0 <= X <= 2050 "},
        {"XEr", "X_", "X_  Extent Over   XN  0 <= N <= 1050 "},
        {"JEr", "J_", "J_  Extent Over   JX  0 <= X <= 22000 "},
        {"AEr", "A_", "A_  Extent Over   XN  0 <= N <= 1000 "},
        {"LEr", "G", "G  Extent Over  :LX  0 <= X <= 10000 "},
        {"TmpMEr", "I_", "I_  Extent Over   -2147483648 <= X <= 2147483647 "},
        {"tmpMVBEr", "E  ", "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 "},
        {"ErMsg", "MmryNo < 0", "MmryNo < 0 "},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        bench.run(QStringLiteral("1 2 3 4"));
        // The finished run left DLLSt at -1, and outside a run the position is reported as 0. With
        // 0 here, the report takes its position from PgPt, so 9 appears as ErPt=9.
        wb.f.DLLSt = 0;   // as inside a run
        wb.m.PgLen = 20;
        wb.m.PgPt = 9;
        reportError(wb, QStringLiteral("Mmry"), QString::fromUtf8(c.detail), QString::fromLatin1(c.kind));
        const QStringList& log = wb.f.BxPctrF.printLog();
        ASSERT_GE(log.size(), 2);
        // The earlier run may have printed too, so the message and its position are looked up from
        // the end of the log.
        EXPECT_EQ(log[log.size() - 2].toStdString(), c.first) << c.kind;
        EXPECT_EQ(log.last(), QStringLiteral("ErPt=9  [EXE]")) << c.kind;
    }
}

TEST(Errors, OutsideARunHasNoPositionAndNpgKindShowsNone) {
    TestBench bench;
    Workbench& wb = bench.wb();
    reportError(wb, QStringLiteral("X"), QStringLiteral("oops"));
    EXPECT_EQ(wb.f.BxPctrF.printLog().last(), QStringLiteral("ErPt=0  [EXE]"));
    reportError(wb, QStringLiteral("X"), QStringLiteral("menu error"), QStringLiteral("ErMsgNPg"));
    // This kind leaves out the ErPt line, so the message itself is the last entry.
    EXPECT_EQ(wb.f.BxPctrF.printLog().last(), QStringLiteral("menu error "));
}

TEST(Errors, RuntimeFailures) {
    TestBench bench;
    Workbench& wb = bench.wb();
    reportFailure(wb, QStringLiteral("FXPG"), rt::Overflow);
    EXPECT_EQ(wb.f.BxPctrF.printLog().mid(0), (QStringList{QStringLiteral("Overflow"), QStringLiteral("ErrNmbr = 6")}));
    EXPECT_EQ(wb.m.StopSw, 10000);

    // Empties the log so that the next comparison sees only the second failure, which prints a
    // single line without an error number.
    wb.f.BxPctrF.takePrintLog();
    reportFailure(wb, QStringLiteral("FXPG"), rt::DivisionByZero);
    EXPECT_EQ(wb.f.BxPctrF.printLog(), QStringList{QStringLiteral("TOVEX.EXE  ProcessStop")});

    // A cancelled file dialog stops silently: no message, no cursor move.
    TestBench quiet;
    quiet.wb().f.TFX->setText(QStringLiteral("abc"));
    // Placed away from the start, so that a report moving the cursor would be noticed. StopSw then
    // holds the cancel number itself instead of 10000.
    quiet.wb().f.TFX->setSelStart(2);
    reportFailure(quiet.wb(), QStringLiteral("TxtFOpn"), rt::Cancelled);
    EXPECT_TRUE(quiet.wb().f.BxPctrF.printLog().isEmpty());
    EXPECT_EQ(quiet.wb().m.StopSw, rt::Cancelled);
    EXPECT_EQ(quiet.wb().f.TFX->selStart(), 2);

    // Input past the end of a text file read is a plain message.
    TestBench text;
    // ErrEXE takes the failure from pendingError and the name of the failing routine from ErrSN,
    // so both must be set before the direct call.
    text.wb().m.pendingError = RuntimeError{rt::PastEndOfFile, QString()};
    text.wb().m.ErrSN = QStringLiteral("TxtFOpn");
    ErrEXE(text.wb(), QStringLiteral("OnEr"));
    EXPECT_EQ(text.wb().f.BxPctrF.printLog().value(0), QStringLiteral("標準のTextFileでない "));
}

TEST(Errors, MessagesStackAndWrapAt1800) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.WndSt = 7;    // a layout without its own factor: 700 per message
    std::vector<int> ys;
    for (int i = 0; i < 4; ++i) {
        reportError(wb, QStringLiteral("X"), QStringLiteral("e"));
        ys.push_back(wb.m.ErrYPt);
    }
    // Each message moves down by 700 from 25. The fourth would start at 2125, beyond 1800, so it
    // goes back to the top.
    EXPECT_EQ(ys, (std::vector<int>{25, 725, 1425, 25}));
    // A new run starts on a cleared picture box at the top again.
    RunResult r = bench.run(QStringLiteral("?"));
    EXPECT_EQ(wb.m.ErrYPt, 25);
}

TEST(Errors, CopiesEngineStatusCells) {
    TestBench bench;
    Workbench& wb = bench.wb();
    for (int i = 0; i <= 5; ++i)
        wb.m.ErSt[i] = 10 + i;
    // The cells hold 10 to 15, all different, so a copy that shifted or swapped cells would fail.
    // The report puts cells 0 to 5 into 100 to 105.
    reportError(wb, QStringLiteral("X"), QStringLiteral("e"));
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(wb.m.ErSt[100 + i], 10 + i);
}

TEST(Errors, AnyTextEndsCleanlyWithTheCursorInside) {
    // Odd characters, lone surrogates, NUL, CR or LF alone, and a long text.
    const QString texts[] = {
        QString(QChar(0)) + QStringLiteral("1"),
        QString(QChar(0xD800)) + QStringLiteral(" 2"),
        QStringLiteral("1\r2\n3"),
        QString(QChar(0xDC00)),
        QStringLiteral("1 2 3 ("),
        QStringLiteral("::"),
        QStringLiteral(":"),
        QStringLiteral("."),
        QStringLiteral("-"),
        QStringLiteral("E"),
        QString(200000, QLatin1Char('9')),
    };
    for (const QString& t : texts) {
        // A new bench for each text keeps the cursor and run state of one case from hiding a
        // failure in the next.
        TestBench bench;
        RunResult r = bench.run(t);
        const int cursor = bench.wb().f.TFX->selStart();
        EXPECT_GE(cursor, 0);
        // Equal to the length is allowed: it is the place after the last character.
        EXPECT_LE(cursor, bench.wb().f.TFX->length());
        EXPECT_EQ(bench.wb().f.PgON, 0);
    }
}
