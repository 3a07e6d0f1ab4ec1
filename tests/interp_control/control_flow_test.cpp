// Jumps, calls and returns, the loop test and the comparison tests, run through the test
// bench as the batch runner runs them: transcripts, error messages and memories.
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
struct Presets {
    std::vector<std::pair<int, double>> n;   // N memories
    std::vector<std::pair<int, int>> m;      // M memories
    std::vector<std::pair<int, double>> x;   // X memories
};

RunResult runWith(const char* program, const Presets& p, TestBench* keep = nullptr) {
    TestBench local;
    TestBench& bench = keep ? *keep : local;
    for (auto [k, v] : p.n) bench.wb().m.MmryN[k] = v;
    for (auto [k, v] : p.m) bench.wb().m.MmryM[k] = v;
    for (auto [k, v] : p.x) bench.wb().m.MmryX[k] = v;
    return bench.run(QString::fromUtf8(program));
}
}  // namespace

TEST(ControlFlow, JumpsCallsAndReturns) {
    struct Case { const char* program; Presets presets; const char* transcript; };
    const Case cases[] = {
        {"G12 :L12 1' E :L12 2'", {}, " 2 | 2 "},              // the later definition counts
        {"C5 7' E :L5 3' R", {}, " 3 | 7 "},                   // R continues after the call
        {"GN2 :L3 3' E :L4 4' E", {{{2, 4}}}, " 4 "},          // through N2 = 4
        {"GM7 :L3 3' E", {{}, {{7, 3}}}, " 3 "},
        {"GX1 :L2 2' E", {{}, {}, {{1, 2.5}}}, " 2 "},         // 2.5 rounds to even
        {"GX1 :L4 4' E", {{}, {}, {{1, 3.5}}}, " 4 "},
        {"G2.5 :L2 2' E", {}, " 2 "},
        {"C1 C1 9' E :L1 R", {}, " 9 "},
    };
    for (const Case& c : cases) {
        RunResult r = runWith(c.program, c.presets);
        EXPECT_EQ(r.transcript().toStdString(), c.transcript) << c.program;
        EXPECT_EQ(r.stopSw, 0) << c.program;
    }
}

TEST(ControlFlow, ErrorMessagesAndPositions) {
    struct Case { const char* program; Presets presets; const char* first; const char* second; };
    const Case cases[] = {
        {"1 G7", {}, "None  :L ", "ErPt=3  [EXE]"},
        {"C7", {}, "None :L ", "ErPt=1  [EXE]"},
        {"G10001", {}, "G  Extent Over  :LX  0 <= X <= 10000 ", "ErPt=1  [EXE]"},
        {"C10001", {}, "C  Extent Over  :LX  0 <= X <= 10000 ", "ErPt=1  [EXE]"},
        {"G99999999999999999999", {}, "G  Extent Over  :LX  0 <= X <= 10000 ", "ErPt=1  [EXE]"},
        {"GN1", {{{1, 1e300}}}, "G  Extent Over  :LX  0 <= X <= 10000 ", "ErPt=1  [EXE]"},
        {"GN1", {{{1, -1}}}, "G  Extent Over  :LX  0 <= X <= 10000 ", "ErPt=1  [EXE]"},
        {"GM1", {{}, {{1, 2000000000}}}, "G  Extent Over  :LX  0 <= X <= 10000 ", "ErPt=1  [EXE]"},
        {"1 Gx", {}, "G_ ", "ErPt=3  [EXE]"},
        {"Gy", {}, "G_ ", "ErPt=1  [EXE]"},
        {"GN", {}, "G_ _ ", "ErPt=1  [EXE]"},
        {"C_", {}, "C_ ", "ErPt=1  [EXE]"},
        {"CMx", {}, "C_ _ ", "ErPt=1  [EXE]"},
        {"GN2051", {}, "  Extent Over   NX  0 <= X <= 2050 ", "ErPt=1  [EXE]"},
        {"GM20051", {}, "  Extent Over   MX  0 <= X <= 20050 ", "ErPt=1  [EXE]"},
        {"GX1051", {}, "  Extent Over   XN  0 <= N <= 1050 ", "ErPt=1  [EXE]"},
        {"1 R", {}, "None Return Position ", "ErPt=3  [EXE]"},
        {"C1 R R :L1 R", {}, "None Return Position ", "ErPt=4  [EXE]"},
    };
    for (const Case& c : cases) {
        RunResult r = runWith(c.program, c.presets);
        ASSERT_EQ(r.printed.size(), 2) << c.program << " " << r.transcript().toStdString();
        EXPECT_EQ(r.printed[0].toStdString(), c.first) << c.program;
        EXPECT_EQ(r.printed[1].toStdString(), c.second) << c.program;
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
}

TEST(ControlFlow, CallsNestHundredDeep) {
    // Each pass raises N1 and calls label 1 again until N1 reaches tmp.
    TestBench ok;
    RunResult r = ok.run(QStringLiteral("100 :L1 LN1I_ C1 _ 5' E"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 5 "));
    EXPECT_EQ(ok.wb().f.CallN, 100);   // calls without a return stay counted until the next run
    TestBench over;
    r = over.run(QStringLiteral("101 :L1 LN1I_ C1 _ 5' E"));
    ASSERT_EQ(r.printed.size(), 2);
    EXPECT_EQ(r.printed[0], QStringLiteral("Call <= 100 : GoTo LEr "));
    EXPECT_EQ(over.wb().m.MmryN[1], 101);
}

TEST(ControlFlow, LoopStepsAndExits) {
    struct Case { const char* program; Presets presets; const char* transcript; int n1; };
    const Case cases[] = {
        // Step +1 up to tmp, leaving through the next "_".
        {"3 :L1 LN1I_ ' G1 _ 9'", {}, " 3 | 3 | 3 | 9 | 9 ", 3},
        // Step -1 down to tmp.
        {"-2 :L1 LN1D_ ' G1 _ 9'", {}, "-2 |-2 | 9 | 9 ", -2},
        // Step by N0.
        {"6 :L1 LN1*_ ' G1 _ 9'", {{{0, 2}}}, " 6 | 6 | 6 | 9 | 9 ", 6},
        // The counter equals tmp at once: a digit exit moves 10 characters per unit from j.
        {"0 LN1I1 ?????????8'", {}, " 8 | 8 ", 0},
        {"0 LN1I2 ???????????????????8'", {}, " 8 | 8 ", 0},
        // A skip past the end stops at the end.
        {"0 LN1I9 5'", {}, " 0 ", 0},
        // Indirect counter index N[M2] = N[1].
        {"2 :L1 LNM2I_ ' G1 _", {{}, {{2, 1}}}, " 2 | 2 | 2 ", 2},
    };
    for (const Case& c : cases) {
        TestBench bench;
        RunResult r = runWith(c.program, c.presets, &bench);
        EXPECT_EQ(r.transcript().toStdString(), c.transcript) << c.program;
        EXPECT_EQ(bench.wb().m.MmryN[1], c.n1) << c.program;
        EXPECT_EQ(r.stopSw, 0) << c.program;
    }
}

TEST(ControlFlow, LoopOverMAndXBanks) {
    TestBench bench;
    // The M counter compares with the integer shadow of tmp.
    RunResult r = runWith("4 :L1 LM7I_ G1 _ ", {{}, {{7, 1}}}, &bench);
    EXPECT_EQ(bench.wb().m.MmryM[7], 4);
    TestBench x;
    r = runWith("-1 :L1 LX3*_ G1 _ ", {{}, {}, {{0, -0.5}, {3, 1}}}, &x);
    EXPECT_EQ(x.wb().m.MmryX[3], -1);
    EXPECT_EQ(r.stopSw, 0);
}

TEST(ControlFlow, LoopAndCompareErrors) {
    struct Case { const char* program; const char* first; };
    const Case cases[] = {
        {"LQ", "L_ "},
        {"LN", "LN_ "},
        {"LNq", "LN_ "},
        {"LNM", "LNM_ "},
        {"LN5q", "LN5_ "},
        {"LNM12x", "LNM12_ "},
        {"0 LN5I_", "LN5I   Character MostRear  None _  "},
        {"0 LN5Iq", "LN5I_  (1~9, _) "},
        {"0 LN5I0", "LN5I_  (1~9, _) "},
        {"0 LN5I", "LN5I_  (1~9, _) "},
        {"Zq", "Z_ "},
        {"Z", "Z_ "},
        {"1 Z=_", "Z=   Character MostRear  None _  "},
        {"1 Z>=q", "Z>=_  (1~9, _) "},
        {"zq", "z_ "},
        {"zN", "zN_ "},
        {"zNX", "zNX_ "},
        {"zN3", "zN3_ "},
        {"1 zN3>=_", "zN3>=   Character MostRear  None _  "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        ASSERT_GE(r.printed.size(), 1) << c.program;
        EXPECT_EQ(r.printed[0].toStdString(), c.first) << c.program;
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
    // An index outside the bank is a run-time failure.
    RunResult r = runProgram(QStringLiteral("LN3000I_ _"));
    EXPECT_EQ(r.stopSw, 10000);
    EXPECT_EQ(r.printed.value(0), QStringLiteral("Subscript out of range"));
    r = runProgram(QStringLiteral("LX99999999999999999999I_ _"));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("Subscript out of range"));
    r = runProgram(QStringLiteral("zM30000=_ _"));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("Subscript out of range"));
}

TEST(ControlFlow, EveryComparison) {
    // "<tmp> Z<op>_ 111' _ 222'": 111 is printed only when the condition holds.
    struct Case { double tmp; const char* op; bool holds; };
    const Case cases[] = {
        {0, "=", true},   {1, "=", false},  {0, "==", true},  {-1, "==", false},
        {1, "<", true},   {0, "<", false},  {-1, "<", false}, {0, "<=", true},
        {1, "<=", true},  {-1, "<=", false}, {-1, ">", true}, {0, ">", false},
        {1, ">", false},  {0, ">=", true},  {-1, ">=", true}, {1, ">=", false},
    };
    for (const Case& c : cases) {
        const QString program = QStringLiteral("%1 Z%2_ 111' _ 222'").arg(c.tmp).arg(QString::fromLatin1(c.op));
        RunResult r = runProgram(program);
        EXPECT_EQ(r.transcript().contains(u"111"), c.holds) << program.toStdString();
        EXPECT_TRUE(r.transcript().contains(u"222")) << program.toStdString();
    }
    // z compares a memory with tmp; a digit exit skips ten characters.
    TestBench bench;
    bench.wb().m.MmryM[3] = 5;
    RunResult r = bench.run(QStringLiteral("5 zM3=1 111'      222'"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 111 | 222 | 222 "));
    r = bench.run(QStringLiteral("4 zM3=1 111'      222'"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 222 | 222 "));
    r = bench.run(QStringLiteral("4 zM3>1 111'      222'"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 111 | 222 | 222 "));
}
