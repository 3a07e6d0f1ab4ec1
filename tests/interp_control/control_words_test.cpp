// The "%" control words on memories, text memories, the data text box, the clipboard and
// the boxes; the word reader's errors; the registry of subsystem words; cursor words.
#include "interp/control_registry.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

TEST(ControlWords, MemoryClears) {
    struct Case { const char* word; const char* status; bool m, n, x, j; };
    const Case cases[] = {
        {"MC", "M Memory  Clear", true, false, false, false},
        {"NC", "N Memory  Clear", false, true, false, false},
        {"XC", "X Memory  Clear", false, false, true, false},
        {"JC", "J Memory  Clear", false, false, false, true},
        {"MNXJC", "Memory ( N, M, X, J )  Clear", true, true, true, true},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Module& m = bench.wb().m;
        m.MmryM[20050] = 7;
        m.MmryN[3] = 1.5;
        m.MmryX[1050] = 2;
        m.MmryXD[5] = 9;
        m.MmryJ[22000] = QStringLiteral("a");
        RunResult r = bench.run(QStringLiteral("%%1 5").arg(QString::fromLatin1(c.word)));
        EXPECT_EQ(r.status.toStdString(), c.status) << c.word;
        EXPECT_EQ(r.tmp, 5) << c.word;
        EXPECT_EQ(m.MmryM[20050] == 0, c.m) << c.word;
        EXPECT_EQ(m.MmryN[3] == 0, c.n) << c.word;
        EXPECT_EQ(m.MmryX[1050] == 0 && m.MmryXD[5] == 0, c.x) << c.word;
        EXPECT_EQ(m.MmryJ[22000].isEmpty(), c.j) << c.word;
    }
}

TEST(ControlWords, ReaderErrorsAndUnknownWords) {
    struct Case { const char* program; const char* first; };
    const Case cases[] = {
        {"%Foo ", "%_ "},
        {"1 %MC", "Space or ,None "},
        {"% MC", "Space or ,None Character "},
        {"%A ", "%A_ "},
        {"%Ax ", "%A_ "},
        {"%A1001 ", "%  Extent Over   XN  0 <= N <= 1000 "},
        {"%AN2051 ", "%  Extent Over   NX  0 <= X <= 2050 "},
        {"%TC ", "Invalid [Program in Process] "},
        {"%mc ", "%_ "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        ASSERT_GE(r.printed.size(), 1) << c.program;
        EXPECT_EQ(r.printed[0].toStdString(), c.first) << c.program;
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
    // The word ends at a blank, "," (a HLT) or a line end, which the step loop then takes.
    RunResult r = runProgram(QStringLiteral("%MC\n4' %NC,5'"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 4 | 5 | 5 "));
    EXPECT_EQ(r.stopSw, 0);
    // "%" before "G" does nothing: the "G" is the next command.
    r = runProgram(QStringLiteral("%G1 5' :L1 6'"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 6 | 6 "));
}

TEST(ControlWords, SubsystemWordsGoThroughTheRegistry) {
    // This bench installs no subsystem: the serial line, media, picture and layout words have
    // no handler here (their own tests run them installed), and "DD" has none anywhere yet.
    for (const char* w : {"CTS", "*S", "PMC", "S3", "AC", "CI", "MH0", "CBF", "DD"}) {
        TestBench bench;
        const QString word = QString::fromLatin1(w);
        RunResult r = bench.run(QStringLiteral("%") + word + QStringLiteral(" 5"));
        const QString text = QStringLiteral("%") + word + QStringLiteral("  Command Not Available Yet");
        EXPECT_EQ(r.status, text) << w;
        ASSERT_GE(r.printed.size(), 1) << w;
        EXPECT_EQ(r.printed[0], text + u' ') << w;
        EXPECT_EQ(r.stopSw, 10000) << w;
    }
    // A registered handler runs instead, with the word, and the run goes on.
    static QString seen;
    ScopedControlWord scoped(QStringLiteral("CTS"), [](Workbench& wb, const QString& word) {
        seen = word;
        wb.f.Lbl[2].setText(QStringLiteral("sent"));
    });
    RunResult r = runProgram(QStringLiteral("%CTS 5"));
    EXPECT_EQ(seen, QStringLiteral("CTS"));
    EXPECT_EQ(r.status, QStringLiteral("sent"));
    EXPECT_EQ(r.tmp, 5);
    EXPECT_EQ(r.stopSw, 0);
}

TEST(ControlWords, TextMemoriesDataTextAndClipboard) {
    struct Case {
        const char* word;
        const char* status;
        const char* txtM2;        // TxtM2 afterwards (null: unchanged "two")
        const char* txtMF2;       // its file name (null: unchanged "two.txt")
        const char* dataText;     // data text afterwards (null: unchanged "data")
        const char* clipboard;    // clipboard afterwards (null: unchanged "clip")
    };
    const Case cases[] = {
        {"M2D", "[DtTxtBx]  TxtM2  Copy", "data", "DtTxtBxCpy.TXT", nullptr, nullptr},
        {"m2D", "[DtTxtBx]  TxtM2  Add", "twodata", nullptr, nullptr, nullptr},
        {"M2C", "[Clipboard]  TxtM2 Copy", "clip", "ClpbrdCpy.TXT", nullptr, nullptr},
        {"m2C", "[Clipboard]  TxtM2 Add", "twoclip", nullptr, nullptr, nullptr},
        {"CM2", "[TxtM2]    Clipboard Copy", nullptr, nullptr, nullptr, "two"},
        {"DM2", "[TxtM2]  DtTxtBx  Copy", nullptr, nullptr, "two", nullptr},
        {"TM2C", "TxtM2 Clear", "", "", nullptr, nullptr},
        {"DCb", "[Clipboard]      DtTxtBx Copy", nullptr, nullptr, "clip", nullptr},
        {"dCb", "[Clipboard]     DtTxtBx Add", nullptr, nullptr, "dataclip", nullptr},
        {"CbD", "[DtTxtBx]     Copy to Clipboard", nullptr, nullptr, nullptr, "data"},
        {"TMC", "TextMemory (TxtM0 ~ 3)  Clear", "", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.m.TxtM[2] = QStringLiteral("two");
        wb.m.TxtMF[2] = QStringLiteral("two.txt");
        wb.f.BxTxD->setText(QStringLiteral("data"));
        bench.fakes().clipboard.setText(QStringLiteral("clip"));
        RunResult r = bench.run(QStringLiteral("%") + QString::fromLatin1(c.word) + QStringLiteral(" "));
        EXPECT_EQ(r.status.toStdString(), c.status) << c.word;
        EXPECT_EQ(r.stopSw, 0) << c.word;
        EXPECT_EQ(wb.m.TxtM[2].toStdString(), c.txtM2 ? c.txtM2 : "two") << c.word;
        EXPECT_EQ(wb.m.TxtMF[2].toStdString(), c.txtMF2 ? c.txtMF2 : "two.txt") << c.word;
        EXPECT_EQ((wb.f.BxTxD->text() + wb.f.DtAft).toStdString(), c.dataText ? c.dataText : "data") << c.word;
        EXPECT_EQ(bench.fakes().clipboard.text().toStdString(), c.clipboard ? c.clipboard : "clip") << c.word;
    }
}

TEST(ControlWords, BinaryMemoriesAndBoxes) {
    TestBench bench;
    Workbench& wb = bench.wb();
    for (int n = 0; n <= 4; ++n)
        wb.m.BnryM[n] = Module::BinaryMemory{QByteArray("xy"), 2, 1, QStringLiteral("f.bin")};
    RunResult r = bench.run(QStringLiteral("%BM2C "));
    EXPECT_EQ(r.status, QStringLiteral("BnryM2 Clear"));
    EXPECT_TRUE(wb.m.BnryM[2].BnryMDt.isEmpty());
    EXPECT_EQ(wb.m.BnryM[2].BnryMSw, 0);
    EXPECT_EQ(wb.m.BnryM[1].BnryMSw, 1);
    r = bench.run(QStringLiteral("%BMC "));
    EXPECT_EQ(r.status, QStringLiteral("BinaryMemory (BnryM0~3)  Clear"));
    for (int n = 0; n <= 4; ++n)
        EXPECT_TRUE(wb.m.BnryM[n].BnryMF.isEmpty()) << n;

    wb.f.BxTxD->setText(QStringLiteral("data"));
    wb.f.DtFNm = QStringLiteral("d.txt");
    r = bench.run(QStringLiteral("%D1 %DC "));
    EXPECT_TRUE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(wb.f.BxTxD->text(), QString());
    EXPECT_EQ(wb.f.DtFNm, QString());
    r = bench.run(QStringLiteral("%D0 "));
    EXPECT_FALSE(wb.f.BxTxD->isVisible());
    r = bench.run(QStringLiteral("7' %PC 8'"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 7 | 8 | 8 "));   // the print log keeps the cleared lines
}

TEST(ControlWords, CursorWords) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.EndCr = 0;   // the end of the run leaves the cursor where the word put it
    // Three rows; the program itself is the text of the box.
    auto run = [&](const QString& tmp, const QString& word) {
        return bench.run(tmp + QStringLiteral(" %") + word + QStringLiteral(" \r\n;row two\r\n;row three"));
    };
    RunResult r = run(QStringLiteral("5"), QStringLiteral("CJ"));
    EXPECT_EQ(r.report.left(5), QStringLiteral("PgEnd"));   // the run report replaces Lbl3
    EXPECT_EQ(wb.f.TFX->selStart(), 4);
    r = run(QStringLiteral("3"), QStringLiteral("CG"));
    EXPECT_EQ(wb.f.TFX->selStart(), int(QStringLiteral("3 %CG \r\n;row two\r\n").size()));
    r = run(QStringLiteral("99"), QStringLiteral("CG"));   // past the last row: its last character
    EXPECT_EQ(wb.f.TFX->selStart(), wb.f.TFX->length() - 1);
    wb.settings.cur.CrPtJ[4] = 3;
    r = run(QStringLiteral("0"), QStringLiteral("CJ4"));
    EXPECT_EQ(r.status, QStringLiteral("ChrctrNumber  3 ( M4 )"));
    EXPECT_EQ(wb.f.TFX->selStart(), 2);
}
