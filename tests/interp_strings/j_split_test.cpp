// Splitting a J memory into J memories ("JJ") and into M or N memories ("Ju").
#include "strings_fixture.h"
#include <gtest/gtest.h>

// Splits a source memory at a separator and checks the parts, the tmp result and the memory behind
// the last part. The operands are the first part to keep, the start memory and the end memory, and
// tmp ends as the index of the last memory written. With "a,b,,c" and "c3,10,19", parts 1 and 2
// are skipped, J10 gets the empty part and J11 gets "c", so tmp is 11.
TEST(JSplit, IntoJMemories) {
    struct Case { const char* source; const char* program; double tmp; std::vector<const char*> parts; };
    const std::vector<Case> cases = {
        {"a,b,,c", "1JJc1,10,19 ", 13, {"a", "b", "", "c"}},
        {"a,b,,c", "1JJc3,10,19 ", 11, {"", "c"}},                  // from part 3 on
        {"a,b,,c", "1JJc1,10,11 ", 11, {"a", "b"}},                 // stops after J11
        {"a,b,", "1JJc1,10,19 ", 11, {"a", "b"}},                   // no empty part after the last ","
        {"漢 字  ｶﾅ", "1JJs1,10,19 ", 13, {"漢", "字", "", "ｶﾅ"}},
        {"x\r\n y\r\n", "1JJS1,10,19 ", 11, {"x\r\n", "y\r\n"}},
        {"p,\r\nq", "1JJC1,10,19 ", 11, {"p", "q"}},
        {"p,\r\nq", "1JJc1,10,19 ", 11, {"p", "\r\nq"}},
        {"一行目\r\n二行目\r\n\r\nｻﾝ", "1JJL1,10,19 ", 13, {"一行目", "二行目", "", "ｻﾝ"}},
        {"line\r\n", "1JJL1,10,19 ", 10, {"line"}},
        {"a,b", "1JJc5,10,19 ", 9, {}},                               // nothing kept: s - 1
    };
    for (const Case& c : cases) {
        StringsBench bench;
        // Marks the memory just after the last expected part, so that a split writing one part too
        // many is caught below.
        bench.j(1, u8(c.source)).j(10 + int(c.parts.size()), u8("untouched"));
        const RunResult r = bench.run(u8(c.program));
        EXPECT_EQ(errorLine(r), QString()) << c.program << c.source;
        EXPECT_EQ(r.tmp, c.tmp) << c.program << c.source;
        // The result replaces the source index in tmp and does not push it down to TmpD[1].
        EXPECT_EQ(bench.wb().m.TmpD[1], 0) << c.program;
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(bench.J(10 + int(i)), u8(c.parts[i])) << c.program << c.source << i;
        EXPECT_EQ(bench.J(10 + int(c.parts.size())), u8("untouched")) << c.program << c.source;
    }
}

// Ju reads each part as a number. M memories take it rounded with halves to even, so 1.5 gives 2
// and -2.5 gives -2. "3x" gives 3, and a blank part counts as 0 instead of stopping the run.
TEST(JSplit, IntoNumbers) {
    StringsBench bench;
    bench.j(2, u8("10 20 30")).j(3, u8("1.5, -2.5,\r\n 3x, ,7")).j(4, u8("5 6 7 8"));
    RunResult r = bench.run(u8("2JuSN1,5,9 "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(r.tmp, 7);
    EXPECT_EQ(bench.wb().m.MmryN[5], 10);
    EXPECT_EQ(bench.wb().m.MmryN[7], 30);
    r = bench.run(u8("3JuCM1,1,9 "));
    EXPECT_EQ(r.tmp, 5);
    const auto& M = bench.wb().m.MmryM;
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ((std::vector<int>{M[1], M[2], M[3], M[4], M[5]}), (std::vector<int>{2, -2, 3, 0, 7}));
    r = bench.run(u8("4JuSN3,20,21 "));
    EXPECT_EQ(r.tmp, 21);
    EXPECT_EQ(bench.wb().m.MmryN[20], 7);
    EXPECT_EQ(bench.wb().m.MmryN[21], 8);
}

// A wrong separator or memory letter is repeated in the parentheses, which stay empty when the
// program text ends there.
TEST(JSplit, Errors) {
    struct Case { const char* program; const char* message; };
    const Case cases[] = {
        {"1JJc1,19,10 ", "JJ  Start Memory  >  End Memory "},
        {"1JJx1,10,19 ", "JJ_  (x) "},
        {"1JJ", "JJ_  () "},
        {"1JJcx,10,19 ", "JJc_ "},
        {"1JJc1,x,19 ", "JJc__ "},
        {"1JJc1,10,x ", "JJc___ "},
        {"1JJc1,10,22001 ", "J  Extent Over   JX  0 <= X <= 22000 "},
        {"9JJc1,10,19 ", "J9  Data "},
        {"1JuSN1,9,5 ", "JU  Start Memory  >  End Memory "},
        {"1JuXN1,1,2 ", "JU_  (X) "},
        {"1JuSQ1,1,2 ", "JS_  (Q) "},
        {"1JuSNx,1,2 ", "Ju_ "},
        {"1JuSN1,x,2 ", "Ju__ "},
        {"1JuSN1,1,x ", "Ju___ "},
        {"1JuSN1,1,2051 ", "JU  Extent Over   NX  0 <= X <= 2050 "},
        {"1JuSM1,1,20051 ", "JU  Extent Over   MX  0 <= X <= 20050 "},
    };
    for (const Case& c : cases) {
        StringsBench bench;
        // J1 is filled so that the fault in the row is what stops the run; the J9 row relies on J9
        // being empty.
        bench.j(1, u8("a,b"));
        EXPECT_EQ(errorLine(bench.run(u8(c.program))), u8(c.message)) << c.program;
    }
}
