// Engine functions: results in extended precision compared after rounding to a 64-bit
// real (within one unit in the last place), plus the exact cases and the digit split.
#include "engine_fixture.h"

namespace qmx::test {
namespace {

struct FunctionCase {
  const char* program;
  double expected;
  int ulps;  // 0: bit for bit
};

TEST(EngineFunctions, ValuesWithinOneUlp) {
  const FunctionCase cases[] = {
      {"2r", 1.4142135623730951, 0},   {"9r", 3, 0},                    {"2d", 0.5, 0},
      {"3D", 9, 0},                    {"5~", -5, 0},                   {"-5|", 5, 0},
      {"p", 3.141592653589793, 0},     {"e", 2.718281828459045, 0},     {"30sd", 0.5, 1},
      {"60cd", 0.5, 1},                {"1s", 0.8414709848078965, 1},   {"1c", 0.5403023058681398, 1},
      {"1t", 1.5574077246549023, 1},   {"45td", 1, 1},                  {"1at*4=", 3.141592653589793, 1},
      {"1atd", 45, 1},                 {"0.5asd", 30, 1},               {"1as", 1.5707963267948966, 1},
      {"0.5acd", 60, 1},               {"-0.5acd", 120, 1},             {"0ac", 1.5707963267948966, 1},
      {"100la", 2, 0},                 {"8lb", 3, 0},                   {"1le", 0, 0},
      {"10lx", 1, 0},                  {"2le", 0.6931471805599453, 1},  {"3.7I", 3, 0},
      {"-3.7F", -0.7, 1},              {"1.5F", 0.5, 0},                {"0.123456789123Fq", 0.123456789, 1},
      {"3.14159Q3", 3.14, 1},          {"2.5Q1", 2, 0},                 {"2.5q1", 3, 0},
      {"1234.5q4", 1235, 0},           {"3.7Q", 3.7, 0},                {"3.7Q0", 3.7, 0},
      {"2^10", 1024, 0},               {"-2^3", 8, 0},                  {"2^0.5", 1.5, 0},
      {"2^-2", 0.25, 0},               {"0^5", 0, 0},                   {"0!", 1, 0},
      {"5!", 120, 0},                  {"2.5!", 3.75, 0},               {"0.3!", 0.3, 0},
      {"10A", 1e10, 0},                {"-3A", 0.001, 1},               {"3B", 8, 0},
      {"0.5Bf", 1.4142135623730951, 1}, {"1hs", 1.1752011936438014, 1}, {"1hc", 1.5430806348152437, 1},
      {"1ht", 0.7615941559557649, 1},  {"0.5hat", 0.5493061443340548, 1}, {"2has", 1.4436354751788103, 1},
      {"2hac", 1.3169578969248166, 1}, {"90hsd", 2.3012989023072947, 1}, {"1hasd", 50.49898671052622, 1},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    ASSERT_EQ(e.run(c.program), code::kTextEnd) << c.program << " error " << e.error();
    EXPECT_LE(ulpDistance(e.tmpD[tmpd::kTmp], c.expected), c.ulps)
        << c.program << " gave " << e.tmpD[tmpd::kTmp] << " want " << c.expected;
  }
}

TEST(EngineFunctions, PowerWithMemoryOperand) {
  EngineArrays e;
  e.mmryN[1] = 0.7;
  ASSERT_EQ(e.run("0.5^N1"), code::kTextEnd);
  EXPECT_EQ(bits(e.tmpD[tmpd::kTmp]), bits(0.6155722066724582));
  e.setX(2, 0.5L);
  e.mmryM[3] = 3;
  ASSERT_EQ(e.run("9^X2 ^M3"), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 27);
  // Too small for the format becomes 0, too large is error 101 with tmp 0.
  ASSERT_EQ(e.run("10^-5000"), code::kTextEnd);
  EXPECT_EQ(e.tmp(), 0.0L);
  ASSERT_EQ(e.run("10^5000"), code::kError);
  EXPECT_EQ(e.error(), err::kPowerOverflow);
  EXPECT_EQ(e.tmp(), 0.0L);
}

TEST(EngineFunctions, ExtendedRangeResults) {
  EngineArrays e;
  ASSERT_EQ(e.run("1754!"), code::kTextEnd);
  EXPECT_NEAR(static_cast<double>(e.tmp() / 1e4930L), 1.979, 0.001);
  ASSERT_EQ(e.run("4932A"), code::kTextEnd);
  EXPECT_NEAR(static_cast<double>(e.tmp() / 1e4932L), 1.0, 1e-17);
  ASSERT_EQ(e.run("-4931A"), code::kTextEnd);
  EXPECT_GT(e.tmp(), 0.0L);
  ASSERT_EQ(e.run("16380B"), code::kTextEnd);
  EXPECT_EQ(e.tmp(), 0x1p16380L);
  ASSERT_EQ(e.run("11355hc"), code::kTextEnd);
  EXPECT_GT(e.tmp(), 1e4931L);
  // Outside -1..1 the arc sine and cosine give not-a-number: error 102 at the next command.
  ASSERT_EQ(e.run("2as"), code::kError);
  EXPECT_EQ(e.error(), err::kNotNumber);
  ASSERT_EQ(e.run("-1.5ac 1"), code::kError);
  EXPECT_EQ(e.error(), err::kNotNumber);
}

TEST(EngineFunctions, DigitSplit) {
  struct SplitCase {
    const char* program;
    int32_t high, low, exponent, shadow;
    double tmp;
  };
  const SplitCase cases[] = {
      {"123456789>", 123456789, 0, 8, 123456789, 8},
      {"1.5E20>>", 150000000, 0, 20, 150000000, 20},
      {"-0.5>", 0, 0, 0, 0, 0},
      {"1234567891>>", 123456789, 100000000, 9, 123456789, 9},
      {"-2.5>>", -250000000, 0, 0, -250000000, 0},
      {"0.1>>", 100000000, 0, -1, 100000000, -1},
      {"5E9>", 500000000, 0, 9, 500000000, 9},
      {"7>>>A", 700000000, 0, 0, 700000000, 700000000},
      {"7>>>B", 700000000, 0, 0, 0, 0},
      {"42> >X", 42, 0, 1, 42, 42},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    ASSERT_EQ(e.run(c.program), code::kTextEnd) << c.program;
    EXPECT_EQ(e.tmpI[tmpi::kSplitHigh], c.high) << c.program;
    EXPECT_EQ(e.tmpI[tmpi::kSplitLow], c.low) << c.program;
    EXPECT_EQ(e.tmpI[tmpi::kSplitExponent], c.exponent) << c.program;
    EXPECT_EQ(e.shadow(), c.shadow) << c.program;
    EXPECT_EQ(e.tmpD[tmpd::kTmp], c.tmp) << c.program;
  }
}

TEST(EngineFunctions, ModifiersAreNotConsumedWhenForeign) {
  EngineArrays e;
  // "tg": a tangent, then the graph command g (here gx stores the point).
  ASSERT_EQ(e.run("5tgx"), code::kTextEnd);
  EXPECT_LE(ulpDistance(e.grfPt[grfpt::kX], -3.380515006246586), 1);
  // "l" always takes the next character: the apostrophe is eaten.
  ASSERT_EQ(e.run("100l'"), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 2);
  // "F" followed by another character leaves it.
  ASSERT_EQ(e.run("2.25F'"), code::kPrint);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], 0.25);
}

}  // namespace
}  // namespace qmx::test

namespace qmx::test {
namespace {

// Results that must be exact in 80 bits: integer powers that fit the format, and roundings
// of numbers that already have the digits asked for (the nearest extended value comes back).
TEST(EngineFunctions, ExactPowersAndRoundings) {
  struct ExactCase {
    const char* program;
    long double expected;
  };
  const ExactCase cases[] = {
      {"6^1", 6},           {"10^2", 100},          {"5^2", 25},
      {"3^40", 12157665459056928801.0L},              {"10^27", 1e27L},
      {"2^64", 0x1p64L},    {"-7^22", 3909821048582988049.0L},
      {"2^-3", 0.125L},     {"0^0", 0},             {"0^-3", 0},
      {"1 Q4", 1},          {"100 Q6", 100},        {"7 q4", 7},
      {"14 qC", 14},        {"0.1 Q4", 0.1L},       {"123.456 Q6", 123.456L},
      {"0.000123 q3", 0.000123L},                   {"-98765.4321 QE", -98765.4321L},
      {"3.14159 Q3", 3.14L}, {"2.5 Q1", 2},         {"2.5 q1", 3},
      {"-2.5 q1", -3},      {"1234.5 q4", 1235},   {"0.0625 Q1", 0.06L},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    ASSERT_EQ(e.run(c.program), code::kTextEnd) << c.program << " error " << e.error();
    EXPECT_EQ(e.tmp(), c.expected) << c.program << " gave " << static_cast<double>(e.tmp());
  }
}

// Trigonometric functions of large arguments are reduced exactly (the x87 instructions give
// up at 2^63); hyperbolic functions keep their digits near 0 and far out.
TEST(EngineFunctions, LargeArgumentsAndHyperbolicsAgreeWithTheTrueValues) {
  const FunctionCase cases[] = {
      {"1E10 s", -0.48750602508751067, 1},  {"1E15 s", 0.85827279317023586, 1},
      {"1E19 s", -0.92706316604865036, 1},  {"1E19 c", -0.37490516955071784, 1},
      {"1E19 t", 2.4727937658465273, 1},    {"1E22 s", -0.85220084976718879, 1},
      {"1E-15 hs", 1e-15, 0},               {"-30 A hs", 1e-30, 0},
      {"1E-10 hat", 1e-10, 0},              {"-9E7 has", -19.008467408854486, 1},
      {"-1E10 has", -23.718998110500401, 1}, {"1E-8 ht", 1e-8, 0},
      {"-11355 hc", 0, -1},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    ASSERT_EQ(e.run(c.program), code::kTextEnd) << c.program << " error " << e.error();
    if (c.ulps < 0) continue;  // only that it runs
    EXPECT_LE(ulpDistance(e.tmpD[tmpd::kTmp], c.expected), c.ulps)
        << c.program << " gave " << e.tmpD[tmpd::kTmp] << " want " << c.expected;
  }
}

// The range errors stay where they were; where e^-x leaves the format the next command
// fails with "not a number", for tanh too.
TEST(EngineFunctions, HyperbolicRangeErrors) {
  struct ErrorCase {
    const char* program;
    int32_t error;
  };
  const ErrorCase cases[] = {
      {"11356 hs", err::kHyperbolicRange}, {"11356 hc", err::kHyperbolicRange},
      {"11356 ht", err::kHyperbolicRange}, {"0.5 hac", err::kHacRange},
      {"1 hat", err::kHatRange},           {"-1 hat", err::kHatRange},
      {"-11400 hs 1", err::kNotNumber},    {"-11400 hc 1", err::kNotNumber},
      {"-11400 ht 1", err::kNotNumber},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    ASSERT_EQ(e.run(c.program), code::kError) << c.program;
    EXPECT_EQ(e.error(), c.error) << c.program;
  }
  EngineArrays e;
  ASSERT_EQ(e.run("-11355 ht"), code::kTextEnd);
  EXPECT_EQ(e.tmpD[tmpd::kTmp], -1);
}

}  // namespace
}  // namespace qmx::test
