// Decimal scaling and rounding used by the functions on tmp and by the operators: powers
// of ten with as few roundings as possible, the decimal exponent of a value, and the
// roundings to an integer and to significant digits. Pure functions, no run state.
#pragma once

// The double nearest 10^k; 0 below the smallest subnormal, +inf above the range.
double pow10(int k);
// x * 10^k. One rounding while 10^|k| is exact (|k| <= 22); larger |k| are applied in
// steps, so a finite result is never lost to an overflow or underflow on the way.
double mulPow10(double x, int k);
// The largest e with pow10(e) <= |x| (x finite and not 0): the integer part, toward minus
// infinity, of log10 |x|, corrected where log10 rounds across an integer.
int floorLog10(double x);
// To the nearest integer, halves to the even neighbour (independent of the FPU's mode).
double roundHalfEven(double x);
// To n significant digits, halves away from zero (0 unchanged). May overflow to inf.
double roundSignificantHalfAway(double x, int n);
// To n significant digits, halves to even (0 unchanged). May overflow to inf.
double roundSignificantHalfEven(double x, int n);
