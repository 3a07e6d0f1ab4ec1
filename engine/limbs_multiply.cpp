// Exact product of two limb numbers: column sums of the limb products in 64-bit
// integers (128-bit when a limb lies outside 0..99999999), then one carry pass.
#include <cstring>

#include "engine/limbs.h"
#include "engine/sbdl.h"

namespace qmx {

namespace {

constexpr int kMaxA = kMaxLimbs;
constexpr int kMaxB = kMaxLimbs + 1;

bool normalised(const int32_t* x, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (x[-i] < 0 || x[-i] >= kLimbBase) return false;
  return true;
}

// Limbs below 10^8: every column sum stays below 1501 x 10^16 < 2^64.
void multiplyNormalised(const uint32_t* a, int32_t na, const uint32_t* b, int32_t nb,
                        int32_t* out) {
  uint64_t acc[kMaxA + kMaxB];
  std::memset(acc, 0, sizeof(uint64_t) * (na + nb));
  for (int32_t j = 0; j < nb; ++j) {
    const uint64_t bj = b[j];
    uint64_t* row = acc + j;
    for (int32_t i = 0; i < na; ++i) row[i] += a[i] * bj;
  }
  uint64_t carry = 0;
  for (int32_t k = 0; k < na + nb; ++k) {
    const uint64_t t = acc[k] + carry;
    carry = t / kLimbBase;
    out[-k] = static_cast<int32_t>(t - carry * kLimbBase);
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
    uint32_t ua[kMaxA], ub[kMaxB];
    for (int32_t i = 0; i < aLimbs; ++i) ua[i] = static_cast<uint32_t>(a[-i]);
    for (int32_t j = 0; j < bLimbs; ++j) ub[j] = static_cast<uint32_t>(b[-j]);
    multiplyNormalised(ua, aLimbs, ub, bLimbs, out);
    return;
  }
  int32_t sa[kMaxA], sb[kMaxB];
  for (int32_t i = 0; i < aLimbs; ++i) sa[i] = a[-i];
  for (int32_t j = 0; j < bLimbs; ++j) sb[j] = b[-j];
  multiplyGeneral(sa, aLimbs, sb, bLimbs, out);
}

}  // namespace qmx
