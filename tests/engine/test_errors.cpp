// Engine errors: the code, the 1-based position and the character cells for each kind,
// and that tmp and the lent arrays outside the engine's cells are left alone.
#include "engine_fixture.h"

namespace qmx::test {
namespace {

// One row is one program that must fail. The table mixes limits hit by a value with characters
// that cannot follow a command, and -1 marks a cell left unchecked because 0 is itself an expected
// value in some rows.
struct ErrorCase {
  const char* program;
  int32_t code;
  // The position is where the engine noticed the error, which may lie after its cause: "5/0="
  // gives 4, the "=" that carries out the division, not 3, the zero. When the text ends too early
  // it is one past the last character, so the four characters of "1 :L" give 5.
  int32_t position;  // ErSt[1]
  // Bytes are expected as unsigned values: the row with "2\x80" wants 128, not the negative number
  // a signed char would give.
  int32_t command;   // ErSt[3], or -1 when not checked
  // A 0 here means that the text ended where the command still needed a character, as after the
  // "I" of "LM5I".
  int32_t current;   // ErSt[4], or -1
  int32_t second;    // ErSt[5], or -1
};

TEST(EngineErrors, CodesPositionsAndCells) {
  // Fifty open brackets are accepted and the 51st fails, hence position 51 in its row. The string
  // must outlive the table, which keeps only the pointer from c_str().
  const std::string brackets(51, '(');
  const ErrorCase cases[] = {
      {"5/0=", err::kDivideByZero, 4, -1, -1, -1},
      {"0d", err::kDivideByZero, 2, 'd', -1, -1},
      {"-4r", err::kSqrtNegative, 3, 'r', -1, -1},
      {")", err::kBracketUnopened, 1, ')', -1, -1},
      {brackets.c_str(), err::kBracketDepth, 51, '(', -1, -1},
      {"R", err::kNoReturn, 1, 'R', -1, -1},
      {"G10001", err::kGotoRange, 6, 'G', -1, -1},
      {"C10001", err::kCallRange, 6, 'C', -1, -1},
      {":L10001", err::kLabelRange, 7, ':', -1, -1},
      {"1 :L", err::kLabelRange, 5, ':', 0, -1},
      {"M20051", err::kMRange, 6, 'M', -1, -1},
      {"N2051", err::kNRange, 5, 'N', -1, -1},
      {"X1051", err::kXRange, 5, 'X', -1, -1},
      {"x99999999999999", err::kXRange, 15, 'x', -1, -1},
      {"30000n1 MN1", err::kMRange, 11, 'M', -1, -1},
      {"-1m1 XM1", err::kXRange, 8, 'X', -1, -1},
      {"Mq", err::kMalformed2, 2, 'M', 'q', 'q'},
      {"M-1", err::kMalformed2, 2, 'M', '-', '-'},
      {"MCq", err::kMalformed3, 3, 'M', 'q', 'C'},
      {"MNq", err::kMalformed3, 3, 'M', 'q', 'N'},
      {"MiNq", err::kMalformed4, 4, 'M', 'q', 'i'},
      {"0la", err::kLogZero, 3, 'l', -1, -1},
      {"-1le", err::kLogNegative, 4, 'l', -1, -1},
      {"-1!", err::kFactorialNegative, 3, '!', '!', -1},
      {"1755!", err::kFactorialRange, 5, '!', -1, -1},
      {"16381B", err::kPow2Range, 6, 'B', -1, -1},
      {"1Bf", err::kPow2FractionRange, 3, 'B', -1, -1},
      {"11356hs", err::kHyperbolicRange, 7, 'h', -1, -1},
      {"0.5hac", err::kHacRange, 6, 'h', -1, -1},
      {"1hat", err::kHatRange, 4, 'h', -1, -1},
      {"4933A", err::kPow10Range, 5, 'A', -1, -1},
      {"1E4933", err::kPow10Range, 6, 'E', -1, -1},
      {"1E+x", err::kMalformed1, 4, 'E', 'x', -1},
      {"\t", err::kUnknown, 1, '\t', -1, -1},
      {"1 k", err::kUnknown, 3, 'k', -1, -1},
      {"2\x80", err::kUnknown, 2, 0x80, -1, -1},  // the byte of every character above U+00FF
      {"hG", err::kMalformed1, 2, 'h', 'G', -1},
      {"hz", err::kMalformed1, 2, 'h', 'z', -1},
      {"hax", err::kMalformed1, 3, 'h', 'x', -1},
      {"ax", err::kMalformed1, 2, 'a', 'x', -1},
      {"gq", err::kMalformed1, 2, 'g', 'q', -1},
      {"gRq", err::kMalformed2, 3, 'g', 'q', 'R'},
      {"2^Y", err::kMalformed1, 3, '^', 'Y', -1},
      {"2^X", err::kMalformed2, 4, '^', 0, 'X'},
      {"2^N2051", err::kNRange, 7, '^', -1, -1},
      {"Z?", err::kMalformed1, 2, 'Z', '?', -1},
      {"1Z=x", err::kMalformed1, 4, 'Z', 'x', -1},
      {"1Z=_ 2", err::kNoBlockEnd, 4, 'Z', '_', -1},
      {"zQ1", err::kMalformed2, 2, 'z', 'Q', 'Q'},
      {"zXq", err::kMalformed3, 3, 'z', 'q', 'X'},
      {"zX1?", err::kMalformed3, 4, 'z', '?', 'X'},
      {"1zX1=x", err::kMalformed4, 6, 'z', 'x', 'X'},
      {"LQ", err::kMalformed1, 2, 'L', 'Q', 'Q'},
      {"LM5Q", err::kMalformed4, 4, 'L', 'Q', 'M'},
      {"LM5I?", err::kMalformed3, 5, 'L', '?', 'M'},
      {"LM5I", err::kMalformed3, 5, 'L', 0, 'M'},
      {"Gq", err::kMalformed2, 2, 'G', 'q', 'q'},
      {"GXq", err::kMalformed3, 3, 'G', 'q', 'X'},
      {"5u;", err::kOverwriteLabel, 3, 'u', -1, -1},
      {"10001u;", err::kLabelRange, 7, 'u', -1, -1},
      {"ux", err::kMalformed1, 2, 'u', 'x', -1},
      {"U", err::kDataLabel, 1, 'U', -1, -1},
      {"1U 5Q 6 :L1", err::kDataLetter, 5, 'U', 'Q', 'Q'},
      {"V+", err::kLimbCount, 2, 'V', '+', '+'},
  };
  for (const auto& c : cases) {
    // New arrays for each row, so that labels, memories or error cells left by one program cannot
    // make the next row pass.
    EngineArrays e;
    e.tmpD[tmpd::kTmp] = 0;
    EXPECT_EQ(e.run(c.program), code::kError) << c.program;
    EXPECT_EQ(e.error(), c.code) << c.program;
    EXPECT_EQ(e.erSt[erst::kPosition], c.position) << c.program;
    if (c.command >= 0) { EXPECT_EQ(e.erSt[erst::kCommand], c.command) << c.program; }
    if (c.current >= 0) { EXPECT_EQ(e.erSt[erst::kCurrent], c.current) << c.program; }
    if (c.second >= 0) { EXPECT_EQ(e.erSt[erst::kCommand2], c.second) << c.program; }
    // Several rows use the first index past the end, such as M20051 where M20050 is the last cell,
    // so a range check that came after the access could show here as a damaged guard.
    EXPECT_TRUE(e.guardsIntact()) << c.program;
  }
}

// The three runs share one set of arrays, so each failure also has to replace the cells left by
// the one before.
TEST(EngineErrors, UndefinedLabelsGiveReferencePosition) {
  EngineArrays e;
  ASSERT_EQ(e.run("1 2 G7"), code::kError);
  EXPECT_EQ(e.error(), err::kNoLabel);
  // The reference position is that of the last character of the label number: in "1 2 G7" the "G"
  // is at 5 and the "7" at 6.
  EXPECT_EQ(e.erSt[erst::kReference], 6);
  EXPECT_EQ(e.erSt[erst::kCommand], 'G');
  ASSERT_EQ(e.run("C7"), code::kError);
  EXPECT_EQ(e.error(), err::kNoLabel);
  // Jumps and calls to an undefined label share one error code, and the command cell tells them
  // apart.
  EXPECT_EQ(e.erSt[erst::kCommand], 'C');
  ASSERT_EQ(e.run("1 R"), code::kError);
  // For a return without a call the reference is the "R" itself, character 3 of "1 R".
  EXPECT_EQ(e.erSt[erst::kReference], 3);
}

// A failing function must leave its operand in tmp and not a partial result. In "7 0la" the
// literal 0 has already replaced the 7 when the logarithm fails, so 0 is what remains.
TEST(EngineErrors, TmpKeepsItsValue) {
  EngineArrays e;
  ASSERT_EQ(e.run("7 0la"), code::kError);
  EXPECT_EQ(e.tmp(), 0.0L);  // log of the literal 0
  ASSERT_EQ(e.run("-9r"), code::kError);
  EXPECT_EQ(e.tmp(), -9.0L);
  // The 64-bit cell must agree with the extended value after the failure too.
  EXPECT_EQ(e.tmpD[tmpd::kTmp], -9);
}

}  // namespace
}  // namespace qmx::test
