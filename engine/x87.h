// The x87 instructions the engine computes with: transcendental primitives, constants,
// scaling, rounding by the current control word, and the control word itself.
#pragma once

#include <cstdint>

namespace qmx::x87 {

inline uint16_t controlWord() {
  uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void setControlWord(uint16_t cw) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(cw));
}

inline long double pi() {
  long double r;
  asm("fldpi" : "=t"(r));
  return r;
}

inline long double log10Of2() {
  long double r;
  asm("fldlg2" : "=t"(r));
  return r;
}

inline long double lnOf2() {
  long double r;
  asm("fldln2" : "=t"(r));
  return r;
}

inline long double sqrt(long double x) {
  long double r;
  asm("fsqrt" : "=t"(r) : "0"(x));
  return r;
}

inline long double sin(long double x) {
  long double r;
  asm("fsin" : "=t"(r) : "0"(x));
  return r;
}

inline long double cos(long double x) {
  long double r;
  asm("fcos" : "=t"(r) : "0"(x));
  return r;
}

// fptan leaves the tangent in st(1) and pushes 1.0 above it.
inline long double tan(long double x) {
  long double one, r;
  asm("fptan" : "=t"(one), "=u"(r) : "0"(x));
  (void)one;
  return r;
}

// Arc tangent of y / x, in the quadrant of (x, y).
inline long double atan2(long double y, long double x) {
  long double r;
  asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

// y * log2(x).
inline long double yl2x(long double x, long double y) {
  long double r;
  asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

// 2^x - 1 for |x| <= 1.
inline long double twoPowMinus1(long double x) {
  long double r;
  asm("f2xm1" : "=t"(r) : "0"(x));
  return r;
}

// x * 2^trunc(k).
inline long double scale(long double x, long double k) {
  long double r;
  asm("fscale" : "=t"(r) : "0"(x), "u"(k));
  return r;
}

// Rounds to an integer by the current control word (nearest, halves to even).
inline long double roundInt(long double x) {
  long double r;
  asm("frndint" : "=t"(r) : "0"(x));
  return r;
}

// fistp: stores x rounded by the control word; out of range gives INT64_MIN.
inline int64_t toInt64(long double x) {
  int64_t i;
  asm("fistpll %0" : "=m"(i) : "t"(x) : "st");
  return i;
}

}  // namespace qmx::x87
