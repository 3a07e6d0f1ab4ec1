// Filling J memories: from memories and other J memories, from the program text, the fixed
// characters with their "+" forms, and the conversions of a J memory or an N memory.
#include "strings_fixture.h"
#include <gtest/gtest.h>

// Fills J5 in many ways and compares the stored text, the error line or the label notice with what
// is expected. A form without "+" replaces what the memory held and a form with "+" appends, so
// "5jS 5jL 5jR 5jRL " keeps just the last line end. The table tests take a new bench for each row
// and set the source memories before the run, so no text is carried over to the next row.
TEST(JRecord, StoresAndAppends) {
    struct Case { const char* program; const char* text; };
    const Case cases[] = {
        {"5j[Hello] 5j[World]+ ", "HelloWorld"},
        {"5j[行1\r\n行2] ", "行1\r\n行2"},          // a bracket text may span lines
        {"5j[a;b] 5j]+ 5jS+ 5jSJ+ 5jSc+ ", "a;b]   ;"},
        {"5j] 5jT+ 5jL+ 5jR+ 5jRL+ ", "]\t\n\r\r\n"},
        {"5jS 5jL 5jR 5jRL ", "\r\n"},
        {"5jT ", "\t"},
        {"5jSJ ", "  "},
        {"5jSc ", ";"},
        {"5j[x] 5jZ ", ""},
        {"5j;全角ｶﾅ ok\r\n5J' ", "全角ｶﾅ ok"},
        {"5j[x] 5j;\r\n", ""},
        {"5j=1 ", "漢字"},
        {"5jM3 ", "-42"},
        {"5jN3 ", "0.5"},
        {"5jN4 ", "1.5E+20"},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        bench.j(1, u8("漢字"));
        bench.wb().m.MmryM[3] = -42;
        bench.n(3, 0.5).n(4, 1.5e20);
        const RunResult r = bench.run(u8(c.program));
        EXPECT_EQ(errorLine(r), QString()) << c.program;
        EXPECT_EQ(bench.J(5), u8(c.text)) << c.program;
    }
}

// The case of the command letter matters: jB converts text, while jb writes an N memory in binary.
// 5.7 gives "0101", which is 5, so the fraction is dropped, and the digits are padded to a group
// of four. -1 comes out as 32 bits in two's complement.
TEST(JRecord, Conversions) {
    struct Case { const char* program; const char* text; };
    const Case cases[] = {
        {"5jB1 ", "ABC ｶﾞｷﾞ ひら 漢"},
        {"5jW2 ", "ＡＢＣ　ガギ　ひら　漢"},
        {"5jK1 ", "ＡＢＣ　ガギ　ヒラ　漢"},
        {"5jH3 ", "かたかな ばぱ がぎ"},
        {"5jO4 ", "Hello World Ａｂｃ"},
        {"5jJ4 ", "HELLO WORLD ＡＢＣ"},
        {"5jj4 ", "hello world ａｂｃ"},
        {"5jb1 ", "0101"},
        {"5jb2 ", "11111111111111111111111111111111"},
        {"5jh3 ", "FE"},                        // 254.5 rounds to 254
        {"5jh2 ", "FFFFFFFF"},
        {"5jd4 ", "   12゜ 3′ 4.50000000″"},
        {"5jt4 ", "   12h  3m  4.50000000s"},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        // J1 and J2 are the wide and narrow forms of the same text, so jB1 must give J2 and jW2
        // must give J1. A narrow kana and its voiced mark join into one wide character.
        bench.j(1, u8("ＡＢＣ　ガギ　ひら　漢")).j(2, u8("ABC ｶﾞｷﾞ ひら 漢"))
            .j(3, u8("カタカナ バパ ｶﾞｷﾞ")).j(4, u8("hELLO wORLD ａＢＣ"));
        // N4 splits without a remainder: 0.05125 * 60 = 3.075 gives 3 minutes, and 0.075 * 60 =
        // 4.5 seconds.
        bench.n(1, 5.7).n(2, -1).n(3, 254.5).n(4, 12.05125);
        const RunResult r = bench.run(u8(c.program));
        EXPECT_EQ(errorLine(r), QString()) << c.program;
        EXPECT_EQ(bench.J(5), u8(c.text)) << c.program;
    }
}

// The index rows use the first value past each limit, for the source memories as well as for the
// target J.
TEST(JRecord, Errors) {
    struct Case { const char* program; const char* message; };
    const Case cases[] = {
        {"5j[abc", "]None "},
        {"5j;abc", "None CRLF "},
        {"5jQ", "j_  "},
        {"5j", "j_  "},
        {"5jCx", "jC_  "},
        {"5jMx ", "jM_ "},
        {"5jM20051 ", "j  Extent Over   MX  0 <= X <= 20050 "},
        {"5jN2051 ", "j  Extent Over   NX  0 <= X <= 2050 "},
        {"5j=22001 ", "j  Extent Over   JX  0 <= X <= 22000 "},
        {"5jb7 ", "jb  Extent Over   -2147483648 <= X <= 2147483647 "},
        {"5jh7 ", "jh  Extent Over   -2147483648 <= X <= 2147483647 "},
        {"22001j[x] ", "j  Extent Over   JX  0 <= X <= 22000 "},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        // 1e10 lies outside the 32-bit range that jb and jh accept.
        bench.n(7, 1e10);
        EXPECT_EQ(errorLine(bench.run(u8(c.program))), u8(c.message)) << c.program;
    }
}

TEST(JRecord, EmptyBracketTextIsShownOnly) {
    StringsBench bench;
    bench.j(5, u8("old"));
    const RunResult r = bench.run(u8("5j[] "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(bench.J(5), QString());
    // The run ends without an error, so the notice is looked for in the label and not in the
    // printed lines.
    EXPECT_EQ(bench.wb().f.Lbl[4].text(), u8("] None Character"));
}
