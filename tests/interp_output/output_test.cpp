// Output of tmp, the print columns, the data text box and the "@" conversions.
#include "interp/convert_display.h"
#include "interp/output.h"
#include "support/test_bench.h"
#include "text/data_text_box.h"
#include <gtest/gtest.h>

namespace {
// Returns an empty text for a run that printed nothing, so the comparison fails and nothing is
// indexed.
QString firstLine(const RunResult& r) { return r.printed.isEmpty() ? QString() : r.printed.first(); }
}  // namespace

// Walks PrntC through its three outcomes on one bench, each step starting from the column the step
// before it left.
TEST(PrintColumns, NextColumnWhenFullAndClearedAfterTheLast) {
    TestBench bench;
    Workbench& wb = bench.wb();
    PictureCanvas& pic = wb.f.BxPctrF;
    // With a width of 4000 and PrntPtX set to 2, the columns start at 0 and 2000.
    pic.setScale(0, 0, 4000, 2000);
    wb.f.PrntPt = 0;
    wb.f.PrntPtX = 2;
    pic.setCurrentY(100);
    PrntC(wb);   // room left in the column
    EXPECT_EQ(pic.currentX(), 0);
    EXPECT_EQ(pic.currentY(), 100);
    // One unit lower than the last place where 1.2 text heights still fit, so the step to the next
    // column is tested right at its limit.
    pic.setCurrentY(2000 - 1.2 * pic.textHeight(QStringLiteral("A")) + 1);
    PrntC(wb);
    EXPECT_EQ(wb.f.PrntPt, 2000);
    EXPECT_EQ(pic.currentX(), 2000);
    EXPECT_EQ(pic.currentY(), 0);
    // A mark in the first column. It turns back to the background colour only if the box is really
    // cleared, not if just the position is reset.
    pic.pset(100, 100, 0x0000FF);
    pic.setCurrentY(1999);
    PrntC(wb);   // past the last column: the box is cleared
    EXPECT_EQ(wb.f.PrntPt, 0);
    EXPECT_EQ(pic.currentX(), 0);
    EXPECT_EQ(pic.currentY(), 0);
    EXPECT_EQ(pic.pointColor(100, 100), pic.backColor());
}

TEST(PrintColumns, ManyLinesFillTwoColumnsThenStartOver) {
    TestBench bench;
    QString program;
    for (int i = 0; i < 400; ++i)
        program += QStringLiteral("%1 ' ").arg(i);
    RunResult r = bench.run(program);
    // The program prints 400 values itself, the last at index 399. The line after it comes from
    // the program ending without E.
    EXPECT_EQ(r.printed.size(), 401);
    EXPECT_EQ(r.printed.at(399), QStringLiteral(" 399 "));
    // Every line went into one of the two columns of the print coordinates.
    EXPECT_TRUE(bench.wb().f.PrntPt == 0 || bench.wb().f.PrntPt == 2000);
}

TEST(OutputOfTmp, ShowPrintAndRecord) {
    TestBench bench;
    // The 7 follows the output sign and E ends the run, so the status still shows 2.5.
    RunResult r = bench.run(QStringLiteral("2.5 ` 7 E"));
    EXPECT_EQ(r.status, QStringLiteral("2.5  2"));   // the shadow of the literal 2.5
    r = bench.run(QStringLiteral("1 \" 2.5 \" -3 \" E"));
    // The line ends stand between the values; there is none after the last. Nothing reaches the
    // picture box.
    EXPECT_EQ(bench.wb().f.BxTxD->text(), QStringLiteral("1\r\n2.5\r\n-3"));
    EXPECT_TRUE(r.printed.isEmpty());
}

TEST(OutputOfTmp, LongDataTextKeepsTheOrderOfValues) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // The 300 six-digit values need 300 * 6 + 299 * 2 = 2398 characters, well over this limit, so
    // the rest must go to DtAft. dataText joins both parts in order.
    wb.settings.cur.TxtEx = 1000;
    QString program;
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        program += QStringLiteral("%1 \" ").arg(100000 + i);
        expected << QString::number(100000 + i);
    }
    bench.run(program + QStringLiteral("E"));
    EXPECT_LE(wb.f.BxTxD->length(), 1000);
    EXPECT_FALSE(wb.f.DtAft.isEmpty());
    EXPECT_EQ(dataText(wb), expected.join(QStringLiteral("\r\n")));
}

TEST(DataTextBox, PageIsCutAtALineEndNearTheLimit) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.TxtEx = 1000;
    // The line end is at 995, within the last 200 characters before the limit of 1000. The page
    // stops before it, and the line end itself opens DtAft, so that nothing is lost when the parts
    // are joined.
    QString whole = QString(995, u'a') + QStringLiteral("\r\n") + QString(50, u'b');
    DTxt32Rc(wb, whole);
    EXPECT_EQ(wb.f.BxTxD->text(), QString(995, u'a'));
    EXPECT_TRUE(wb.f.DtAft.startsWith(QStringLiteral("\r\nbbb")));
    EXPECT_EQ(dataText(wb), whole);
    // Without a line end in the last 200 characters the page is cut at the limit.
    whole = QString(1500, u'c');
    DTxt32Rc(wb, whole);
    EXPECT_EQ(wb.f.BxTxD->length(), 1000);
    EXPECT_EQ(dataText(wb), whole);
    // The new line belongs after the hidden rest, not after the visible 1000 characters.
    appendDataLine(wb, QStringLiteral("x"));
    EXPECT_EQ(dataText(wb), whole + QStringLiteral("\r\nx"));
}

TEST(ConvertDisplay, ConversionsToThePictureBox) {
    struct Case { const char* program; const char* line; };
    // 300 is 12C and 31 is 1F in hexadecimal, just outside 20 to FF. 300.9 loses its fraction and
    // gives 12C. Negative numbers are shown as 32-bit two's complement. -0.5 keeps its sign
    // although its whole part is 0.
    const Case cases[] = {
        {"65@A'", "A"},
        {"300@A'", "Extent Over  20 <= X <= FF [H]"},
        {"31@A'", "Extent Over  20 <= X <= FF [H]"},
        {"12354@U'", "あ"},
        {"65536@U'", "Extent Over  0020 <= X <= FFFF [H]"},
        {"255@h'", "FF[H]"},
        {"-1@h'", "FFFFFFFF[H]"},
        {"5@b'", "0101[b]"},
        {"-1@b'", "11111111111111111111111111111111[b]"},
        {"300.9@h'", "12C[H]"},
        {"12.05125@d'", "   12゜ 3′ 4.50000000″"},
        {"-0.5@t'", "   -0h 30m  0.00000000s"},
        {"12.05125@t'", "   12h  3m  4.50000000s"},
        {"59.999999999999@d'", "   60゜ 0′ 0.00000000″"},   // carries up to the whole part
        {"-1.5@d'", "   -1゜30′ 0.00000000″"},
        {"1E60@d'", " hour min sec "},
        {"1E60@t'", "h m s"},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        // A value out of range prints its message as the result, and the run still ends normally.
        EXPECT_EQ(r.stopSw, 0) << c.program;
        EXPECT_EQ(firstLine(r), QString::fromUtf8(c.line)) << c.program;
    }
    EXPECT_EQ(runProgram(QStringLiteral("1E60@d'")).status, QStringLiteral("Extent Over  |x| <= 10^50"));
}

TEST(ConvertDisplay, ConversionsToTheDataTextHaveNoLineBreak) {
    TestBench bench;
    bench.run(QStringLiteral("65@A\" 66@A\" 255@h\" E"));
    // The three conversions follow each other directly, while plain values recorded the same way
    // are parted by line ends.
    EXPECT_EQ(bench.wb().f.BxTxD->text(), QStringLiteral("ABFF[H]"));
    EXPECT_EQ(bench.wb().m.TmpD[0], 255);   // conversions leave tmp alone
}

TEST(ConvertDisplay, Errors) {
    struct Case { const char* program; const char* line; };
    // A conversion without a valid output sign stops the run, and so does a number beyond 32 bits
    // for h and b, unlike the range messages of A and U.
    const Case cases[] = {
        {"1@q", "@_ "},
        {"1@", "@_ "},
        {"65@Ax", "@A_ "},
        {"65@h", "@h_ "},
        {"3E9@h'", "X @h  Extent Over   -2147483648 <= X <= 2147483647 "},
        {"-3E9@b'", "X @b  Extent Over   -2147483648 <= X <= 2147483647 "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        EXPECT_EQ(r.stopSw, 10000) << c.program;
        EXPECT_EQ(firstLine(r), QString::fromUtf8(c.line)) << c.program;
    }
}

TEST(ConvertDisplay, EighteenDigitTextOfTheDisplayParts) {
    struct Case { int s1, s2, s3; const char* text; };
    // The first number gives the sign and nine digits, filled with zeros on the right, so 1 reads
    // as 1.00000000. The second gives nine more, filled on the left, so 12345 becomes 000012345.
    // The third is the exponent.
    const Case cases[] = {
        {150000000, 0, 20, " 1.50000000000000000E20"},
        {-123456789, 12345, -3, "-1.23456789000012345E-3"},
        {1, 0, 0, " 1.00000000000000000E0"},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.m.TmpI[2] = c.s1;
        wb.m.TmpI[3] = c.s2;
        wb.m.TmpI[4] = c.s3;
        // One program sends the same text to the picture box, the status and the data text.
        RunResult r = bench.run(QStringLiteral("@' @` @\" E"));
        EXPECT_EQ(firstLine(r), QString::fromUtf8(c.text));
        EXPECT_EQ(r.status, QString::fromUtf8(c.text));
        EXPECT_EQ(wb.f.BxTxD->text(), QString::fromUtf8(c.text));
    }
}

TEST(ConvertDisplay, Queries) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.settings.cur.WndSt = 3;
    wb.f.DfTmHlt = 1.25;
    RunResult r = bench.run(QStringLiteral("7 @S E"));
    EXPECT_EQ(r.tmp, 0);
    // The query puts its answer in tmp and moves the former value, 7, to TmpD[1].
    EXPECT_EQ(wb.m.TmpD[1], 7);
    EXPECT_EQ(bench.run(QStringLiteral("@W E")).tmp, 3);
    EXPECT_EQ(bench.run(QStringLiteral("@T E")).tmp, 1.25);
    r = bench.run(QStringLiteral("@D E"));   // the engine's version line: nothing here
    EXPECT_TRUE(r.printed.isEmpty());
}
