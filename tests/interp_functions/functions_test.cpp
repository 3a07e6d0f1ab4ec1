// The functions on tmp, the radix literals and the run-time failures of arithmetic, as
// tables of programs and the transcript the batch runner prints for them.
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
struct Case {
    const char* program;
    const char* transcript;   // printed lines joined with "|"
};

// Runs every row of a half-open range on its own. A mismatch is an EXPECT, so it reports the
// program and the rest of the table still runs.
void expectTranscripts(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        RunResult r = runProgram(QString::fromUtf8(c->program));
        // Compared as UTF-8 bytes, because expected messages such as "√[-] " go beyond ASCII.
        EXPECT_EQ(r.transcript().toStdString(), c->transcript) << "program: " << c->program;
    }
}
}  // namespace

// Each row pins both a value and its printed form. A number that is not negative starts with a
// blank where the minus would stand, the zero before the decimal point is dropped, and at most 15
// significant digits appear without trailing zeros: the root of 2 rounds to 1.41421356237310 and
// prints as 1.4142135623731.
TEST(Functions, Results) {
    // The rounding rules differ by command. Q sends halves to the even digit (2.5Q1 is 2, 3.5Q1 is
    // 4), q sends them away from zero (2.5q1 is 3, -1234.5q4 is -1235), and both count significant
    // digits, so 1234.5678Q2 is 1200. The factorial drops the fraction first: 5.9! is 5!, 120. A
    // leading minus belongs to the literal, so -2^2 squares -2 and gives 4.
    const Case cases[] = {
        {"2r=", " 1.4142135623731 "},
        {"9r", " 3 "},
        {"-0r", " 0 "},
        {"-2.5|", " 2.5 "},
        {"3~", "-3 "},
        {"0~", " 0 "},                      // -0 prints as 0
        {"1.5D", " 2.25 "},
        {"4d", " .25 "},
        {"3A", " 1000 "},
        {"2.5A", " 100 "},                  // halves to even
        {"-308A", " 1E-308 "},
        {"308A", " 1E+308 "},
        {"10B", " 1024 "},
        {"-2.9Bf", " .25 "},                // truncated toward zero
        {"1023B", " 8.98846567431158E+307 "},
        {"30sd", " .5 "},
        {"60cd", " .5 "},
        {"45td", " 1 "},
        {"0.5s", " .479425538604203 "},
        {"1.5705tg", " 0 "},
        {"1tg", " 1.5574077246549 "},
        {"-1tg", "-1.5574077246549 "},
        {"1at*4=", " 3.14159265358979 "},
        {"1atd", " 45 "},
        {"0.5asd", " 30 "},
        {"1as", " 1.5707963267949 "},
        {"-1asd", "-90 "},
        {"0.5acd", " 60 "},
        {"-0.5acd", " 120 "},
        {"0ac", " 1.5707963267949 "},
        {"-1acd", " 180 "},
        {"1E-200acd", " 90 "},
        {"100la", " 2 "},
        {"8lb", " 3 "},
        {"1le", " 0 "},
        {"1000l", " 3 "},                   // "l" at the end: decimal logarithm
        {"e", " 2.71828182845905 "},
        {"p", " 3.14159265358979 "},
        {"3.7I", " 3 "},
        {"-3.7I", "-3 "},
        {"-3.7F", "-.7 "},
        {"2.1234567894Fq", " .123456789 "},
        {"2.5Ff", " .5 "},
        {"3.14159Q3", " 3.14 "},
        {"2.5Q1", " 2 "},
        {"3.5Q1", " 4 "},
        {"0.123456Q3", " .123 "},
        {"2.5q1", " 3 "},
        {"1234.5q4", " 1235 "},
        {"-1234.5q4", "-1235 "},
        {"123456789q9", " 123456789 "},
        {"1234.5678qA", " 1234.5678 "},
        {"1234.5678q ", " 1234.5678 "},     // a blank rounds nothing
        {"1234.5678qF", " 1234.5678 "},     // n = 15 rounds nothing
        {"1234.5678q0", " 1234.5678 "},
        {"1234.5678Q2", " 1200 "},
        {"999.96q4", " 1000 "},
        {"2^10", " 1024 "},
        {"-2^2", " 4 "},
        {"2^-1", " .5 "},
        {"9^0.5", " 3 "},
        {"0^0", " 1 "},
        {"170!", " 7.257415615308E+306 "},
        {"0!", " 1 "},
        {"1!", " 1 "},
        {"5.9!", " 120 "},
        {"0.5hat", " .549306144334055 "},
        {"1hs", " 1.1752011936438 "},
        {"-1hs", "-1.1752011936438 "},
        {"1hc", " 1.54308063481524 "},
        {"0.5ht", " .46211715726001 "},
        {"-709ht", "-1 "},
        {"709.7hs", " 8.27492013840132E+307 "},
        {"1E-10hs", " 1E-10 "},
        {"1has", " .881373587019543 "},
        {"-10has", "-2.99822295029797 "},
        {"1E200has", " 461.210165779369 "},
        {"2hac", " 1.31695789692482 "},
        {"1hac", " 0 "},
        {"1hasd", " 50.4989867105262 "},
        {"90hsd", " 2.30129890230729 "},
    };
    expectTranscripts(std::begin(cases), std::end(cases));
}

TEST(Functions, NotAFunctionGoesToTheStepLoop) {
    // "_" is no function: tmp stays and the step loop's own table handles the character.
    EXPECT_EQ(runProgram(QStringLiteral("5_")).transcript(), QStringLiteral(" 5 "));
    // The character is reported with its code, 003F for "?", and the 5 before it stays in tmp.
    // Only the start of the report is compared.
    RunResult r = runProgram(QStringLiteral("5 ?"));
    EXPECT_EQ(r.tmp, 5);
    EXPECT_TRUE(r.transcript().startsWith(QStringLiteral("? [003F] (3F)   Non Code"))) << r.transcript().toStdString();
}

// Follows two companions of tmp: the shadow, its integer copy, and TmpD[1], the value tmp held
// before. The constants e and p push the old tmp there just as a literal does.
TEST(Functions, ShadowAndPreviousTmp) {
    TestBench bench;
    RunResult r = bench.run(QStringLiteral("3.7I"));
    EXPECT_EQ(r.shadow, 3);
    r = bench.run(QStringLiteral("7 e"));
    EXPECT_EQ(bench.wb().m.TmpD[1], 7);
    r = bench.run(QStringLiteral("7 p"));
    EXPECT_EQ(bench.wb().m.TmpD[1], 7);
    // Reading the literal 2 moves 7 into TmpD[1]. The power then replaces 2 by 8 in tmp without a
    // push; if it pushed, the cell would hold 2.
    r = bench.run(QStringLiteral("7 2^3"));
    EXPECT_EQ(bench.wb().m.TmpD[1], 7);   // "^" leaves the previous tmp
    EXPECT_EQ(r.tmp, 8);
    // 5E9 is above 2147483647, the largest 32-bit integer, so the shadow still holds the 3 of the
    // first literal.
    r = bench.run(QStringLiteral("3 5E9I"));
    EXPECT_EQ(r.tmp, 5e9);
    EXPECT_EQ(r.shadow, 3);               // out of range: the shadow keeps its value
}

// The split breaks a number into groups of nine digits and a decimal exponent, with the sign
// carried by the groups. 123456789012345678 is first rounded to 15 digits, 123456789012346; the
// groups are then 123456789 and 012346000, stored as 12346000, and the exponent is 17.
TEST(Functions, DigitSplit) {
    // i2 and i3 are the two digit groups and i4 is the exponent. After a split the shadow repeats
    // i2 and tmp repeats i4, so each row states those values twice.
    struct Split { const char* program; double tmp; int shadow, i2, i3, i4; };
    // A single ">" on a small number stores the number rounded to an integer, halves to even: 2.5
    // gives 2 and -7.5 gives -8. 1.5E20 does not fit 32 bits and gives the same cells as ">>". In
    // the carry rows, sixteen nines round up to 1E10, hence the group 100000000 and the exponent
    // 10 instead of 9.
    const Split cases[] = {
        {"123456789>", 8, 123456789, 123456789, 0, 8},
        {"2.5>", 0, 2, 2, 0, 0},
        {"0.00123>", 0, 0, 0, 0, 0},
        {"-7.5>", 0, -8, -8, 0, 0},
        {"1.5E20>>", 20, 150000000, 150000000, 0, 20},
        {"1.5E20>", 20, 150000000, 150000000, 0, 20},
        {"123456789012345678>>", 17, 123456789, 123456789, 12346000, 17},
        {"-1.23456789012345E-7>>", -7, -123456789, -123456789, -12345000, -7},
        {"9.999999999999999E9>>", 10, 100000000, 100000000, 0, 10},   // carried to a tenth digit
        {"-9.999999999999999E9>>", 10, -100000000, -100000000, 0, 10},
        {"0>>", 0, 0, 0, 0, 0},
    };
    for (const Split& c : cases) {
        // A new bench for each row, so that cells left by the row before cannot satisfy the
        // expectations.
        TestBench bench;
        RunResult r = bench.run(QString::fromUtf8(c.program));
        const auto& I = bench.wb().m.TmpI;
        EXPECT_EQ(r.tmp, c.tmp) << c.program;
        EXPECT_EQ(r.shadow, c.shadow) << c.program;
        EXPECT_EQ(I[2], c.i2) << c.program;
        EXPECT_EQ(I[3], c.i3) << c.program;
        EXPECT_EQ(I[4], c.i4) << c.program;
    }
    // Recalls: the groups into the shadow and tmp, the shadow into tmp.
    TestBench bench;
    EXPECT_EQ(bench.run(QStringLiteral("123456789012345678>> >A")).tmp, 123456789);
    // The split left the exponent 17 in tmp, and the recall pushed it to TmpD[1] before loading
    // the first group.
    EXPECT_EQ(bench.wb().m.TmpD[1], 17);
    EXPECT_EQ(bench.run(QStringLiteral("123456789012345678>> >B")).shadow, 12346000);
    EXPECT_EQ(bench.run(QStringLiteral("123456789012345678>> >C")).tmp, 17);
    // The shadow of 42.7 is 42, so copying it back to tmp drops the fraction.
    EXPECT_EQ(bench.run(QStringLiteral("42.7 >X")).tmp, 42);
}

// tmp takes the literal as an unsigned real, while the shadow takes the same 32 bits as a signed
// integer: hFFFFFFFF is 4294967295 in tmp and -1 in the shadow.
TEST(RadixLiterals, ValuesAndShadow) {
    struct Radix { const char* program; double tmp; int shadow; };
    // Rows starting with "5 " give the shadow a known value first, which shows that a wider
    // literal leaves it alone. Seventeen F digits exceed the precision of a double, and 16^17 - 1
    // rounds to 2^68. The lowest integer is written as -2147483647 - 1 because 2147483648 by
    // itself does not fit an int.
    const Radix cases[] = {
        {"hFF", 255, 255},
        {"hFFFFFFFF", 4294967295.0, -1},
        {"h80000000", 2147483648.0, -2147483647 - 1},
        {"h7FFFFFFF", 2147483647.0, 2147483647},
        {"h100000000", 4294967296.0, 0},
        {"5 h100000001", 4294967297.0, 5},     // beyond 32 bits: the shadow keeps its value
        {"5 hFFFFFFFFFFFFF", 4503599627370495.0, 5},
        {"hFFFFFFFFFFFFFFFFF", 295147905179352825856.0, 0},
        {"h1F", 31, 31},
        {"b1011", 11, 11},
        {"b", 0, 0},
        {"b12", 2, 2},                          // "2" is a literal of its own
        {"b11111111111111111111111111111111", 4294967295.0, -1},
    };
    for (const Radix& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        EXPECT_EQ(r.tmp, c.tmp) << c.program;
        EXPECT_EQ(r.shadow, c.shadow) << c.program;
        EXPECT_EQ(r.stopSw, 0) << c.program;
    }
    // Lower case ends a hexadecimal literal: "h1Fa" is "h1F" followed by the command "a".
    EXPECT_EQ(runProgram(QStringLiteral("h1Fa")).transcript().toStdString(), "a_ |ErPt=4  [EXE]");
    // A long literal is exact as far as the real reaches and fails beyond.
    EXPECT_EQ(runProgram(QString(QLatin1Char('h')) + QString(256, QLatin1Char('F'))).transcript(),
              QStringLiteral("Overflow|ErrNmbr = 6"));
    // A one with 1024 zeros is 2^1024, just past the largest double. With 1023 zeros it is 2^1023,
    // which still fits, so the two checks enclose the limit.
    EXPECT_EQ(runProgram(QStringLiteral("b1") + QString(1024, QLatin1Char('0'))).transcript(),
              QStringLiteral("Overflow|ErrNmbr = 6"));
    EXPECT_EQ(runProgram(QStringLiteral("b1") + QString(1023, QLatin1Char('0'))).transcript(),
              QStringLiteral(" 8.98846567431158E+307 "));
}

// Two kinds of failure appear. A command that checks its operand prints its own message and ErPt,
// the position counted from 1 of the last character it accepted: in "-4r" the r is character 3,
// and in "2^Y" the refused Y leaves ErPt at 2. Failures of the arithmetic itself print a
// description and ErrNmbr, with no position.
TEST(Functions, Errors) {
    // The limit 709.7 is compared with the signed operand, so 710hs gets the command's message
    // while -710hs passes the comparison and ends in Overflow. -308.6A is refused because it
    // rounds to -309.
    const Case cases[] = {
        {"-4r", "√[-] |ErPt=3  [EXE]"},
        {"0d", "1 / 0 |ErPt=2  [EXE]"},
        {"309A", "Extent Over   X A  |X| <= 308 |ErPt=4  [EXE]"},
        {"-308.6A", "Extent Over   X A  |X| <= 308 |ErPt=7  [EXE]"},
        {"1024B", "Extent Over   X B  |X| <= 1023 |ErPt=5  [EXE]"},
        {"0.5ax", "a_ |ErPt=4  [EXE]"},
        {"0la", "log[0] |ErPt=3  [EXE]"},
        {"-1la", "log[-] |ErPt=4  [EXE]"},
        {"5lx", "l_ |ErPt=2  [EXE]"},
        {"171!", "Extent Over   X!   X <= 170 |ErPt=4  [EXE]"},
        {"-1!", "Extent Over   X!   0 < X |ErPt=3  [EXE]"},
        {"2^Y", "^_   Y [59] |ErPt=2  [EXE]"},
        {"2^.5", "^_   . [2E] |ErPt=2  [EXE]"},
        {"2^", "^_    [] |ErPt=2  [EXE]"},
        {"2^N2051", "^  Extent Over   NX  0 <= X <= 2050 |ErPt=7  [EXE]"},
        {"2^X1051", "^  Extent Over   XN  0 <= N <= 1050 |ErPt=7  [EXE]"},
        {"2^M20051", "^  Extent Over   MX  0 <= X <= 20050 |ErPt=8  [EXE]"},
        {"2^N-1", "^  Extent Over   NX  0 <= X <= 2050 |ErPt=5  [EXE]"},
        {"2^N", "None NumberChrctr |ErPt=3  [EXE]"},
        {"710hs", "hs  x(710) > 709.7 |ErPt=5  [EXE]"},
        {"800hc", "hc  x(800) > 709.7 |ErPt=5  [EXE]"},
        {"709.8ht", "ht  x(709.8) > 709.7 |ErPt=7  [EXE]"},
        {"0.5hac", "hac  x(0.5) < 1 |ErPt=6  [EXE]"},
        {"1hat", "hat  x^2 (1) >= 1 |ErPt=4  [EXE]"},
        {"-2hat", "hat  x^2 (-2) >= 1 |ErPt=5  [EXE]"},
        {"1hax", "a_ |ErPt=3  [EXE]"},
        {"1hx", "h_ |ErPt=2  [EXE]"},
        // Run-time failures: the message is the failure's description and number.
        {"1E300D", "Overflow|ErrNmbr = 6"},
        {"1E-300/1E20=d", "Overflow|ErrNmbr = 6"},
        {"10^400", "Overflow|ErrNmbr = 6"},
        {"0^-1", "Overflow|ErrNmbr = 6"},
        {"1.5as", "Invalid procedure call or argument|ErrNmbr = 5"},
        {"-1.5ac", "Invalid procedure call or argument|ErrNmbr = 5"},
        {"-710hs", "Overflow|ErrNmbr = 6"},
        {"-710ht", "Overflow|ErrNmbr = 6"},
        {"1E308*10=", "Overflow|ErrNmbr = 6"},
        {"1E308+1E308=", "Overflow|ErrNmbr = 6"},
        {"1E-300/1E100=", " 0 "},   // an underflow is no failure
    };
    expectTranscripts(std::begin(cases), std::end(cases));
}

// A failed function must leave its operand in tmp. This covers both kinds of failure: operands
// refused by a check (-4r, 171!, 710hs) and the square of 1E300, which overflows while being
// computed.
TEST(Functions, ErrorKeepsTmp) {
    EXPECT_EQ(runProgram(QStringLiteral("-4r")).tmp, -4);
    EXPECT_EQ(runProgram(QStringLiteral("171!")).tmp, 171);
    EXPECT_EQ(runProgram(QStringLiteral("1E300D")).tmp, 1e300);
    EXPECT_EQ(runProgram(QStringLiteral("710hs")).tmp, 710);
}

// The exponent of "^" stops at the E and does not read "3E" as the start of a real, so tmp is 2^3
// = 8. The E then ends the run as a command: nothing is printed, and the text goes to the report.
TEST(Functions, PowerOperandEndsTheRun) {
    RunResult r = runProgram(QStringLiteral("2^3E"));
    EXPECT_EQ(r.tmp, 8);
    EXPECT_TRUE(r.printed.isEmpty());
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("E (VB)"))) << r.report.toStdString();
}
