// Bad input to the string commands: J indexes of every kind, empty memories, and texts of
// a megabyte, which give results or messages in bounded time, never a crash.
#include "interp/commands.h"
#include "strings_fixture.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <limits>

TEST(BadInput, JIndexInTmp) {
    const QString rangeJ = u8("J  Extent Over   JX  0 <= X <= 22000 ");
    const QString rangej = u8("j  Extent Over   JX  0 <= X <= 22000 ");
    // The index is checked before it is rounded (halves to even).
    struct Case { const char* index; bool ok; };
    const Case cases[] = {
        {"22001", false}, {"-1", false}, {"-0.4", false}, {"22000.4", false}, {"1E300", false},
        {"0", true}, {"22000", true}, {"21999.5", true}, {"0.4", true},
    };
    for (const Case& c : cases) {
        for (const char* command : {"J' ", "JC ", "JJc1,1,2 ", "j[x] ", "jZ "}) {
            StringsBench bench;
            bench.j(0, u8("z")).j(22000, u8("z"));
            const QString program = u8(c.index) + u8(command);
            const RunResult r = bench.run(program);
            EXPECT_EQ(r.stopSw == 10000, !c.ok) << program.toStdString();
            if (!c.ok)
                EXPECT_EQ(errorLine(r), command[0] == 'J' ? rangeJ : rangej) << program.toStdString();
        }
    }
    // Values no literal can give: not a number, infinity.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        StringsBench bench;
        Workbench& wb = bench.wb();
        bench.run(u8("1 "));
        wb.f.DLLSt = 0;   // as inside a run
        wb.m.TmpD[0] = v;
        wb.m.PgTxt = u8("J'");
        wb.m.PgLen = 2;
        wb.m.PgPt = 1;
        JShwTr(wb);
        EXPECT_EQ(wb.m.StopSw, 10000) << v;
        EXPECT_EQ(wb.m.TxtM[0].left(rangeJ.size()), rangeJ) << v;
    }
}

TEST(BadInput, EmptyMemoriesEverywhere) {
    // Every command on empty J memories gives a result or a message.
    const char* programs[] = {
        "1J' ", "1J\" ", "1J` ", "1JA ", "1JU ", "1JB ", "1JC ", "1JCb ", "1JD ", "1JE2 ", "1Je2 ",
        "1JL ", "1JF2 ", "1Jf2 ", "1JP2 ", "1Jp2 ", "1JR2,3,4 ", "1Jr2,3,4 ", "1JS2,1 ", "1JM2 ",
        "1JN2 ", "1J#1 ", "1J&1 ", "1JJs1,5,9 ", "1JuSN1,5,9 ", "1j=2 ", "1jA2 ", "1ja2 ", "1jU2 ",
        "1ju2 ", "1jB2 ", "1jW2 ", "1jK2 ", "1jH2 ", "1jO2 ", "1jJ2 ", "1jj2 ", "1j#1 ", "1j&1 ",
        "1j+2,3,4,5 ", "1jD ", "1jCb ",
    };
    for (const char* p : programs) {
        StringsBench bench;
        const RunResult r = bench.run(u8(p));
        EXPECT_TRUE(r.stopSw == 0 || r.stopSw == 10000) << p;
        EXPECT_TRUE(r.stopSw == 0 || !errorLine(r).isEmpty()) << p;
    }
}

TEST(BadInput, MegabyteTexts) {
    QString big;
    big.reserve(1 << 20);
    const QString unit = u8("漢字ｶﾅabc, \r\n");
    while (big.size() < (1 << 20))
        big += unit;
    StringsBench bench;
    bench.j(1, big).j(2, u8("ｶﾅ")).j(3, QString(1 << 20, QLatin1Char('x'))).j(4, u8("a"))
        .j(5, QString(1 << 20, QLatin1Char('a'))).j(6, big + u8("#"));
    QElapsedTimer clock;
    clock.start();
    RunResult r = bench.run(u8("1JB 1JC 1JL 1JF2 1JP2 1Jf6 1JE6 "
                               "7JR1,2,4 8jA1 9ja8 10jU1 11ju10 12jB1 13jW12 14jH1 0j+1,1,1,1 "
                               "1JJc1,100,22000 1JuCN1,1,2050 1J#1 15j#1 16j=1 "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(bench.J(9), big);
    EXPECT_EQ(bench.J(11), big);
    EXPECT_EQ(bench.J(0).size(), 4 * big.size());
    EXPECT_EQ(bench.wb().m.TxtM[1], big);
    EXPECT_EQ(bench.J(16).size(), bench.wb().settings.cur.TxtEx);
    EXPECT_EQ(bench.J(22000), u8(" \r\n漢字ｶﾅabc"));   // JJ wrote up to its end memory
    EXPECT_EQ(bench.wb().m.MmryN[2050], 0);
    EXPECT_LT(clock.elapsed(), 60000);

    // A replacement that would grow without bound fails as out of memory.
    r = bench.run(u8("7JR5,4,3 "));
    EXPECT_EQ(r.stopSw, 10000);
    EXPECT_TRUE(bench.wb().m.TxtM[0].startsWith(u8("Out of memory"))) << bench.wb().m.TxtM[0].left(80).toStdString();
    // Joining it with itself while it still fits is fine; the result is checked first.
    r = bench.run(u8("0j+0,0,0,0 0j+0,0,0,0 0j+0,0,0,0 0j+0,0,0,0 0j+0,0,0,0 "));
    EXPECT_EQ(r.stopSw, 10000);
    EXPECT_TRUE(bench.wb().m.TxtM[0].startsWith(u8("Out of memory")));
}

TEST(BadInput, ByteCountsOfJapaneseText) {
    struct Case { const char* text; double bytes; double chars; };
    const Case cases[] = {
        {"全角テキスト", 12, 6}, {"ﾊﾝｶｸｶﾅ", 6, 6}, {"漢字とｶﾅとABC", 13, 9}, {"①㈱", 4, 2},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        bench.j(1, u8(c.text));
        EXPECT_EQ(bench.run(u8("1JB ")).tmp, c.bytes) << c.text;
        EXPECT_EQ(bench.run(u8("1JC ")).tmp, c.chars) << c.text;
    }
}

// The conversions check the size of their result against the 2^27-character limit, not four
// times the source: a source just over 2^25 characters converts when its result fits; a
// result above the limit fails before it is built.
TEST(BadInput, ConversionsOfLongTextsCheckTheResult) {
    const qsizetype n = (qsizetype(1) << 25) + 2;
    struct Case { const char* program; QString source; qsizetype resultSize; };
    const Case cases[] = {
        {"1jJ0 ", QString(n, QLatin1Char('a')), n},
        {"1jj0 ", QString(n, QLatin1Char('A')), n},
        {"1jO0 ", QString(n, QLatin1Char('a')), n},
        {"1jW0 ", QString(n, QLatin1Char('a')), n},
        {"1jK0 ", QString(n, QChar(0x3042)), n},
        {"1jB0 ", QString(n, QChar(0xFF41)), n},
        {"1jA0 ", QString(n, QLatin1Char('a')), 2 * n},
        {"1ja0 ", QString(n, QLatin1Char('4')), n / 2},   // "44" is "D"
        {"1ju0 ", QString(n, QLatin1Char('0')), n / 4},
        {"1jU0 ", QString(n, QLatin1Char('a')), -1},      // 4 n characters: too long
        {"1jA0 ", QString(2 * n, QChar(0x3042)), -1},     // two bytes each: 8 n digits
    };
    for (const Case& c : cases) {
        StringsBench bench;
        bench.j(0, c.source);
        const RunResult r = bench.run(u8(c.program));
        if (c.resultSize < 0) {
            EXPECT_EQ(r.stopSw, 10000) << c.program;
            EXPECT_TRUE(bench.wb().m.TxtM[0].startsWith(u8("Out of memory"))) << c.program;
            EXPECT_TRUE(bench.J(1).isEmpty()) << c.program;
        } else {
            EXPECT_EQ(errorLine(r), QString()) << c.program;
            EXPECT_EQ(bench.J(1).size(), c.resultSize) << c.program;
        }
    }
}
