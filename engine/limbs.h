// Limb arithmetic of the multi-precision commands: the exact product and the decimal
// long division, on numbers stored most significant first in the M memories.
#pragma once

#include <cstdint>

namespace qmx {

constexpr int64_t kLimbBase = 100000000;

inline int32_t wrapLimb(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// out[-k] for k in 0..aLimbs+bLimbs-1 := limbs of a x b, where a[-i] and b[-j] are the
// limbs (0 = least significant). The result may overlap the operands.
void multiply(const int32_t* a, int32_t aLimbs, const int32_t* b, int32_t bLimbs, int32_t* out);

// The number ending at M[out] := the number ending at M[a] divided by the one at M[b]
// (L limbs each), with the work copies at M[22001-L..22000] and M[24001-L..24000].
// Returns false for a divisor of only zero limbs (nothing is changed then).
bool divide(int32_t* m, int32_t a, int32_t b, int32_t out, int32_t limbs);

}  // namespace qmx
