// Independent reference arithmetic for the multi-precision tests: unsigned numbers as
// little-endian limbs of base 10^8, with schoolbook add, subtract, multiply and divide.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qmx::test::oracle {

constexpr uint64_t kBase = 100000000;
using Number = std::vector<uint64_t>;  // [0] least significant

inline void trim(Number& x) {
  while (x.size() > 1 && x.back() == 0) x.pop_back();
}

inline int compare(Number a, Number b) {
  trim(a);
  trim(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// a + b with the final carry out.
inline Number add(const Number& a, const Number& b, uint64_t& carry) {
  Number r(a.size());
  carry = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t s = a[i] + b[i] + carry;
    carry = s / kBase;
    r[i] = s % kBase;
  }
  return r;
}

// a - b modulo base^n, with the final borrow out (1 when b > a).
inline Number subtract(const Number& a, const Number& b, uint64_t& borrow) {
  Number r(a.size());
  borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t take = b[i] + borrow;
    if (a[i] >= take) {
      r[i] = a[i] - take;
      borrow = 0;
    } else {
      r[i] = a[i] + kBase - take;
      borrow = 1;
    }
  }
  return r;
}

inline Number multiply(const Number& a, const Number& b) {
  Number r(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      const uint64_t t = r[i + j] + a[i] * b[j] + carry;
      r[i + j] = t % kBase;
      carry = t / kBase;
    }
    for (size_t k = i + b.size(); carry != 0; ++k) {
      const uint64_t t = r[k] + carry;
      r[k] = t % kBase;
      carry = t / kBase;
    }
  }
  return r;
}

inline Number multiplySmall(const Number& a, uint64_t q) {
  Number r(a.size() + 1, 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint64_t t = a[i] * q + carry;
    r[i] = t % kBase;
    carry = t / kBase;
  }
  r[a.size()] = carry;
  trim(r);
  return r;
}

// floor(a / b) with the quotient in a.size() limbs; b must not be zero.
inline Number divide(const Number& a, const Number& b) {
  Number q(a.size(), 0);
  Number rem{0};
  for (size_t i = a.size(); i-- > 0;) {
    rem.insert(rem.begin(), a[i]);  // rem = rem * base + a[i]
    trim(rem);
    uint64_t lo = 0, hi = kBase - 1;
    while (lo < hi) {  // largest digit d with b * d <= rem
      const uint64_t mid = (lo + hi + 1) / 2;
      if (compare(multiplySmall(b, mid), rem) <= 0) lo = mid;
      else hi = mid - 1;
    }
    q[i] = lo;
    if (lo != 0) {
      Number prod = multiplySmall(b, lo);
      prod.resize(rem.size(), 0);
      uint64_t borrow;
      rem = subtract(rem, prod, borrow);
      trim(rem);
    }
  }
  return q;
}

}  // namespace qmx::test::oracle
