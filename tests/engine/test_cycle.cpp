// Engine command cycle: literals, the integer shadow, operators and brackets, the start
// modes, the budget and stop state, the service codes with their positions and cells.
#include "engine_fixture.h"

namespace qmx::test {
namespace {

// Runs short program texts through the engine and compares tmp, the shadow, return codes,
// positions and control cells with fixed expectations. Table cases each get a fresh EngineArrays;
// elsewhere one is reused, and since a run start loads tmp from TmpD[0], the order of the runs
// matters there. The run helper hides yields by calling again, so the tests of the budget, the
// stop state and bad cells use load and call to see single returns.
struct ValueCase {
  const char* program;
  double tmp;     // TmpD[0] after the run, compared bit for bit
  int32_t shadow;
};

// A minus directly before a digit belongs to the literal: "5-3=" runs 5, then -3, and ends at -3.
// The space in "5- 3=" makes it an operator and gives 2.
TEST(EngineCycle, LiteralsOperatorsAndShadow) {
  // A literal cuts its shadow towards zero (3.7 gives 3), while = rounds to nearest with ties to
  // even (2.5 gives 2, 3.5 gives 4). A decimal value outside int32 gives 0, but in "7hFFFFFFFF"
  // the shadow stays 7 from the literal before.
  const ValueCase cases[] = {
      {"2+3*4=", 14, 14},         {"8/2/2=", 2, 2},          {"2*3+4*5=", 26, 26},
      {"5-3=", -3, -3},           {"5- 3=", 2, 2},           {"2*(3+4)=", 14, 14},
      {"10-(2+3)=", 5, 5},        {"2*[3+4)=", 14, 14},      {"3.7", 3.7, 3},
      {"3.7=", 3.7, 4},           {"3 .14", 3.14, 3},        {"2.5=", 2.5, 2},
      {"3.5=", 3.5, 4},           {"-2.7=", -2.7, -3},       {"-3.7", -3.7, -3},
      {"-3 .5", -3.5, -3},        {"hFF", 255, 255},         {"7hFFFFFFFF", 4294967295.0, 7},
      {"h:", 0, 0},               {"b1011", 11, 11},         {"5b", 0, 0},
      {"2E3", 2000, 2000},        {"2E+3", 2000, 2000},      {"1E-3", 0.001, 0},
      {"0.1", 0.1, 0},            {"1 2 3", 3, 3},           {"12345678901234567890", 12345678901234567890.0, 0},
      {"2+3", 3, 3},              {"2+3*", 3, 3},            {"(((1+2)*3)- 4)=", 5, 5},
      {"1+2=*3=", 9, 9},          {"\r\n 4 \r\n", 4, 4},     {"5;comment 9\r\n", 5, 5},   {"5;\x80\x80 9\r\n", 5, 5},
      {"2147483648=", 2147483648.0, 0}, {"-2147483648=", -2147483648.0, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    EXPECT_EQ(e.run(c.program), code::kTextEnd) << c.program;
    // Comparing bits also tells -0 from 0 and allows no rounding error in the step from extended
    // to double.
    EXPECT_EQ(bits(e.tmpD[tmpd::kTmp]), bits(c.tmp)) << c.program << " gave " << e.tmpD[0];
    EXPECT_EQ(e.shadow(), c.shadow) << c.program;
    EXPECT_EQ(e.error(), -1) << c.program;
    EXPECT_TRUE(e.guardsIntact()) << c.program;
  }
}

TEST(EngineCycle, PreviousTmpAndExtendedAccumulator) {
  EngineArrays e;
  ASSERT_EQ(e.run("7 9"), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kPrevious], 7);
  // The accumulator keeps 64 bits of significand: 2^63 + 1 is exact in it.
  ASSERT_EQ(e.run("9223372036854775808+1="), code::kTextEnd);
  // Doubles at 2^63 are 2048 apart and would lose the 1, so the extended cell is read instead of
  // TmpD.
  EXPECT_EQ(e.tmp(), 9223372036854775809.0L);
}

// Tmp has the wider extended range, so it can hold what TmpD cannot. On overflow TmpD keeps its
// old value; on underflow it becomes 0. The note is cleared before each run so that an earlier one
// cannot satisfy the check.
TEST(EngineCycle, RangeNotesAtReturn) {
  EngineArrays e;
  e.tmpD[tmpd::kTmp] = 12.5;
  e.erSt[erst::kRangeNote] = 0;
  ASSERT_EQ(e.run("1E400"), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 12.5);  // run start loads 12.5; 1E400 does not fit
  EXPECT_EQ(e.erSt[erst::kRangeNote], kNoteOverflow);
  // The tolerance is smaller than the gap between 1.0 and its neighbouring doubles, so the ratio
  // must round to exactly 1.
  EXPECT_NEAR(static_cast<double>(e.tmp() / 1e400L), 1.0, 1e-17);

  e.erSt[erst::kRangeNote] = 0;
  ASSERT_EQ(e.run("1E-400"), code::kTextEnd);
  EXPECT_EQ(bits(e.tmpD[tmpd::kTmp]), bits(0.0));
  EXPECT_EQ(e.erSt[erst::kRangeNote], kNoteUnderflow);

  e.erSt[erst::kRangeNote] = 0;
  e.tmpD[tmpd::kTmp] = 1;
  ASSERT_EQ(e.run("1023B*2="), code::kTextEnd);
  EXPECT_EQ(e.tmp(), 0x1p1024L);
  EXPECT_EQ(e.erSt[erst::kRangeNote], kNoteOverflow);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 1);
  // Below 2^1024 but rounding to infinity counts as overflow too.
  e.erSt[erst::kRangeNote] = 0;
  e.setX(1, 0x1.fffffffffffffcp1023L);  // halfway above the largest double
  ASSERT_EQ(e.run("X1"), code::kTextEnd);
  EXPECT_EQ(e.erSt[erst::kRangeNote], kNoteOverflow);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 1);
}

TEST(EngineCycle, OverflowIsErrorAtNextCommand) {
  EngineArrays e;
  EXPECT_EQ(e.run("1E4000*1E4000="), code::kError);
  EXPECT_EQ(e.error(), err::kNotNumber);
  EXPECT_EQ(e.tmp(), 0.0L);
  // The = sits at index 13. The infinite product is noticed one step later, at 14, where the text
  // ends.
  EXPECT_EQ(e.erSt[erst::kPosition], 14);
}

struct CodeCase {
  const char* program;
  int32_t code;
  int32_t position;  // PgCtl[152]
  int32_t request;   // PgCtl[170], or -1 when not checked
  int32_t next;      // PgCtl[171], or -1
};

// The position is the last index passed, so an empty text gives -1 and "gP" gives 1. Piece
// requests differ: "1J5" stops at 0, before the J, but "1PJ" stops at 1, on the P, and "@S" at 0,
// on the @.
TEST(EngineCycle, ServiceCodesAndPositions) {
  const CodeCase cases[] = {
      {"1'", code::kPrint, 1, -1, -1},      {"1`", code::kShow, 1, -1, -1},
      {"1\"", code::kRecord, 1, -1, -1},    {"1,", code::kWaitKey, 1, -1, -1},
      {"$D", code::kDateTime, 1, '$', 'D'}, {"1J5", code::kPiece, 0, 'J', '5'},
      {"1 j", code::kPiece, 1, 'j', 0},     {"T", code::kPiece, -1, 'T', 0},
      {"#", code::kPiece, -1, '#', 0},      {"%MC", code::kPiece, -1, '%', 'M'},
      {"&", code::kPiece, -1, '&', 0},      {"1PJ", code::kPiece, 1, 'P', 'J'},
      {"@S", code::kPiece, 0, '@', 'S'},    {"Vq", code::kPiece, -1, 'V', 'q'},
      {"gP", code::kPlot2D, 1, -1, -1},     {"gp", code::kPlot3D, 1, -1, -1},
      {"gJ", code::kPrintJ, 1, -1, -1},     {"gC", code::kStandardColour, 1, -1, -1},
      {"gLc", code::kSecondColourRgb, 2, -1, -1}, {"gLC", code::kSecondColourStandard, 2, -1, -1},
      {"gS", code::kGraphS, 1, -1, -1},     {"gSL", code::kGraphSL, 2, -1, -1},
      {"gs", code::kGraphs, 1, -1, -1},     {"gsL", code::kGraphsL, 2, -1, -1},
      {"gE", code::kGraphEnd, 1, -1, -1},   {"12E", code::kEnd, 2, -1, -1},
      {"7E x", code::kEnd, 1, -1, -1},      {"", code::kTextEnd, -1, -1, -1},
      {"1 ", code::kTextEnd, 1, -1, -1},    {"_:x:L12 _", code::kTextEnd, 8, -1, -1},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    EXPECT_EQ(e.run(c.program), c.code) << c.program;
    EXPECT_EQ(e.pgCtl[pgctl::kPosition], c.position) << c.program;
    if (c.request >= 0) { EXPECT_EQ(e.pgCtl[pgctl::kRequest], c.request) << c.program; }
    // Zero is a real expectation here: nothing follows the j of "1 j" but the zero margin.
    if (c.next >= 0) { EXPECT_EQ(e.pgCtl[pgctl::kRequestNext], c.next) << c.program; }
    // The engine clears the mode cell, so a host that leaves it alone continues the run.
    EXPECT_EQ(e.pgCtl[pgctl::kMode], 0) << c.program;
  }
  EngineArrays e;
  ASSERT_EQ(e.run("@D"), code::kPiece);
  EXPECT_EQ(e.pgCtl[pgctl::kVersion], 14022);
  EXPECT_EQ(e.pgCtl[pgctl::kBuild], 4242);
}

TEST(EngineCycle, PlotCodesDoNotRefreshTmpD) {
  EngineArrays e;
  e.tmpD[tmpd::kTmp] = 0;
  // The default budget of 500 keeps yields out of this run; a yield would refresh TmpD and hide
  // what is tested.
  ASSERT_EQ(e.run("5gx 6gy gP"), code::kPlot2D);
  EXPECT_EQ(e.grfPt[grfpt::kX], 5);
  EXPECT_EQ(e.grfPt[grfpt::kY], 6);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 0);
  ASSERT_EQ(e.resume(), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 6);
}

TEST(EngineCycle, FullStartWritesConstantsAndE) {
  EngineArrays e;
  e.erSt[erst::kCode] = 55;
  ASSERT_EQ(e.run("e"), code::kTextEnd);
  const int32_t expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1, 180,
                              11356, 1, 16, 256, 4096, 65536, 1048576, 16777216, 268435456};
  // Cells 0 to 16 hold their own index, and 20 to 27 the powers of 16 up to 16^7 = 268435456.
  for (int i = 0; i < 28; ++i) EXPECT_EQ(e.pgCtl[i], expected[i]) << i;
  EXPECT_EQ(e.pgCtl[30], 0x37F);
  EXPECT_EQ(e.pgCtl[34], 0x27F);
  EXPECT_EQ(e.pgCtl[35], 17407);
  EXPECT_EQ(e.pgCtl[36], 15361);
  EXPECT_EQ(e.pgCtl[37], 2147483647);
  EXPECT_EQ(e.pgCtl[38], -2147483647 - 1);
  EXPECT_EQ(e.pgCtl[59], 1000000000);
  EXPECT_EQ(e.pgCtl[74], 24000);
  EXPECT_EQ(e.error(), -1);
  const uint8_t eBytes[10] = {0x9B, 0x4A, 0xBB, 0xA2, 0x58, 0x54, 0xF8, 0xAD, 0x00, 0x40};
  // Only the ten value bytes are compared, because the cells are packed and a long double takes
  // more storage than that.
  EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(e.mmryF.cells) + 10 * fcell::kE, eBytes, 10), 0);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 2.718281828459045);
}

TEST(EngineCycle, BudgetYieldsAndCountsCommands) {
  EngineArrays e;
  e.tmpI[tmpi::kBudget] = 3;
  e.load("1 2 3 4 5");
  // Only the three literals count towards the budget, not the spaces between them.
  EXPECT_EQ(e.call(mode::kRunStart), code::kYield);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 3);
  EXPECT_EQ(e.tmpD[tmpd::kStepTotal], 3);
  EXPECT_EQ(e.tmpI[tmpi::kSinceYield], 0);
  EXPECT_EQ(e.call(0), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 5);
  EXPECT_EQ(e.tmpI[tmpi::kSinceYield], 2);
  // A budget below 1 counts as 1.
  e.tmpI[tmpi::kBudget] = -5;
  e.tmpI[tmpi::kSinceYield] = 0;
  // The position is still at the end of the text, yet tmp becomes 1: mode 10 goes back to the
  // range start.
  EXPECT_EQ(e.call(mode::kRunStart), code::kYield);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 1);
}

TEST(EngineCycle, StopStateAndModeZeroResume) {
  EngineArrays e;
  e.tmpI[tmpi::kBudget] = 50;
  // This loop has no end, so only the budget returns control and lets the host set the stop cell.
  e.load(":L5 1+ G5");
  EXPECT_EQ(e.call(mode::kRunStart), code::kYield);
  e.pgCtl[pgctl::kStop] = 9;
  const int32_t at = e.pgCtl[pgctl::kPosition];
  EXPECT_EQ(e.call(0), code::kStop);
  EXPECT_EQ(e.pgCtl[pgctl::kPosition], at);
  // At the end of the text a second call re-executes nothing.
  EngineArrays f;
  ASSERT_EQ(f.run("1+2="), code::kTextEnd);
  EXPECT_EQ(f.call(0), code::kTextEnd);
  EXPECT_EQ(f.tmpD[tmpd::kTmp], 3);
}

TEST(EngineCycle, ResumeModes) {
  // Mode 1 clears the pending operators, mode 0 keeps them.
  EngineArrays e;
  ASSERT_EQ(e.run("2+3'4="), code::kPrint);
  // With "2+" dropped, "4=" gives 4. In mode 0 below, 4 replaces the 3 as right operand and 2+4
  // gives 6.
  EXPECT_EQ(e.resume(mode::kAfterPiece), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 4);
  ASSERT_EQ(e.run("2+3'4="), code::kPrint);
  EXPECT_EQ(e.resume(mode::kContinue), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 6);
  // Mode 2 loads the host's value; the old tmp becomes previous tmp.
  ASSERT_EQ(e.run("7$T+1="), code::kDateTime);
  e.tmpD[tmpd::kTmp] = 41;
  EXPECT_EQ(e.resume(mode::kNewTmp), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 42);
  // Mode 3 executes a return.
  ASSERT_EQ(e.run("C1 5 E :L1 J"), code::kPiece);
  // C1 called :L1, where J handed over to the host; the return goes back behind C1, runs 5 and
  // stops at E.
  EXPECT_EQ(e.resume(mode::kReturn), code::kEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 5);
  // Mode 11 starts after the given position; 12 and up behave like 10.
  e.load("1 2 3");
  e.tmpD[tmpd::kTmp] = 8;
  e.pgCtl[pgctl::kPosition] = 2;
  // Index 2 is the literal 2, so only 3 runs and the loaded 8 becomes previous. Mode 99 ignores
  // the position and runs all three, leaving 2.
  EXPECT_EQ(e.resume(mode::kRunAtPosition), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kPrevious], 8);
  e.pgCtl[pgctl::kPosition] = 2;
  EXPECT_EQ(e.resume(99), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kPrevious], 2);
}

TEST(EngineCycle, BadLentCellsAreEngineErrors) {
  struct Bad {
    int which;
    void (*spoil)(EngineArrays&);
  };
  const Bad cases[] = {
      {badcell::kValueStack, [](EngineArrays& e) { e.tmpI[tmpi::kValueStackTop] = 491; }},
      {badcell::kOpStack, [](EngineArrays& e) { e.tmpI[tmpi::kOpStackTop] = 100000; }},
      {badcell::kCallStack, [](EngineArrays& e) { e.callPtD[0] = 404; }},
      {badcell::kPosition, [](EngineArrays& e) { e.pgCtl[pgctl::kPosition] = -7; }},
      {badcell::kRangeStart, [](EngineArrays& e) { e.pgCtl[pgctl::kRangeStart] = -1; }},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    e.load("1+2=");
    // Spoiling comes after load, which would overwrite a bad range start with 0.
    c.spoil(e);
    EXPECT_EQ(e.call(mode::kContinue), code::kError) << c.which;
    EXPECT_EQ(e.error(), err::kBadCell);
    EXPECT_EQ(e.erSt[erst::kReference], c.which);
    EXPECT_TRUE(e.guardsIntact());
    // A run start resets the stacks, so the same cells are fine then (position excepted).
  }
}

}  // namespace
}  // namespace qmx::test
