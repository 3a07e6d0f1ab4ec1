// "U": tables of numbers after a label read into M, N and X memories, directly or with the
// bounds taken from N memories, and the end of the program text.
#include "strings_fixture.h"
#include <gtest/gtest.h>

TEST(UTable, ReadsNumbersAfterTheLabel) {
    StringsBench bench;
    Module& m = bench.wb().m;
    // The comment runs to the end of its line, so 4 is on the next line.
    RunResult r = bench.run(u8("20U1N4 E\r\n:L20 1 2 3 ;x 9\r\n4"));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ((std::vector<double>{m.MmryN[1], m.MmryN[2], m.MmryN[3], m.MmryN[4]}),
              (std::vector<double>{1, 2, 3, 4}));

    r = bench.run(u8("7U0M3 8U5X6 E\r\n:L7 -1 +2.6 ｶﾅ漢字 .5 x9 :L8 -7,.25"));
    EXPECT_EQ(errorLine(r), QString());
    // "+2.6" reads as 2 and .6 (rounded to 1); then .5 rounds to 0 (halves to even).
    EXPECT_EQ((std::vector<int>{m.MmryM[0], m.MmryM[1], m.MmryM[2], m.MmryM[3]}),
              (std::vector<int>{-1, 2, 1, 0}));
    EXPECT_EQ(m.MmryX[5], -7);
    EXPECT_EQ(m.MmryX[6], 0.25);
    EXPECT_EQ(r.tmp, 8);                          // execution goes on after each "U"
}

TEST(UTable, BoundsFromNMemories) {
    StringsBench bench;
    Module& m = bench.wb().m;
    bench.n(1, 100).n(2, 101).n(3, 1051);
    RunResult r = bench.run(u8("3U1m2 3U1x2 E :L3 11 22"));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(m.MmryM[100], 11);
    EXPECT_EQ(m.MmryM[101], 22);
    EXPECT_EQ(m.MmryX[101], 22);
    EXPECT_EQ(errorLine(bench.run(u8("3U1x3 E :L3 11 22"))), u8("U  Extent Over   XN  0 <= N <= 1050 "));
}

TEST(UTable, Errors) {
    struct Case { const char* program; const char* message; };
    const Case cases[] = {
        {"20U1N5 E\r\n:L20 1 2 3 ;x\r\n4", "U  Text MostRear  Over "},
        {"20U1N2 E\r\n:L20 1 ;2", "U  Text MostRear  Over "},
        {"20U1N2 E :L20 1 - 2", "+ - . "},
        {"20U1Q2 E :L20 1 2", "U__ "},
        {"21U1N2 E :L20 1 2", "U  Lbl "},
        {"10001U1N2 ", "U  Extent Over  :LX  0 <= X <= 10000 "},
        {"20U0M20051 E :L20 1", "U  Extent Over   MX  0 <= X <= 20050 "},
        {"20U0N2051 E :L20 1", "U  Extent Over   NX  0 <= X <= 2050 "},
        {"20U0X1051 E :L20 1", "U  Extent Over   XN  0 <= N <= 1050 "},
        {"20U0n2051 E :L20 1", "U  Extent Over   NX  0 <= X <= 2050 "},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        EXPECT_EQ(errorLine(bench.run(u8(c.program))), u8(c.message)) << c.program;
    }
    // A value an M memory cannot hold is a run-time failure, reported without a position.
    StringsBench bench;
    const RunResult r = bench.run(u8("20U0M1 E :L20 1 99999999999"));
    EXPECT_EQ(r.stopSw, 10000);
    EXPECT_TRUE(bench.wb().m.TxtM[0].startsWith(u8("Overflow\r\nErrNmbr = 6"))) << bench.wb().m.TxtM[0].toStdString();
}
