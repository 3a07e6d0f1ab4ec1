// The J and j commands that give codes and byte counts of a J memory, or convert it to
// and from hexadecimal code texts.
#include "strings_fixture.h"
#include <gtest/gtest.h>

TEST(CodeCommands, CodesLengthsAndLines) {
    struct Case { const char* text; const char* program; double tmp; };
    const Case cases[] = {
        {"ABC", "1JA ", 65},
        {"あいう", "1JA ", 0x82A0},
        {"ｱ", "1JA ", 0xB1},
        {"漢字", "1JU ", 0x6F22},
        {"Aあｱ漢", "1JB ", 6},
        {"Aあｱ漢", "1JC ", 4},
        {"€", "1JB ", 1},
        {"a\r\nb\r\nc\rd\n", "1JL ", 2},
        {"", "1JB ", 0},
        {"", "1JL ", 0},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        bench.j(1, u8(c.text));
        const RunResult r = bench.run(u8(c.program));
        EXPECT_EQ(errorLine(r), QString()) << c.program << c.text;
        EXPECT_EQ(r.tmp, c.tmp) << c.program << c.text;
        EXPECT_EQ(bench.wb().m.TmpD[1], 1) << c.program;      // the index that was in tmp
        EXPECT_EQ(bench.wb().m.PgCtl[150], 2) << c.program;
        if (u8(c.text).isEmpty())
            EXPECT_EQ(r.status, u8("J1 None Data")) << c.program;
    }
}

TEST(CodeCommands, HexTextsIntoJMemories) {
    StringsBench bench;
    bench.j(1, u8("Aあｶﾞ漢")).j(2, u8("82A08ABF41")).j(7, u8("keep"));
    const RunResult r = bench.run(u8("3jA1 4ja2 5jU1 6ju5 7jA9 "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(bench.J(3), u8("4182A0B6DE8ABF"));
    EXPECT_EQ(bench.J(4), u8("あ漢A"));
    EXPECT_EQ(bench.J(5), u8("00413042FF76FF9E6F22"));
    EXPECT_EQ(bench.J(6), u8("Aあｶﾞ漢"));
    EXPECT_EQ(bench.J(7), u8("keep"));         // from an empty J9: unchanged, and said so
    EXPECT_EQ(r.status, u8("J9 None Data"));
}
