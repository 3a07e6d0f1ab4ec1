// Showing J memories (picture box, data text, status line) and turning their texts into
// numbers with CmNTr.
#include "strings_fixture.h"
#include "text/data_text_box.h"
#include <gtest/gtest.h>

// Sends J memories to the places where text is shown, then checks how their texts are read as
// numbers. J' prints a line, J` sets the status line and J" adds to the data text, so the data
// text holds J6 followed by J5. The number tests set a J memory, run JN or JM, and read the N or M
// memory or the error line.
TEST(JShow, PrintAppendAndShow) {
    StringsBench bench;
    const RunResult r = bench.run(u8("5j[Hello] 5J' 5j[World]+ 5J' 6j[漢字ｶﾅ] 6J` 6J\" 5J\" "));
    EXPECT_EQ(errorLine(r), QString());
    // Stops the test here if lines are missing, because the next checks index the list.
    ASSERT_GE(r.printed.size(), 2);
    EXPECT_EQ(r.printed[0], u8("Hello"));
    EXPECT_EQ(r.printed[1], u8("HelloWorld"));
    EXPECT_EQ(r.status, u8("漢字ｶﾅ"));
    EXPECT_EQ(dataText(bench.wb()), u8("漢字ｶﾅHelloWorld"));   // no line breaks added
}

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number. A lower-case "e" is no exponent, so "7e5" gives 7, and an exponent that is too small
// gives 0.
TEST(JShow, TextToNumber) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"42", 42}, {"  -3.5abc", -3.5}, {"+.25", 0.25}, {"1.5E3", 1500}, {"2E-2x", 0.02},
        {"1.2.3", 1.2}, {"7e5", 7}, {"1E-400", 0},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        bench.j(1, u8(c.text));
        const RunResult r = bench.run(u8("1JN7 "));
        EXPECT_EQ(errorLine(r), QString()) << c.text;
        EXPECT_EQ(bench.wb().m.MmryN[7], c.value) << c.text;
    }
}

// Unlike 1E-400, a value too large for a double is an error.
TEST(JShow, TextToNumberErrors) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"   ", "None Character "},
        {"abc", "NumberChrctrでない [a] "},
        {"全角", "NumberChrctrでない [全] "},
        {"1E", "E_,  E_ "},
        {"1Ex", "E_,  E_ "},
        {"1E+", "E+_,  E-_ "},
        {"-", "+ - . "},
        {"+.", "+ - . "},
        {"1E400", "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 "},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        bench.j(1, u8(c.text));
        EXPECT_EQ(errorLine(bench.run(u8("1JN7 "))), u8(c.message)) << c.text;
    }
}

// Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4.
TEST(JShow, IntoMMemoriesRounded) {
    StringsBench bench;
    bench.j(1, u8("2.5")).j(2, u8("-3.5")).j(3, u8("3000000000"));
    EXPECT_EQ(errorLine(bench.run(u8("1JM1 2JM2 "))), QString());
    EXPECT_EQ(bench.wb().m.MmryM[1], 2);
    EXPECT_EQ(bench.wb().m.MmryM[2], -4);
    EXPECT_EQ(errorLine(bench.run(u8("3JM3 "))),
              u8("J  Extent Over   -2147483648 <= X <= 2147483647 "));
    EXPECT_EQ(errorLine(bench.run(u8("1JM20051 "))), u8("J  Extent Over   MX  0 <= X <= 20050 "));
    EXPECT_EQ(errorLine(bench.run(u8("1JN2051 "))), u8("J  Extent Over   NX  0 <= X <= 2050 "));
    // J9 was not filled, and an empty source is an error here.
    EXPECT_EQ(errorLine(bench.run(u8("9JM1 "))), u8("J9  Data "));
}
