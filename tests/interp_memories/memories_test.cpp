// The M, N and X memories through whole runs: every operation, direct and indirect
// indexes, the range and syntax messages, and the graph-point coordinate commands.
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
QString q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(Memories, OperationsTable) {
    struct Case { const char* program; double tmp; int shadow; };
    const Case cases[] = {
        {"5n3 N3", 5, 5},
        {"2.7m1 M1", 2, 2},                 // the integer shadow of 2.7 is stored
        {"10n1 N1 3nI1 N1", 11, 3},
        {"4nd2 N2", -4, 4},
        {"2.5ni7 1.5ni7 N7", 4, 1},
        {"5mi1 3mi1 M1", 8, 8},
        {"5md1 M1", -5, -5},
        {"mI1 mI1 MI1 M1", 3, 3},           // I and D act alike in both cases
        {"mD1 MD1 M1", -2, -2},
        {"nI4 nI4 ND4 N4", 1, 0},
        {"xI9 xI9 X9", 2, 0},
        {"1.5x1050 X1050", 1.5, 1},
        {"6 x0 1 X0", 6, 1},
        {"3n5 9n3 NN5", 9, 9},              // N5 = 3: recalls N3
        {"3n5 7nN5 N3", 7, 7},              // stores into N3
        {"2.5n5 8n2 NN5", 8, 8},            // 2.5 rounds to 2
        {"3.5n5 8n4 NN5", 8, 8},            // 3.5 rounds to 4
        {"2m0 5miM0 M2", 5, 5},
        {"4x1 6nX1 N4", 6, 6},
        {"4m9 7mC9", 4, 4},                 // exchange: tmp = old M9
        {"4m9 7mC9 M9", 7, 7},              //           M9 = old shadow
        {"4.5n9 7nC9", 4.5, 7},
        {"4.5n9 7nC9 N9", 7, 7},
        {"4.5x9 7xC9 X9", 7, 7},
        {"4m9 7MC9", 7, 7},                 // upper-case C: nothing but the copy of tmp
        {"2n1 5n2 9nCN1", 5, 9},            // exchange through an indirect index: N[N1]
        {"2n1 5n2 9nCN1 N2", 9, 9},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(q(c.program));
        EXPECT_EQ(r.stopSw, 0) << c.program << " " << r.transcript().toStdString();
        EXPECT_EQ(r.tmp, c.tmp) << c.program;
        EXPECT_EQ(r.shadow, c.shadow) << c.program;
    }
}

TEST(Memories, RecallKeepsThePreviousTmpExceptForIncrements) {
    struct Case { const char* program; double previous; };
    const Case cases[] = {
        {"9n3 7 N3", 7}, {"9m3 7 M3", 7}, {"9x3 7 X3", 7}, {"7 MC3", 7},
        {"1 7 NI3", 1}, {"1 7 MD3", 1},   // no copy: TmpD[1] stays as the literal 7 left it
    };
    for (const Case& c : cases) {
        TestBench bench;
        bench.run(q(c.program));
        EXPECT_EQ(bench.wb().m.TmpD[1], c.previous) << c.program;
    }
}

TEST(Memories, StoredCellsAtBothEndsOfEachBank) {
    TestBench bench;
    RunResult r = bench.run(q("7m0 8m20050 1.5n0 2.5n2050 3.5x0 4.5x1050"));
    ASSERT_EQ(r.stopSw, 0) << r.transcript().toStdString();
    const Module& m = bench.wb().m;
    EXPECT_EQ(m.MmryM[0], 7);
    EXPECT_EQ(m.MmryM[20050], 8);
    EXPECT_EQ(m.MmryN[0], 1.5);
    EXPECT_EQ(m.MmryN[2050], 2.5);
    EXPECT_EQ(m.MmryX[0], 3.5);
    EXPECT_EQ(m.MmryX[1050], 4.5);
    EXPECT_EQ(m.MmryM[20051], 0);
}

TEST(Memories, ErrorsTable) {
    const char* mRange = "MNX  Extent Over   MX  0 <= X <= 20050 ";
    const char* nRange = "MNX  Extent Over   NX  0 <= X <= 2050 ";
    const char* xRange = "MNX  Extent Over   XN  0 <= N <= 1050 ";
    struct Case { const char* program; const char* message; const char* position; };
    const Case cases[] = {
        {"M20051", mRange, "ErPt=6  [EXE]"},
        {"1 m99999999999999999999", mRange, "ErPt=23  [EXE]"},
        {"N2051", nRange, "ErPt=5  [EXE]"},
        {"xi1051", xRange, "ErPt=6  [EXE]"},
        {"M-1", "M_ ", "ErPt=1  [EXE]"},
        {"M", "M_ ", "ErPt=1  [EXE]"},
        {"n 1", "n_ ", "ErPt=1  [EXE]"},
        {"Mq1", "M_ ", "ErPt=1  [EXE]"},
        {"MNa", "MN_ ", "ErPt=1  [EXE]"},
        {"xX", "xX_ ", "ErPt=1  [EXE]"},
        {"Mi", "Mi_ ", "ErPt=1  [EXE]"},
        {"mIq", "mI_ ", "ErPt=1  [EXE]"},
        {"MiX", "MiX_ ", "ErPt=1  [EXE]"},
        {"ndM 1", "ndM_ ", "ErPt=1  [EXE]"},
        // Indirect: the pointer's index is checked against its own bank, its value
        // against the bank of the command, at both ends.
        {"NN2051", nRange, "ErPt=6  [EXE]"},
        {"MX1051", xRange, "ErPt=6  [EXE]"},
        {"-1n5 NN5", nRange, "ErPt=8  [EXE]"},
        {"2051m5 NM5", nRange, "ErPt=10  [EXE]"},
        {"1051n5 XN5", xRange, "ErPt=10  [EXE]"},
        {"30000n5 mCN5", mRange, "ErPt=12  [EXE]"},
        {"-0.6n5 NN5", nRange, "ErPt=10  [EXE]"},   // rounds to -1
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(q(c.program));
        ASSERT_GE(r.printed.size(), 2) << c.program;
        EXPECT_EQ(r.printed[0].toStdString(), c.message) << c.program;
        EXPECT_EQ(r.printed[1].toStdString(), c.position) << c.program;
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
}

TEST(Memories, OverflowOfAnIntegerMemoryIsARunTimeFailure) {
    const char* programs[] = {"2147483647m1 mI1", "-2147483648m1 mD1", "2147483647m1 1mi1",
                              "-2147483648m1 1md1"};
    for (const char* p : programs) {
        TestBench bench;
        RunResult r = bench.run(q(p));
        ASSERT_FALSE(r.printed.isEmpty()) << p;
        EXPECT_EQ(r.printed[0], QStringLiteral("Overflow")) << p;
        EXPECT_EQ(bench.wb().m.ErrKnd, QStringLiteral("OnEr")) << p;
        EXPECT_EQ(r.stopSw, 10000) << p;
        EXPECT_EQ(std::abs(double(bench.wb().m.MmryM[1])), 2147483647.0 + (p[0] == '-')) << p;
    }
}

TEST(Memories, GraphPointCoordinates) {
    TestBench bench;
    RunResult r = bench.run(q("5gx 6gy 7gz 1 gY"));
    ASSERT_EQ(r.stopSw, 0) << r.transcript().toStdString();
    const Module& m = bench.wb().m;
    EXPECT_EQ(m.GrfPt[1], 5);
    EXPECT_EQ(m.GrfPt[2], 6);
    EXPECT_EQ(m.GrfPt[3], 7);
    EXPECT_EQ(r.tmp, 6);
    EXPECT_EQ(m.TmpD[1], 1);
    EXPECT_EQ(runProgram(q("2.5gz 0 gZ")).tmp, 2.5);
    EXPECT_EQ(runProgram(q("-3gx 0 gX")).tmp, -3);
}
