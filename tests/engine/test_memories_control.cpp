// Engine memories (every index form and modifier) and control flow: labels, jumps,
// calls, loops, conditions with their skip marks, "u;" and "U".
#include "engine_fixture.h"

namespace qmx::test {
namespace {

TEST(EngineMemories, RecallStoreAndModifiers) {
  struct Case {
    const char* program;
    double tmp;
  };
  const Case cases[] = {
      {"5n3 N3", 5},          {"2.7m1 M1", 2},        {"10n1 N1 3nI1 N1", 11},
      {"10n2 4nd2 N2", 6},    {"3n5 7nN5 N3", 7},     {"2.5n5 8n2 NN5", 8},
      {"4m9 7mC9", 4},        {"5x1 1xi1 X1", 6},     {"MI3 MI3 M3", 2},
      {"MD3 M3", -1},         {"5m2 2 mi2 M2", 7},    {"5m2 2 md2 M2", 3},
      {"XI4 XI4 XD4 X4", 1}, {"3 NC1", 3},
      {"6n4 2 nC4", 6},       {"3m1 5n3 NM1", 5},     {"1x0 4n1 NX0", 4},
      {"-2.5n1 0 N1", -2.5},  {"-7m1 0 M1", -7},      {"-0n1 5 N1", 0},
      {"2147483647m1 M1", 2147483647},                {"-2147483648m1 0 M1", -2147483648.0},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    ASSERT_EQ(e.run(c.program), code::kTextEnd) << c.program << " error " << e.error();
    EXPECT_EQ(e.tmpD[tmpd::kTmp], c.tmp) << c.program;
  }
}

TEST(EngineMemories, ExchangeAndExtendedCells) {
  EngineArrays e;
  ASSERT_EQ(e.run("4m9 7mC9"), code::kTextEnd);
  EXPECT_EQ(e.mmryM[9], 7);
  EXPECT_EQ(e.shadow(), 4);
  ASSERT_EQ(e.run("6n4 2 nC4"), code::kTextEnd);
  EXPECT_EQ(e.mmryN[4], 2);
  EXPECT_EQ(e.tmpD[tmpd::kPrevious], 2);
  // X memories keep the extended format: 1E400 and 1 + 2^-63 survive a store.
  ASSERT_EQ(e.run("1E400x2 1x3 63Bd+X3=x3"), code::kTextEnd);
  EXPECT_NEAR(static_cast<double>(e.x(2) / 1e400L), 1.0, 1e-17);
  EXPECT_EQ(e.x(3), 1.0L + 0x1p-63L);
  // N memories round to a 64-bit real.
  ASSERT_EQ(e.run("1x3 63Bd+X3=n3"), code::kTextEnd);
  EXPECT_EQ(e.mmryN[3], 1.0);
  // A subnormal N memory is recalled exactly into the extended format.
  e.mmryN[9] = 1e-310;
  ASSERT_EQ(e.run("N9"), code::kTextEnd);
  EXPECT_EQ(e.tmp(), static_cast<long double>(1e-310));
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 0.0);
  // Largest indexes of every family.
  ASSERT_EQ(e.run("1x1050 2n2050 3m20050"), code::kTextEnd);
  EXPECT_EQ(e.x(1050), 1.0L);
  EXPECT_EQ(e.mmryN[2050], 2.0);
  EXPECT_EQ(e.mmryM[20050], 3);
  EXPECT_TRUE(e.guardsIntact());
}

TEST(EngineControl, JumpsCallsAndLabels) {
  struct Case {
    const char* program;
    int32_t code;
    double tmp;
  };
  const Case cases[] = {
      {"C1 5 E :L1 3 R", code::kEnd, 5},
      {"G2 1 :L2 2 E :L2 3", code::kTextEnd, 3},  // the later definition wins
      {"4n2 GN2 7 E :L4 9", code::kTextEnd, 9},
      {"2.5n1 GN1 1 E :L2 8", code::kTextEnd, 8},
      {"3m1 GM1 1 E :L3 6", code::kTextEnd, 6},
      {"1 G1 :L1", code::kTextEnd, 1},
      {"C1 C1 E :L1 1+ R", code::kEnd, 2},
      {"1 :: :L7 2", code::kTextEnd, 2},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    EXPECT_EQ(e.run(c.program), c.code) << c.program << " error " << e.error();
    EXPECT_EQ(e.tmpD[tmpd::kTmp], c.tmp) << c.program;
    EXPECT_EQ(e.callPtD[0], 0) << c.program;
  }
  EngineArrays e;
  ASSERT_EQ(e.run(":L3 1 :L10000 2 :L0"), code::kTextEnd);
  EXPECT_EQ(e.lblPtD[3], 2);
  EXPECT_EQ(e.lblPtD[10000], 12);
  EXPECT_EQ(e.lblPtD[0], 18);
  // Labels after "::" are not in the table, a comment hides a definition.
  ASSERT_EQ(e.run(":L1 ;:L2\r\n:: :L3"), code::kTextEnd);
  EXPECT_EQ(e.lblPtD[1], 2);
  EXPECT_EQ(e.lblPtD[2], 0);
  EXPECT_EQ(e.lblPtD[3], 0);
}

TEST(EngineControl, HundredCallsAndOneMore) {
  EngineArrays e;
  e.run("0m1 :L1 MI1 C1");
  EXPECT_EQ(e.error(), err::kCallDepth);
  EXPECT_EQ(e.mmryM[1], 101);
  EXPECT_EQ(e.callPtD[0], 400);
}

TEST(EngineControl, LoopsAndConditions) {
  struct Case {
    const char* program;
    double tmp;  // tmp at the end
    int32_t m1;  // M1 at the end
  };
  const Case cases[] = {
      {"0m1 5 :L1 LM1I_ G1 _ M1", 5, 5},
      {"0m1 3 LM1I_ 9 _", 9, 1},                     // one pass: M1 != tmp, body runs
      {"3m1 3 LM1I_ 9 _", 3, 3},                      // ends at once through "_"
      {"3m1 3 LM1I1 23456789 7", 7, 3},               // ends: 10 characters skipped
      {"5m1 2m0 9 LM1*_ _", 9, 7},                    // step by M0
      {"0n1 -2 :L1 LN1D_ G1 _", -2, 0},
      {"0Z=_ 5 _", 5, 0},                             {"1Z=_ 5 _", 1, 0},
      {"0Z<=_ 5 _", 5, 0},                            {"1Z<_ 5 _", 5, 0},
      {"-1Z<_ 5 _", -1, 0},                           {"-1Z>_ 5 _", 5, 0},
      {"1Z>=_ 5 _", 1, 0},                            {"0Z==5 _", 0, 0},
      {"2n1 2zN1=_ 7 _", 7, 0},                       {"3m1 2zM1<_ 7 _", 2, 3},
      {"3m1 4zM1<_ 7 _", 7, 3},                       {"1Z=1 234567890 8", 8, 0},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    ASSERT_EQ(e.run(c.program), code::kTextEnd) << c.program << " error " << e.error();
    EXPECT_EQ(e.tmpD[tmpd::kTmp], c.tmp) << c.program;
    EXPECT_EQ(e.mmryM[1], c.m1) << c.program;
  }
  // "LM5I3" with tmp = M5 skips the 30 characters after the "3".
  EngineArrays e;
  ASSERT_EQ(e.run("7m5 LM5I3" + std::string(30, '1') + " 4"), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 4);
}

TEST(EngineControl, OverwriteLine) {
  EngineArrays e;
  const std::string program = "G2 :L1 1111\r\nE\r\n:L2 1u;2222\r\n G1";
  ASSERT_EQ(e.run(program), code::kEnd);
  EXPECT_EQ(e.programText(), "G2 :L1 2222\r\nE\r\n:L2 1u;2222\r\n G1");
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 2222);
  // A copy that would pass the end of the range writes nothing.
  ASSERT_EQ(e.run("1u;123456\r\n:L1 ab"), code::kError);
  EXPECT_EQ(e.error(), err::kOverwriteEnd);
  EXPECT_EQ(e.programText(), "1u;123456\r\n:L1 ab");
  EXPECT_TRUE(e.guardsIntact());
}

TEST(EngineControl, DataRead) {
  EngineArrays e;
  ASSERT_EQ(e.run("3U0M2 E\r\n:L3 10 -20 ;5\r\n 30 40"), code::kEnd);
  EXPECT_EQ(e.mmryM[0], 10);
  EXPECT_EQ(e.mmryM[1], -20);
  EXPECT_EQ(e.mmryM[2], 30);
  EXPECT_EQ(e.pgCtl[pgctl::kPosition], 6);  // on the E
  ASSERT_EQ(e.run("1n7 2n8 3U7x8 E\r\n:L3 1.5 6"), code::kEnd);
  EXPECT_EQ(e.x(1), 1.0L);
  EXPECT_EQ(e.x(2), 5.0L);
  ASSERT_EQ(e.run("3U1N3 E\r\n:L3 1 2"), code::kError);
  EXPECT_EQ(e.error(), err::kDataEnd);
}


// "u;" rewriting the operand of a "G" or "L" that has already run in this call: the next
// pass runs the new bytes.
TEST(EngineControl, OverwriteJumpAndLoopOperands) {
  {
    EngineArrays e;
    ASSERT_EQ(e.run("0m1 :L1 G3\r\n:L3 M1 Z=_ 1m1 1u;G4\r\n G1 _ 9\r\nE\r\n:L4 7\r\nE"), code::kEnd);
    EXPECT_EQ(e.tmpD[tmpd::kTmp], 7);
  }
  {
    EngineArrays e;
    ASSERT_EQ(e.run("3 G1\r\n:L1 LM1I_ G1 _ M2 Z=_ 1m2 G3 _ M3 m4\r\nE\r\n:L3 1u;LM3I_\r\n 3 G1"),
              code::kEnd);
    EXPECT_EQ(e.mmryM[1], 3);
    EXPECT_EQ(e.mmryM[3], 3);
    EXPECT_EQ(e.mmryM[4], 3);
  }
}

// The same loop gives the same cells whether it runs in one call or one command a call.
TEST(EngineControl, LoopAcrossCalls) {
  const std::string program = "0m1 7 :L1 LM1I_ G1 _ :L2 LM2I_ C3 G2 _ M1 E\r\n:L3 M1 R";
  EngineArrays whole, stepped;
  stepped.tmpI[tmpi::kBudget] = 1;
  ASSERT_EQ(whole.run(program), code::kEnd);
  ASSERT_EQ(stepped.run(program), code::kEnd);
  EXPECT_EQ(whole.mmryM[1], 7);
  EXPECT_EQ(whole.mmryM[2], 7);
  EXPECT_EQ(stepped.mmryM[1], 7);
  EXPECT_EQ(stepped.mmryM[2], 7);
  EXPECT_EQ(whole.tmpD[tmpd::kStepTotal] + whole.tmpI[tmpi::kSinceYield],
            stepped.tmpD[tmpd::kStepTotal] + stepped.tmpI[tmpi::kSinceYield]);
  EXPECT_EQ(whole.pgCtl[pgctl::kPosition], stepped.pgCtl[pgctl::kPosition]);
}

}  // namespace
}  // namespace qmx::test
