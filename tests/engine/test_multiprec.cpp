// Multi-precision V commands against the reference arithmetic of bigint_oracle.h, with
// random operands of 1 to 1500 limbs, plus the descriptor checks and block commands.
#include <random>

#include "bigint_oracle.h"
#include "engine_fixture.h"

namespace qmx::test {
namespace {

using oracle::Number;

// The number named by k: limb i (0 = least significant) is M[k - i].
void put(EngineArrays& e, int k, const Number& x) {
  // Limbs run downwards from k, so the number fills M[k - size + 1] to M[k] and k must be at least
  // size - 1. Limbs are below 10^8 and fit the 32-bit cells.
  for (size_t i = 0; i < x.size(); ++i) e.mmryM[k - static_cast<int>(i)] = static_cast<int32_t>(x[i]);
}
// Leading zero limbs are kept, so the result has the requested length and compares equal only to a
// number of that same length. A negative cell turns into a huge unsigned value and fails the
// comparison.
Number get(EngineArrays& e, int k, int limbs) {
  Number x(limbs);
  for (int i = 0; i < limbs; ++i) x[i] = static_cast<uint64_t>(e.mmryM[k - i]);
  return x;
}
// The top limb may be 0, as nothing is normalised. The callers use fixed seeds, so a failure
// repeats with the same operands.
Number random(std::mt19937_64& rng, int limbs) {
  Number x(limbs);
  for (auto& l : x) l = rng() % oracle::kBase;
  return x;
}

// 1500 is the largest limb count the engine accepts; DescriptorChecks shows 1501 refused.
constexpr int kSizes[] = {1, 2, 7, 100, 1500};

TEST(EngineMultiPrecision, AddAndSubtractAgreeWithOracle) {
  std::mt19937_64 rng(7);
  for (int L : kSizes) {
    for (int round = 0; round < 4; ++round) {
      EngineArrays e;
      // The numbers lie next to each other without a gap, starting at M101: for L = 7, x fills
      // M101 to M107, y M108 to M114 and the sum M115 to M121. A write one limb too far down would
      // hit a neighbour.
      const int a = 100 + L, b = a + L, r = b + L;
      const Number x = random(rng, L), y = random(rng, L);
      put(e, a, x);
      put(e, b, y);
      e.mmryM[mdesc::kLimbs] = L;
      e.mmryM[41] = a, e.mmryM[42] = b, e.mmryM[43] = r;
      // Subtraction has its own descriptor cells and writes above the sum. It reads the same
      // operands after "V+" has run, so an addition that damaged them would show here.
      e.mmryM[45] = a, e.mmryM[46] = b, e.mmryM[47] = r + L;
      ASSERT_EQ(e.run("V+"), code::kTextEnd) << e.error();
      uint64_t carry;
      EXPECT_EQ(get(e, r, L), oracle::add(x, y, carry)) << L;
      // The oracle call in the line above sets carry, so this check has to follow it.
      EXPECT_EQ(e.mmryM[0], static_cast<int32_t>(carry));
      ASSERT_EQ(e.run("V-"), code::kTextEnd) << e.error();
      uint64_t borrow;
      EXPECT_EQ(get(e, r + L, L), oracle::subtract(x, y, borrow)) << L;
      // A borrow is reported in M0 as -1, a carry as +1.
      EXPECT_EQ(e.mmryM[0], -static_cast<int32_t>(borrow));
      EXPECT_TRUE(e.guardsIntact());
    }
  }
}

TEST(EngineMultiPrecision, MultiplyAgreesWithOracle) {
  std::mt19937_64 rng(11);
  for (int L : kSizes) {
    for (int round = 0; round < 3; ++round) {
      EngineArrays e;
      // y has L + 1 limbs and the product up to 2L + 1. For L = 1, x is at M102, y at M103 to M104
      // and the longest product at M106 to M108, so nothing overlaps.
      const int a = 101 + L, b = a + L + 1, r = b + 2 * L + 2;
      Number x = random(rng, L), y = random(rng, L + 1);
      // With 1500 limbs a full column adds 1500 products of nearly 10^16, about 1.5 x 10^19:
      // beyond a signed 64-bit sum but still below 2^64.
      if (round == 0) std::fill(x.begin(), x.end(), oracle::kBase - 1);  // largest columns
      if (round == 0) std::fill(y.begin(), y.end(), oracle::kBase - 1);
      put(e, a, x);
      put(e, b, y);  // one limb below the number at b is part of the memory too
      // m is how many low limbs of y take part, from 1 to L + 1. M54 names the highest of them:
      // with b = 116 and m = 3 it is 114.
      const int m = round == 0 ? L + 1 : 1 + static_cast<int>(rng() % (L + 1));
      e.mmryM[mdesc::kLimbs] = L;
      e.mmryM[51] = a, e.mmryM[52] = b, e.mmryM[53] = r, e.mmryM[54] = b - m + 1;
      ASSERT_EQ(e.run("V*"), code::kTextEnd) << e.error();
      const Number yPart(y.begin(), y.begin() + m);
      EXPECT_EQ(get(e, r, L + m), oracle::multiply(x, yPart)) << "L=" << L << " m=" << m;
      EXPECT_TRUE(e.guardsIntact());
    }
  }
}

TEST(EngineMultiPrecision, DivideAgreesWithOracle) {
  std::mt19937_64 rng(13);
  for (int L : kSizes) {
    const int rounds = L == 1500 ? 3 : 6;
    for (int round = 0; round < rounds; ++round) {
      EngineArrays e;
      const int a = 100 + L, b = a + L, r = b + L;
      const Number x = random(rng, L);
      Number y(L, 0);
      const int significant = 1 + static_cast<int>(rng() % L);
      for (int i = 0; i < significant; ++i) y[i] = rng() % oracle::kBase;
      // The leading limb of the divisor varies between one digit, the smallest and the largest
      // eight-digit value, and a random one. None is 0, so the divisor cannot be zero and
      // significant is its true length.
      const uint64_t tops[] = {1 + rng() % 9, 10000000, 99999999, 1 + rng() % 99999999};
      y[significant - 1] = tops[round % 4];
      if (round == 5) y = x;  // equal: the division ends at its first digit
      put(e, a, x);
      put(e, b, y);
      e.mmryM[mdesc::kLimbs] = L;
      e.mmryM[55] = a, e.mmryM[56] = b, e.mmryM[57] = r;
      // A long divisor gives a short quotient, so old values left in its upper limbs would make
      // the comparison fail.
      for (int i = 0; i < L; ++i) e.mmryM[r - i] = 12345;  // cleared first
      ASSERT_EQ(e.run("V/"), code::kTextEnd) << e.error();
      EXPECT_EQ(get(e, r, L), oracle::divide(x, y)) << "L=" << L << " significant=" << significant;
      // The dividend must survive when the quotient has cells of its own.
      EXPECT_EQ(get(e, a, L), x);
      EXPECT_TRUE(e.guardsIntact());
    }
  }
}

TEST(EngineMultiPrecision, DivideInPlaceAndByZero) {
  EngineArrays e;
  e.mmryM[mdesc::kLimbs] = 2;
  put(e, 110, Number{0, 84});  // 84 x 10^8
  put(e, 120, Number{4, 0});
  // Quotient and dividend share M109 and M110. 84 x 10^8 divided by 4 is 21 x 10^8, so limb 1
  // becomes 21 and limb 0 stays 0.
  e.mmryM[55] = 110, e.mmryM[56] = 120, e.mmryM[57] = 110;
  ASSERT_EQ(e.run("V/"), code::kTextEnd);
  EXPECT_EQ(get(e, 110, 2), (Number{0, 21}));
  put(e, 120, Number{0, 0});
  ASSERT_EQ(e.run("V/"), code::kError);
  EXPECT_EQ(e.error(), err::kDivideByZero);
  // The zero divisor has to be found before the quotient cells are cleared, or the shared dividend
  // would be lost.
  EXPECT_EQ(get(e, 110, 2), (Number{0, 21}));
}

TEST(EngineMultiPrecision, DescriptorChecks) {
  struct Case {
    const char* program;
    int cell;
    int32_t value;
    int32_t error;
  };
  // With 10 limbs, a number at 109 reaches down to M100, one cell too low. For "V*" with b = 200,
  // 189 asks for 12 limbs where 11 are allowed, and 201 for none. The copies have 11 cells and
  // would run past the last index.
  const Case cases[] = {
      {"V+", mdesc::kLimbs, 0, err::kLimbCount},      {"V+", mdesc::kLimbs, 1501, err::kLimbCount},
      {"V+", 41, -1, err::kDescriptorNegative},        {"V+", 42, 20051, err::kMRange},
      {"V-", 47, 109, err::kLimbPosition},             {"V*", 54, 189, err::kMulRange},
      {"V*", 54, 201, err::kMulRange},                 {"V/", 56, 100, err::kLimbPosition},
      {"VZ", 75, -3, err::kDescriptorNegative},        {"Vz", 86, 2051, err::kNRange},
      {"VC", 73, 20050, err::kMRange},                 {"Vc", 83, 2050, err::kNRange},
  };
  for (const auto& c : cases) {
    EngineArrays e;
    e.mmryM[mdesc::kLimbs] = 10;
    for (int d : {41, 42, 43, 45, 46, 47, 51, 52, 53, 55, 56, 57}) e.mmryM[d] = 200;
    e.mmryM[54] = 195;
    e.mmryM[71] = 300, e.mmryM[72] = 310, e.mmryM[73] = 400;
    e.mmryM[81] = 10, e.mmryM[82] = 20, e.mmryM[83] = 30;
    e.mmryM[75] = 1, e.mmryM[76] = 2, e.mmryM[85] = 1, e.mmryM[86] = 2;
    // The bad value goes in last, over an otherwise valid set of descriptors, so the expected
    // error can come from this cell alone.
    e.mmryM[c.cell] = c.value;
    EXPECT_EQ(e.run(c.program), code::kError) << c.program << " " << c.cell;
    EXPECT_EQ(e.error(), c.error) << c.program << " " << c.cell;
    EXPECT_EQ(e.erSt[erst::kCommand], 'V');
    EXPECT_EQ(e.erSt[erst::kCommand2], c.program[1]);
  }
}

// The second factor has 150 - 146 + 1 = 5 limbs, so the product needs 15 and would reach from M112
// down to M98. Ten limbs alone would have fitted, so the check must count both factors.
TEST(EngineMultiPrecision, ProductBelowM100WritesNothing) {
  EngineArrays e;
  e.mmryM[mdesc::kLimbs] = 10;
  for (int i = 0; i < 300; ++i)
    if (i < 40 || i > 60) e.mmryM[i] = 1000 + i;
  e.mmryM[51] = 130, e.mmryM[52] = 150, e.mmryM[53] = 112, e.mmryM[54] = 146;
  // The copy is taken after the descriptors are set and covers all of M, so M0 must stay unchanged
  // too.
  std::vector<int32_t> before(e.mmryM.cells, e.mmryM.cells + kMmryMCount);
  EXPECT_EQ(e.run("V*"), code::kError);
  EXPECT_EQ(e.error(), err::kLimbPosition);
  EXPECT_EQ(std::vector<int32_t>(e.mmryM.cells, e.mmryM.cells + kMmryMCount), before);
  EXPECT_TRUE(e.guardsIntact());
}

TEST(EngineMultiPrecision, BlockClearAndCopy) {
  EngineArrays e;
  for (int i = 0; i < 20; ++i) e.mmryM[200 + i] = i + 1, e.mmryN[100 + i] = i + 0.5;
  // Both ends of the cleared block are included: M202 to M204 become 0 while M201 and M205 keep 2
  // and 6.
  e.mmryM[75] = 202, e.mmryM[76] = 204;
  ASSERT_EQ(e.run("VZ"), code::kTextEnd);
  EXPECT_EQ(e.mmryM[201], 2);
  EXPECT_EQ(e.mmryM[202], 0);
  EXPECT_EQ(e.mmryM[204], 0);
  EXPECT_EQ(e.mmryM[205], 6);
  // The target starts inside the source, so a plain ascending copy would read cells it had already
  // overwritten and give 6 7 6 7 6 instead of 6 to 10.
  e.mmryM[71] = 205, e.mmryM[72] = 209, e.mmryM[73] = 207;  // overlapping copy
  ASSERT_EQ(e.run("VC"), code::kTextEnd);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e.mmryM[207 + i], 6 + i);
  // Two cells copied to N2049 end exactly on the last index, which is still allowed.
  e.mmryM[81] = 100, e.mmryM[82] = 101, e.mmryM[83] = 2049;
  ASSERT_EQ(e.run("Vc"), code::kTextEnd);
  EXPECT_EQ(e.mmryN[2050], 1.5);
  e.mmryM[83] = 2050;  // would pass N2050: nothing is written
  e.mmryN[2050] = 9;
  ASSERT_EQ(e.run("Vc"), code::kError);
  EXPECT_EQ(e.mmryN[2050], 9);
  // Equal first and last indexes clear a single cell.
  e.mmryM[85] = 100, e.mmryM[86] = 100;
  ASSERT_EQ(e.run("Vz"), code::kTextEnd);
  EXPECT_EQ(e.mmryN[100], 0);
  EXPECT_EQ(e.mmryN[101], 1.5);
  EXPECT_TRUE(e.guardsIntact());
}

}  // namespace
}  // namespace qmx::test
