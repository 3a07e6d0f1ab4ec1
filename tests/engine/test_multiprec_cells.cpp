// V* and V/ leave every M cell (result, work copies, everything around them) exactly as
// the first column-sum product and digit-by-digit division did, on operands chosen for
// the edge cases of splitting products and of trial quotients by limbs.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bigint_oracle.h"
#include "engine_fixture.h"
#include "limbs_previous.h"

namespace qmx::test {
namespace {

using oracle::Number;  // least significant limb first
constexpr uint64_t B = oracle::kBase;

void put(EngineArrays& e, int k, const Number& x) {
  for (size_t i = 0; i < x.size(); ++i) e.mmryM[k - static_cast<int>(i)] = static_cast<int32_t>(x[i]);
}

Number random(std::mt19937_64& rng, int limbs) {
  Number x(limbs);
  for (auto& l : x) l = rng() % B;
  return x;
}

Number filled(int limbs, uint64_t v) { return Number(limbs, v); }

// x resized to `limbs` (cut or padded with zero limbs at the top).
Number sized(Number x, int limbs) {
  x.resize(limbs, 0);
  return x;
}

// Runs `program` and the previous algorithm on a copy of M; every cell must agree.
void expectSameCells(EngineArrays& e, const std::string& program,
                     const std::function<void(int32_t*)>& previous, const std::string& what) {
  std::vector<int32_t> expected(e.mmryM.cells, e.mmryM.cells + kMmryMCount);
  previous(expected.data());
  ASSERT_EQ(e.run(program), code::kTextEnd) << what << ": " << e.error();
  for (int i = 0; i < kMmryMCount; ++i) {
    if (e.mmryM[i] != expected[i]) {
      ADD_FAILURE() << what << ": first different cell M" << i << " is " << e.mmryM[i]
                    << ", was " << expected[i];
      return;
    }
  }
  EXPECT_TRUE(e.guardsIntact()) << what;
}

struct Product {
  std::string what;
  Number x;  // L limbs
  Number y;  // the limbs of the second factor, 1 to L + 1 of them
};

TEST(EngineMultiPrecisionCells, ProductSameAsColumnSums) {
  std::mt19937_64 rng(21);
  std::vector<Product> cases;
  // Sizes around the split points of the product and unequal lengths.
  const std::pair<int, int> shapes[] = {{47, 47}, {48, 48}, {49, 49}, {95, 96}, {96, 96},
                                        {97, 97}, {191, 192}, {1500, 1500}, {1500, 1501},
                                        {1500, 1499}, {1500, 1}, {1500, 47}, {1500, 48},
                                        {1500, 700}, {1500, 751}, {1499, 1500}, {1000, 333}};
  for (auto [L, m] : shapes) {
    cases.push_back({"random " + std::to_string(L) + "x" + std::to_string(m), random(rng, L), random(rng, m)});
  }
  cases.push_back({"largest limbs 1500x1501", filled(1500, B - 1), filled(1501, B - 1)});
  cases.push_back({"largest limbs 97x97", filled(97, B - 1), filled(97, B - 1)});
  cases.push_back({"zero factor", filled(600, 0), random(rng, 600)});
  cases.push_back({"powers of the base", sized(Number{0, 0, 1}, 200), sized(Number{0, 1}, 150)});
  {
    Number x = random(rng, 300), y = random(rng, 300);  // zero halves
    for (int i = 0; i < 150; ++i) x[i] = 0;
    for (int i = 150; i < 300; ++i) y[i] = 0;
    cases.push_back({"zero halves", x, y});
  }
  {
    Number x = random(rng, 120), y = random(rng, 120);  // limbs outside 0..99999999
    x[5] = -3;
    y[70] = static_cast<uint64_t>(2000000000);
    cases.push_back({"limbs out of range", x, y});
  }
  for (const Product& c : cases) {
    EngineArrays e;
    const int L = static_cast<int>(c.x.size()), m = static_cast<int>(c.y.size());
    const int a = 101 + L, b = a + L + 1, r = b + 2 * L + 2;
    put(e, a, c.x);
    put(e, b, c.y);
    e.mmryM[mdesc::kLimbs] = L;
    e.mmryM[51] = a, e.mmryM[52] = b, e.mmryM[53] = r, e.mmryM[54] = b - m + 1;
    expectSameCells(e, "V*", [&](int32_t* cells) {
      previous::multiply(cells + a, L, cells + b, m, cells + r);
      cells[mdesc::kCarry] = 0;
    }, c.what);
  }
}

TEST(EngineMultiPrecisionCells, ProductIntoItsOwnFactor) {
  std::mt19937_64 rng(22);
  EngineArrays e;
  const int L = 400, a = 2000, b = 1500;
  put(e, a, random(rng, L));
  put(e, b, random(rng, L));
  e.mmryM[mdesc::kLimbs] = L;
  e.mmryM[51] = a, e.mmryM[52] = b, e.mmryM[53] = a + L, e.mmryM[54] = b - L + 1;
  expectSameCells(e, "V*", [&](int32_t* cells) {
    previous::multiply(cells + a, L, cells + b, L, cells + a + L);
    cells[mdesc::kCarry] = 0;
  }, "overlapping result");
}

struct Quotient {
  std::string what;
  Number x;  // dividend, L limbs
  Number y;  // divisor, L limbs
};

// y q + r as an L-limb number (the caller keeps it below B^L).
Number compose(const Number& y, const Number& q, const Number& r, int L) {
  Number product = sized(oracle::multiply(y, q), L);
  uint64_t carry;
  return oracle::add(product, sized(r, L), carry);
}

TEST(EngineMultiPrecisionCells, QuotientSameAsDigitByDigit) {
  std::mt19937_64 rng(23);
  std::vector<Quotient> cases;
  for (int L : {1, 2, 3, 40, 1500}) {
    for (int significant : {1, 2, 3, L / 2 + 1, L}) {
      if (significant > L) continue;
      Number y = sized(random(rng, significant), L);
      y[significant - 1] = 1 + rng() % (B - 1);
      cases.push_back({"random L=" + std::to_string(L) + " significant=" + std::to_string(significant),
                       random(rng, L), y});
    }
  }
  const int L = 60;
  // Divisor limbs of exactly 10^7: the leading limb needs no scaling.
  cases.push_back({"divisor limbs 10^7", random(rng, L), filled(L, 10000000)});
  cases.push_back({"divisor 10^7 on top", random(rng, L), sized(Number{0, 0, 0, 10000000}, L)});
  cases.push_back({"divisor 1", random(rng, L), sized(Number{1}, L)});
  cases.push_back({"divisor 9 on top of zeros", random(rng, L), sized(Number{0, 0, 9}, L)});
  cases.push_back({"largest by largest", filled(L, B - 1), filled(L, B - 1)});
  cases.push_back({"largest by 1", filled(L, B - 1), sized(Number{1}, L)});
  cases.push_back({"zero dividend", filled(L, 0), random(rng, L)});
  {
    const Number x = random(rng, L);
    cases.push_back({"equal operands", x, x});
  }
  {
    const Number x = random(rng, L);
    Number y = x;
    y[0] += y[0] + 1 < B ? 1 : -1;
    cases.push_back({"dividend just below or above the divisor", x, y});
  }
  {
    // Quotient with trailing zero limbs, the division exact: the dividend copy meets the
    // divisor early.
    const Number y = sized(random(rng, 20), L);
    cases.push_back({"exact, quotient ends in zero limbs", compose(y, Number{0, 0, 0, 7, 12345678}, {0}, L), y});
    cases.push_back({"exact, one-digit quotient", compose(y, Number{9}, {0}, L), y});
    cases.push_back({"exact, quotient 10^8", compose(y, Number{0, 1}, {0}, L), y});
  }
  {
    // Remainders of one less than the divisor: trial quotients by the leading limbs are
    // one too large, the divisor is added back.
    Number y = sized(filled(12, B - 1), L);
    y[11] = 10000000;
    Number yMinus1 = y;
    yMinus1[0] -= 1;
    cases.push_back({"trial quotient one too large", compose(y, random(rng, 30), yMinus1, L), y});
    Number z = sized(filled(3, B - 1), L);
    z[2] = 12;  // scaled by 10^6 first
    Number zMinus1 = z;
    zMinus1[0] -= 1;
    cases.push_back({"trial quotient one too large, scaled divisor", compose(z, filled(40, B - 1), zMinus1, L), z});
  }
  {
    Number x = random(rng, L), y = random(rng, L);  // limbs outside 0..99999999
    x[3] = static_cast<uint64_t>(-5);
    cases.push_back({"dividend limb out of range", x, y});
    x[3] = 7;
    y[L - 1] = 0;
    y[L - 2] = static_cast<uint64_t>(150000000);
    cases.push_back({"divisor limb out of range", x, y});
  }
  for (const Quotient& c : cases) {
    EngineArrays e;
    const int n = static_cast<int>(c.x.size());
    const int a = 100 + n, b = a + n, r = b + n;
    put(e, a, c.x);
    put(e, b, c.y);
    e.mmryM[mdesc::kLimbs] = n;
    e.mmryM[55] = a, e.mmryM[56] = b, e.mmryM[57] = r;
    for (int i = 0; i < n; ++i) e.mmryM[r - i] = 12345;
    for (int i = 0; i < n; ++i) e.mmryM[mdesc::kDivDividendWork - i] = 777;
    expectSameCells(e, "V/", [&](int32_t* cells) {
      previous::divide(cells, a, b, r, n);
      cells[mdesc::kCarry] = 0;
    }, c.what);
  }
}

TEST(EngineMultiPrecisionCells, QuotientOntoItsOperands) {
  std::mt19937_64 rng(24);
  const int n = 200;
  // The quotient written over the dividend, over the divisor, and next to the highest
  // memory a descriptor may name.
  for (int out : {1000, 1400, 1100, kMaxM}) {
    EngineArrays e;
    put(e, 1000, random(rng, n));
    put(e, 1400, sized(random(rng, 77), n));
    e.mmryM[mdesc::kLimbs] = n;
    e.mmryM[55] = 1000, e.mmryM[56] = 1400, e.mmryM[57] = out;
    expectSameCells(e, "V/", [&](int32_t* cells) {
      previous::divide(cells, 1000, 1400, out, n);
      cells[mdesc::kCarry] = 0;
    }, "quotient at M" + std::to_string(out));
  }
}

}  // namespace
}  // namespace qmx::test
