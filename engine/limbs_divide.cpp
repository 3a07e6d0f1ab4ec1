// Decimal long division of limb numbers: the divisor is shifted until its leading limb has
// eight digits; limbs in range then go through long division by limbs, others digit by
// digit. The work copies keep the scaled divisor and the final dividend copy.
#include <cstring>

#include "engine/limbs.h"
#include "engine/sbdl.h"

namespace qmx {

namespace {

constexpr int32_t kEightDigits = 10000000;

// Digit by digit, for limbs outside 0..99999999: each quotient digit is counted by
// subtracting the divisor from the dividend copy, which is multiplied by 10 between
// digits; the division ends early when the copy equals the divisor. quotient[-k] is
// result limb k (0 = least significant).
void divideByDigits(int64_t* d, const int64_t* v, int32_t n, int32_t zeros, int64_t scale,
                    int32_t significant, int32_t* quotient) {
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
    quotient[-limb] = wrapLimb(quotient[-limb] + digit * scale);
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
    int64_t carry = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
      const int64_t t = d[i] * 10 + carry;
      carry = i > 0 ? t / kLimbBase : 0;
      d[i] = i > 0 ? t - carry * kLimbBase : wrapLimb(t);
    }
  }
}

// Limbs in 0..99999999: schoolbook long division in base 10^8 of D 10^s by the divisor
// (scaled by 10^s, without its zero limbs). The trial quotient from the three leading
// limbs over the divisor's two leading limbs (at least 10^15) is at most one too large.
// Gives the quotient of the digit-by-digit division and leaves in d what it leaves: the
// remainder times the divisor's scale, 10^s B^zeros.
void divideByLimbs(int64_t* d, const int64_t* v, int32_t n, int32_t zeros, int64_t scale,
                   int32_t significant, int32_t* quotient) {
  constexpr uint64_t kBase = static_cast<uint64_t>(kLimbBase);
  // Least significant limb first from here on.
  uint32_t x[kMaxLimbs + 1], y[kMaxLimbs], q[kMaxLimbs];
  uint64_t carry = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint64_t t = static_cast<uint64_t>(d[n - 1 - i]) * static_cast<uint64_t>(scale) + carry;
    carry = t / kBase;
    x[i] = static_cast<uint32_t>(t - carry * kBase);
  }
  x[n] = static_cast<uint32_t>(carry);
  const int32_t sig = significant;
  for (int32_t i = 0; i < sig; ++i) y[i] = static_cast<uint32_t>(v[sig - 1 - i]);
  // The divisor's limbs below its significant ones are zero: the dividend's limbs below
  // them pass into the remainder unchanged.
  const int32_t t = n - zeros - sig;
  uint32_t* u = x + t;
  const int32_t quotientLimbs = n + 1 - t - sig;  // zeros + 1
  if (sig == 1) {
    uint64_t r = u[quotientLimbs];  // below the divisor
    u[quotientLimbs] = 0;
    for (int32_t j = quotientLimbs; j-- > 0;) {
      const uint64_t w = r * kBase + u[j];
      q[j] = static_cast<uint32_t>(w / y[0]);
      r = w - q[j] * static_cast<uint64_t>(y[0]);
      u[j] = 0;
    }
    u[0] = static_cast<uint32_t>(r);
  } else {
    const uint64_t lead = y[sig - 1] * kBase + y[sig - 2];
    for (int32_t j = quotientLimbs; j-- > 0;) {
      uint32_t* w = u + j;  // the window w[0..sig], below B times the divisor
      const unsigned __int128 top =
          static_cast<unsigned __int128>(w[sig] * kBase + w[sig - 1]) * kBase + w[sig - 2];
      uint64_t qhat = static_cast<uint64_t>(top / lead);
      if (qhat >= kBase) qhat = kBase - 1;
      // w -= qhat y. Each limb adds B^2 to stay positive (qhat y[i] < B^2) and takes it
      // back as B from the next limb: `owed` is what the next limb owes. The product and
      // its split into high and low part do not wait for the previous limb; only the
      // borrow of `owed` from the low part does.
      uint64_t owed = 0;
      for (int32_t i = 0; i < sig; ++i) {
        const uint64_t t = w[i] + kBase * kBase - qhat * y[i];
        const uint64_t high = t / kBase;  // at least 1
        const uint64_t low = t - high * kBase;
        const uint64_t under = low < owed ? 1 : 0;
        w[i] = static_cast<uint32_t>(low + under * kBase - owed);
        owed = kBase - high + under;
      }
      int64_t high = static_cast<int64_t>(w[sig]) - static_cast<int64_t>(owed);
      while (high < 0) {  // one too large: add the divisor back
        --qhat;
        uint32_t c = 0;
        for (int32_t i = 0; i < sig; ++i) {
          const uint32_t s = w[i] + y[i] + c;
          c = s >= kBase;
          w[i] = c ? s - static_cast<uint32_t>(kBase) : s;
        }
        high += c;
      }
      w[sig] = static_cast<uint32_t>(high);
      q[j] = static_cast<uint32_t>(qhat);
    }
  }
  for (int32_t k = 0; k < quotientLimbs; ++k) quotient[-k] = static_cast<int32_t>(q[k]);
  // x[0..n - zeros) is now the remainder of D 10^s by the scaled divisor; shifted up by
  // `zeros` limbs it is the digit-by-digit division's final dividend copy.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t limb = n - 1 - i;  // counted from the least significant
    d[i] = limb >= zeros ? x[limb - zeros] : 0;
  }
}

}  // namespace

bool divide(int32_t* m, int32_t a, int32_t b, int32_t out, int32_t limbs) {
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
  if (normalised) divideByLimbs(d, v, n, zeros, scale, significant, m + out);
  else divideByDigits(d, v, n, zeros, scale, significant, m + out);
  const int32_t dividendWork = mdesc::kDivDividendWork;
  const int32_t divisorWork = mdesc::kDivDivisorWork;
  for (int32_t i = 0; i < n; ++i) {
    m[dividendWork - n + 1 + i] = wrapLimb(d[i]);
    m[divisorWork - n + 1 + i] = wrapLimb(v[i]);
  }
  return true;
}

}  // namespace qmx
