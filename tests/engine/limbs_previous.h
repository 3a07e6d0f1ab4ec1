// The limb product and the decimal long division as they were first written (column
// sums; one quotient digit at a time by repeated subtraction): the faster forms in the
// engine must leave every M cell exactly as these do.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/limbs.h"
#include "engine/sbdl.h"

namespace qmx::test::previous {


namespace detail {

constexpr int kMaxA = kMaxLimbs;
constexpr int kMaxB = kMaxLimbs + 1;

inline bool normalised(const int32_t* x, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (x[-i] < 0 || x[-i] >= kLimbBase) return false;
  return true;
}

// Limbs below 10^8: every column sum stays below 1501 x 10^16 < 2^64.
inline void multiplyNormalised(const uint32_t* a, int32_t na, const uint32_t* b, int32_t nb,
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
inline void multiplyGeneral(const int32_t* a, int32_t na, const int32_t* b, int32_t nb, int32_t* out) {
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

}  // namespace detail

inline void multiply(const int32_t* a, int32_t aLimbs, const int32_t* b, int32_t bLimbs, int32_t* out) {
  if (detail::normalised(a, aLimbs) && detail::normalised(b, bLimbs)) {
    uint32_t ua[detail::kMaxA], ub[detail::kMaxB];
    for (int32_t i = 0; i < aLimbs; ++i) ua[i] = static_cast<uint32_t>(a[-i]);
    for (int32_t j = 0; j < bLimbs; ++j) ub[j] = static_cast<uint32_t>(b[-j]);
    detail::multiplyNormalised(ua, aLimbs, ub, bLimbs, out);
    return;
  }
  int32_t sa[detail::kMaxA], sb[detail::kMaxB];
  for (int32_t i = 0; i < aLimbs; ++i) sa[i] = a[-i];
  for (int32_t j = 0; j < bLimbs; ++j) sb[j] = b[-j];
  detail::multiplyGeneral(sa, aLimbs, sb, bLimbs, out);
}



constexpr int32_t kEightDigits = 10000000;

inline bool divide(int32_t* m, int32_t a, int32_t b, int32_t out, int32_t limbs) {
  const int32_t n = limbs;
  // Index 0 is the most significant limb in the work arrays.
  int64_t d[kMaxLimbs], v[kMaxLimbs];
  for (int32_t i = 0; i < n; ++i) {
    d[i] = m[a - n + 1 + i];
    v[i] = m[b - n + 1 + i];
  }
  bool normalised = true;
  for (int32_t i = 0; i < n; ++i)
    if (d[i] < 0 || d[i] >= kLimbBase || v[i] < 0 || v[i] >= kLimbBase) normalised = false;
  int32_t zeros = 0;
  while (zeros < n && v[zeros] == 0) ++zeros;
  if (zeros == n) return false;
  if (zeros > 0) {
    std::memmove(v, v + zeros, sizeof(int64_t) * (n - zeros));
    for (int32_t i = n - zeros; i < n; ++i) v[i] = 0;
  }
  // Multiply by 10 until the leading limb has eight digits (at most seven times).
  int64_t scale = 1;
  for (int shift = 0; shift < 7 && v[0] < kEightDigits; ++shift) {
    int64_t carry = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
      const int64_t t = v[i] * 10 + carry;
      carry = i > 0 ? t / kLimbBase : 0;
      v[i] = i > 0 ? t - carry * kLimbBase : t;
    }
    scale *= 10;
  }
  // The divisor's limbs below `significant` are zero: subtraction stops there.
  int32_t significant = n;
  while (significant > 1 && v[significant - 1] == 0) --significant;

  for (int32_t i = 0; i < n; ++i) m[out - i] = 0;
  int32_t limb = zeros;  // result limb of the current digit, counted from the least significant
  for (;;) {
    int64_t digit = 0;
    bool exact = false;
    for (;;) {
      // Compare d with v over all limbs: v is zero below `significant`.
      int c = 0;
      for (int32_t i = 0; i < n && c == 0; ++i) {
        const int64_t vi = i < significant ? v[i] : 0;
        if (d[i] != vi) c = d[i] < vi ? -1 : 1;
      }
      if (c == 0) {
        digit += 1;
        exact = true;
        break;
      }
      if (c < 0 || digit == 9) break;  // nine is the most a digit can take
      int64_t borrow = 0;
      for (int32_t i = significant - 1; i > 0; --i) {
        const int64_t t = d[i] - v[i] - borrow;
        borrow = t < 0 ? 1 : 0;
        d[i] = t + (borrow ? kLimbBase : 0);
      }
      d[0] -= v[0] + borrow;  // the leading limb takes no borrow of its own
      digit += 1;
    }
    m[out - limb] = wrapLimb(m[out - limb] + digit * scale);
    if (exact) {
      for (int32_t i = 0; i < n; ++i) d[i] = 0;
      break;
    }
    if (limb == 0 && scale == 1) break;
    if (scale == 1) {
      scale = kEightDigits;
      --limb;
    } else {
      scale /= 10;
    }
    if (normalised) {
      // With limbs below 10^8 the carry out of limb i is its leading digit, so the limbs
      // do not wait for each other.
      int64_t carry = 0;
      for (int32_t i = n - 1; i > 0; --i) {
        const int64_t lead = d[i] / kEightDigits;
        d[i] = (d[i] - lead * kEightDigits) * 10 + carry;
        carry = lead;
      }
      d[0] = wrapLimb(d[0] * 10 + carry);
    } else {
      int64_t carry = 0;
      for (int32_t i = n - 1; i >= 0; --i) {
        const int64_t t = d[i] * 10 + carry;
        carry = i > 0 ? t / kLimbBase : 0;
        d[i] = i > 0 ? t - carry * kLimbBase : wrapLimb(t);
      }
    }
  }
  const int32_t dividendWork = mdesc::kDivDividendWork;
  const int32_t divisorWork = mdesc::kDivDivisorWork;
  for (int32_t i = 0; i < n; ++i) {
    m[dividendWork - n + 1 + i] = wrapLimb(d[i]);
    m[divisorWork - n + 1 + i] = wrapLimb(v[i]);
  }
  return true;
}

}  // namespace qmx::test::previous
