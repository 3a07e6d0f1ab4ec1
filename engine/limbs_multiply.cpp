// Exact product of two limb numbers. Limbs in 0..99999999: Karatsuba over the limbs down
// to a schoolbook kernel of 64-bit column sums; other limbs: 128-bit column sums, one
// carry pass. Both give the exact product limbs; the working space is on the stack.
#include <cstring>

#include "engine/limbs.h"
#include "engine/sbdl.h"

namespace qmx {

namespace {

constexpr int kMaxA = kMaxLimbs;
constexpr int kMaxB = kMaxLimbs + 1;
constexpr uint32_t kBase = static_cast<uint32_t>(kLimbBase);

// Below this many limbs the schoolbook kernel is faster than a further split. Its column
// sums stay below 64 x 10^16 < 2^64.
constexpr int kKaratsubaFrom = 64;

bool normalised(const int32_t* x, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (x[-i] < 0 || x[-i] >= kLimbBase) return false;
  return true;
}

// All arrays below are least significant limb first.

// out[0..na+nb) := a x b, for nb <= na and nb below 1844 (column sums below 2^64).
__attribute__((target_clones("avx2", "default"), optimize("tree-vectorize")))
void schoolbook(const uint32_t* a, int na, const uint32_t* b, int nb, uint32_t* out) {
  uint64_t acc[kMaxA + kMaxB];
  std::memset(acc, 0, sizeof(uint64_t) * (na + nb));
  for (int j = 0; j < nb; ++j) {
    const uint64_t bj = b[j];
    uint64_t* row = acc + j;
    for (int i = 0; i < na; ++i) row[i] += a[i] * bj;
  }
  uint64_t carry = 0;
  for (int k = 0; k < na + nb; ++k) {
    const uint64_t t = acc[k] + carry;
    carry = t / kBase;
    out[k] = static_cast<uint32_t>(t - carry * kBase);
  }
}

// x[0..n) += y[0..ny), ny <= n; the carry runs on to x[n-1] and must end there.
void addInto(uint32_t* x, int n, const uint32_t* y, int ny) {
  uint32_t carry = 0;
  int i = 0;
  for (; i < ny; ++i) {
    uint32_t s = x[i] + y[i] + carry;
    carry = s >= kBase;
    x[i] = carry ? s - kBase : s;
  }
  for (; carry && i < n; ++i) {
    uint32_t s = x[i] + 1;
    carry = s >= kBase;
    x[i] = carry ? 0 : s;
  }
}

// x[0..n) -= y[0..ny), ny <= n, for x >= y.
void subtractFrom(uint32_t* x, int n, const uint32_t* y, int ny) {
  uint32_t borrow = 0;
  int i = 0;
  for (; i < ny; ++i) {
    const uint32_t take = y[i] + borrow;
    borrow = x[i] < take;
    x[i] = borrow ? x[i] + kBase - take : x[i] - take;
  }
  for (; borrow && i < n; ++i) {
    borrow = x[i] == 0;
    x[i] = borrow ? kBase - 1 : x[i] - 1;
  }
}

// Scratch limbs a Karatsuba product of n by n limbs needs.
constexpr int scratchFor(int n) {
  if (n < kKaratsubaFrom) return 0;
  const int mid = n - n / 2 + 1;
  return 4 * mid + scratchFor(mid);
}

// out[0..2n) := a x b, both n limbs. With a = a0 + a1 B^h: a0 b0 and a1 b1 go straight
// into out, (a0 + a1)(b0 + b1) - a0 b0 - a1 b1 is added in at limb h.
void karatsuba(const uint32_t* a, const uint32_t* b, int n, uint32_t* out, uint32_t* scratch) {
  if (n < kKaratsubaFrom) {
    schoolbook(a, n, b, n, out);
    return;
  }
  const int h = n / 2, hi = n - h, mid = hi + 1;
  uint32_t* sa = scratch;
  uint32_t* sb = sa + mid;
  uint32_t* z1 = sb + mid;  // 2 mid limbs
  uint32_t* rest = z1 + 2 * mid;
  std::memcpy(sa, a + h, sizeof(uint32_t) * hi);
  sa[hi] = 0;
  addInto(sa, mid, a, h);
  std::memcpy(sb, b + h, sizeof(uint32_t) * hi);
  sb[hi] = 0;
  addInto(sb, mid, b, h);
  karatsuba(a, b, h, out, rest);                 // a0 b0: out[0..2h)
  karatsuba(a + h, b + h, hi, out + 2 * h, rest);  // a1 b1: out[2h..2n)
  karatsuba(sa, sb, mid, z1, rest);
  subtractFrom(z1, 2 * mid, out, 2 * h);
  subtractFrom(z1, 2 * mid, out + 2 * h, 2 * hi);
  // The middle term is below B^(n + 1): its limbs above out's end are zero.
  int used = 2 * mid;
  while (used > 2 * n - h) --used;
  addInto(out + h, 2 * n - h, z1, used);
}

// Work space of one product: the Karatsuba scratch, a chunk product, the operand copies.
struct Work {
  uint32_t scratch[scratchFor(kMaxB) + 16];
  uint32_t chunk[2 * kMaxB];
};

// out[0..na+nb) := a x b for limbs below 10^8. The longer operand is cut into pieces of
// the shorter one's length; pieces of equal length go through Karatsuba.
void multiplyNormalised(const uint32_t* a, int na, const uint32_t* b, int nb, uint32_t* out,
                        Work& w) {
  if (na < nb) {
    const uint32_t* t = a;
    a = b;
    b = t;
    const int tn = na;
    na = nb;
    nb = tn;
  }
  if (nb < kKaratsubaFrom) {
    schoolbook(a, na, b, nb, out);
    return;
  }
  if (na == nb) {
    karatsuba(a, b, na, out, w.scratch);
    return;
  }
  std::memset(out, 0, sizeof(uint32_t) * (na + nb));
  for (int at = 0; at < na; at += nb) {
    const int len = na - at < nb ? na - at : nb;
    if (len == nb) karatsuba(a + at, b, nb, w.chunk, w.scratch);
    else schoolbook(b, nb, a + at, len, w.chunk);
    addInto(out + at, na + nb - at, w.chunk, len + nb);
  }
}

// Any 32-bit limbs: exact sums, floor carries; the top limb keeps its low 32 bits.
void multiplyGeneral(const int32_t* a, int32_t na, const int32_t* b, int32_t nb, int32_t* out) {
  __int128 acc[kMaxA + kMaxB];
  for (int32_t k = 0; k < na + nb; ++k) acc[k] = 0;
  for (int32_t j = 0; j < nb; ++j)
    for (int32_t i = 0; i < na; ++i) acc[i + j] += static_cast<int64_t>(a[i]) * b[j];
  __int128 carry = 0;
  const int32_t top = na + nb - 1;
  for (int32_t k = 0; k < top; ++k) {
    const __int128 t = acc[k] + carry;
    __int128 q = t / kLimbBase;
    __int128 rem = t - q * kLimbBase;
    if (rem < 0) {
      rem += kLimbBase;
      q -= 1;
    }
    out[-k] = static_cast<int32_t>(rem);
    carry = q;
  }
  out[-top] = wrapLimb(static_cast<int64_t>(acc[top] + carry));
}

}  // namespace

void multiply(const int32_t* a, int32_t aLimbs, const int32_t* b, int32_t bLimbs, int32_t* out) {
  if (normalised(a, aLimbs) && normalised(b, bLimbs)) {
    uint32_t ua[kMaxA], ub[kMaxB], product[kMaxA + kMaxB];
    Work work;
    for (int32_t i = 0; i < aLimbs; ++i) ua[i] = static_cast<uint32_t>(a[-i]);
    for (int32_t j = 0; j < bLimbs; ++j) ub[j] = static_cast<uint32_t>(b[-j]);
    multiplyNormalised(ua, aLimbs, ub, bLimbs, product, work);
    for (int32_t k = 0; k < aLimbs + bLimbs; ++k) out[-k] = static_cast<int32_t>(product[k]);
    return;
  }
  int32_t sa[kMaxA], sb[kMaxB];
  for (int32_t i = 0; i < aLimbs; ++i) sa[i] = a[-i];
  for (int32_t j = 0; j < bLimbs; ++j) sb[j] = b[-j];
  multiplyGeneral(sa, aLimbs, sb, bLimbs, out);
}

}  // namespace qmx
