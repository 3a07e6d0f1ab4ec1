// Shared extended-precision routines: the power of ten, truncation and the conversion of
// a real to a saturated index.
#include "engine/engine.h"
#include "engine/x87.h"

namespace qmx {

namespace {
constexpr long double kPow10[10] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L};
}

// 10^n built from 1 with factors (or divisors) 10^9 while more than 9 remain, then 10^r.
bool powerOfTen(int64_t n, long double& out) {
  if (n > 4932 || n < -4932) return false;
  long double r = 1;
  if (n >= 0) {
    while (n > 9) {
      r *= kPow10[9];
      n -= 9;
    }
    r *= kPow10[n];
  } else {
    n = -n;
    while (n > 9) {
      r /= kPow10[9];
      n -= 9;
    }
    r /= kPow10[n];
  }
  out = r;
  return true;
}

long double truncate(long double x) {
  // Integers of 2^63 and beyond have no fraction.
  const long double a = x < 0 ? -x : x;
  if (!(a < 0x1p63L)) return x;
  const long double r = static_cast<long double>(static_cast<int64_t>(x));
  return r == 0 && x < 0 ? -0.0L : r;
}

int32_t indexFromReal(long double v) {
  if (!(v >= -2147483648.0L)) return v != v ? INT32_MAX : INT32_MIN;
  if (!(v <= 2147483647.0L)) return INT32_MAX;
  return static_cast<int32_t>(x87::toInt64(v));
}

}  // namespace qmx
