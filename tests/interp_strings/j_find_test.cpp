// Comparing, counting, finding, replacing and cutting J memories, and joining them with "j+".
#include "strings_fixture.h"
#include <gtest/gtest.h>

namespace {
// Runs one-line programs against a fixed set of J memories and compares the tmp result, the target
// memory or the error line with a table row. The table tests build a new bench for each row and
// load J3 to J14 here, so a row that overwrites J3 cannot disturb the next. J20 and J30 are left
// unset: J20 takes results, and J30 stands for an empty memory. The bench comes back by reference,
// so a run can be chained onto the call.
StringsBench& fixtures(StringsBench& b) {
    return b.j(3, u8("Apple")).j(4, u8("apple")).j(5, u8("abcabc")).j(6, u8("bc"))
        .j(7, u8("ＡＢＣａｂｃ")).j(8, u8("ｂｃ")).j(9, u8("漢字かな漢字")).j(10, u8("漢字"))
        .j(11, u8("aaaa")).j(12, u8("aa")).j(13, u8("ｶﾞｷﾞ")).j(14, u8("ｷﾞ"));
}
}  // namespace

// Upper-case E, F and P ignore letter case and the lower-case forms do not. JE gives 0 for equal
// texts, and JP gives 0 when nothing is found. Positions count from 1 in UTF-16 units: J13 holds
// four of them, since each half-width voiced mark is its own unit, so J14 is found at 3.
TEST(JFind, CompareCountAndPosition) {
    struct Case { const char* program; double tmp; };
    const Case cases[] = {
        {"3JE4 ", 0}, {"3Je4 ", 1}, {"3Je3 ", 0}, {"7JE7 ", 0},
        {"5JF6 ", 2}, {"5JP6 ", 2}, {"5Jf6 ", 2}, {"5Jp3 ", 0},
        {"9Jf10 ", 2}, {"9Jp10 ", 1}, {"7JF8 ", 2}, {"7JP8 ", 2}, {"7Jp8 ", 5},
        {"11JF12 ", 2},                       // no overlapping matches
        {"12JF11 ", 0}, {"12JP11 ", 0},       // a pattern longer than the text
        {"13Jp14 ", 3},
        {"3JF4 ", 1}, {"3Jf4 ", 0},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        const RunResult r = fixtures(bench).run(u8(c.program));
        EXPECT_EQ(errorLine(r), QString()) << c.program;
        EXPECT_EQ(r.tmp, c.tmp) << c.program;
        EXPECT_EQ(r.shadow, int(c.tmp)) << c.program;
    }
}

// A cut without a count, or with a count of 0, takes the rest of the text. The last row names its
// target J3 as all four operands, so the operands must be read before the target is written.
TEST(JFind, ReplaceAndCut) {
    struct Case { const char* program; int target; const char* text; };
    const Case cases[] = {
        {"20JR5,6,3 ", 20, "aAppleaApple"},
        {"20Jr5,6,3 ", 20, "aAppleaApple"},
        {"20JR3,4,10 ", 20, "漢字"},          // ignoring case, "Apple" matches "apple"
        {"20Jr3,4,10 ", 20, "Apple"},
        {"20Jr9,10,30 ", 20, "かな"},         // J30 is empty: the matches are removed
        {"20JS5,3 ", 20, "cabc"},
        {"20JS5,3,2 ", 20, "ca"},
        {"20JS5,0,2 ", 20, "ab"},             // a start below 1 counts as 1
        {"20JS5,5,9 ", 20, "bc"},             // a count beyond the end takes the rest
        {"20JS5,2,0 ", 20, "bcabc"},
        {"20JS9,3,2 ", 20, "かな"},
        {"20j+3,4 ", 20, "Appleapple"},
        {"20j+3,10,13 ", 20, "Apple漢字ｶﾞｷﾞ"},
        {"3j+3,3,3,3 ", 3, "AppleAppleAppleApple"},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        const RunResult r = fixtures(bench).run(u8(c.program));
        EXPECT_EQ(errorLine(r), QString()) << c.program;
        EXPECT_EQ(bench.J(c.target), u8(c.text)) << c.program;
    }
}

// The underscores in a message count up to the operand that could not be read: "JR__ " is the
// second one. J5 has 6 characters, so start 7 is the first one refused.
TEST(JFind, Errors) {
    struct Case { const char* program; const char* message; };
    const Case cases[] = {
        {"20JS5,7 ", "JS   Start Position Incorrect "},
        {"20JS5,9 ", "JS   Start Position Incorrect "},
        {"20JS30,1 ", "J30 None Data "},
        {"5JF30 ", "J30 None Data "},
        {"30JP5 ", "J30 None Data "},
        {"20JR30,5,6 ", "J30 None Data "},
        {"20JR5,30,6 ", "J30 None Data "},
        {"3JEx ", "JE_ "},
        {"3JE ", "JE_ "},
        {"3JE12", "SpaceNone "},             // the last operand needs a blank or line end
        {"20JRx,1,2 ", "JR_ "},
        {"20JR1,x,2 ", "JR__ "},
        {"20JR1,2,x ", "JR___ "},
        {"20JR1\r\n,2,3 ", ",None "},          // a line end before the "," is an error
        {"20JS5,x ", "JS__ "},
        {"20JS5,1,x ", "JS___ "},
        {"20j+x,1 ", "j+_  "},
        {"20j+1,x ", "j+__  "},
        {"20j+1,2,x ", "j+___  "},
        {"3JE22001 ", "J  Extent Over   JX  0 <= X <= 22000 "},
        {"3JEN2051 ", "J  Extent Over   NX  0 <= X <= 2050 "},
        {"3JQ", "J_  "},
        {"3J", "J_  "},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        EXPECT_EQ(errorLine(fixtures(bench).run(u8(c.program))), u8(c.message)) << c.program;
    }
}

TEST(JFind, OperandsFromNMemories) {
    StringsBench bench;
    fixtures(bench).n(1, 5).n(2, 2).n(3, 2.5);
    const RunResult r = bench.run(u8("20JSN1,N2,N3 3JEN1 "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(bench.J(20), u8("bc"));     // 2.5 rounds to 2 (halves to even)
    // Here N1 names J5, and "Apple" differs from "abcabc".
    EXPECT_EQ(r.tmp, 1);
}
