// Functions on the accumulator: constants, sign and square, reciprocal, square root,
// integer and fraction parts, trigonometry, logarithms, factorial, powers, rounding to
// significant digits and the digit split ">".
#include <cmath>

#include "engine/engine.h"
#include "engine/x87.h"

namespace qmx {

namespace {
constexpr long double kDegrees = 180;
inline long double notANumber() { return __builtin_nanl(""); }
inline long double magnitude(long double x) { return x < 0 ? -x : x; }

// Within pi/4 the x87 instructions need no argument reduction and are as exact as the C
// library; beyond it they reduce with a 66-bit pi and lose digits (all of them from 2^63 on),
// while the C library's long double functions reduce exactly.
constexpr long double kQuarterPi = 0.785398163397448309615660845819875721L;
}  // namespace

// Beyond pi/4 the reduction is most of the cost. A program that takes the sine and the
// cosine of one value gets both from one sincosl (the C library's sincosl gives the same
// bits as its sinl and cosl): once it has asked for the pair, every sine or cosine also
// computes its partner, until a partner goes unused.
long double Engine::trigonometric(uint8_t c, long double x) {
  if (magnitude(x) <= kQuarterPi) return c == 's' ? x87::sin(x) : c == 'c' ? x87::cos(x) : x87::tan(x);
  if (c == 't' || !kDecodeCommands) return c == 's' ? sinl(x) : c == 'c' ? cosl(x) : tanl(x);
  TrigPair& t = trig;
  const bool same = std::memcmp(&x, &t.argument, kExtendedBytes) == 0;
  if (same && t.both) {
    t.partnerUsed = true;
    return c == 's' ? t.sine : t.cosine;
  }
  if (t.both && !t.partnerUsed) t.pairing = false;
  const bool secondOfPair = same && t.single != 0 && t.single != c;  // both asked for already
  if (t.pairing || secondOfPair) {
    sincosl(x, &t.sine, &t.cosine);
    t.argument = x;
    t.both = true;
    t.partnerUsed = secondOfPair;
    t.pairing = true;
    t.single = 0;
    return c == 's' ? t.sine : t.cosine;
  }
  t.argument = x;
  t.both = false;
  t.single = c;
  return c == 's' ? sinl(x) : cosl(x);
}

int32_t Engine::functionCommand(uint8_t c) {
  if (c == 'd' || c == 'r') {
    if (Decoded* d = decodedEntry()) d->kind = c == 'd' ? kReciprocal : kSquareRoot;
  }
  switch (c) {
    case 'p':
      keepPrevious();
      tmp = x87::pi();
      return kGoOn;
    case 'e':
      keepPrevious();
      tmp = loadF(fcell::kE);
      return kGoOn;
    case '|':
      tmp = magnitude(tmp);
      return kGoOn;
    case '~':
      tmp = -tmp;
      return kGoOn;
    case 'D':
      tmp = tmp * tmp;
      return kGoOn;
    case 'd':
      if (tmp == 0) {
        beginCommand('d');
        return fail(err::kDivideByZero, p);
      }
      tmp = 1 / tmp;
      return kGoOn;
    case 'r':
      if (tmp < 0) {
        beginCommand('r');
        return fail(err::kSqrtNegative, p);
      }
      tmp = x87::sqrt(tmp);
      return kGoOn;
    case 'I':
      if (magnitude(tmp) < 1e18L) {
        tmp = truncate(tmp);
        refreshShadow();
      }
      return kGoOn;
    case 'F':
      return fractionPart();
    case 's': case 'c': case 't': {
      long double x = tmp;
      if (at(p + 1) == 'd') {
        ++p;
        x = x * x87::pi() / kDegrees;
      }
      tmp = trigonometric(c, x);
      return kGoOn;
    }
    case 'a':
      return arcFunction();
    case 'l':
      return logarithm();
    case '!':
      return factorial();
    case 'A':
      return powerOfTenCommand();
    case 'B':
      return powerOfTwo();
    case '^':
      return power();
    case 'Q':
      return roundDigits(false);
    case 'q':
      return roundDigits(true);
    case '>':
      return split();
    default:
      return kGoOn;
  }
}

int32_t Engine::fractionPart() {
  tmp = magnitude(tmp) >= 1e18L ? 0 : tmp - truncate(tmp);
  const uint8_t m = at(p + 1);
  if (m == 'f' || m == 'q') {
    ++p;
    const long double s = m == 'f' ? 1e15L : 1e9L;
    tmp = x87::roundInt(tmp * s) / s;
  }
  return kGoOn;
}

// "at", "as", "ac"; outside -1..1 "as" and "ac" give not-a-number (error 102 next).
int32_t Engine::arcFunction() {
  const uint8_t kind = at(p + 1);
  if (kind != 't' && kind != 's' && kind != 'c') {
    beginCommand('a');
    return fail(err::kMalformed1, p + 1);
  }
  ++p;
  const long double pi = x87::pi();
  long double r;
  if (kind == 't') {
    r = x87::atan2(tmp, 1);
  } else if (magnitude(tmp) > 1) {
    r = notANumber();
  } else if (kind == 's') {
    if (magnitude(tmp) == 1) r = tmp * pi / 2;
    else r = x87::atan2(tmp * x87::sqrt(1 / (1 - tmp * tmp)), 1);
  } else {
    if (tmp == 0) {
      r = pi / 2;
    } else {
      const long double a = x87::atan2(x87::sqrt(magnitude(1 / (tmp * tmp) - 1)), 1);
      r = tmp > 0 ? a : pi - a;
    }
  }
  if (at(p + 1) == 'd') {
    ++p;
    r = r * kDegrees / pi;
  }
  tmp = r;
  return kGoOn;
}

// "l" always takes the next character: "e" natural, "b" base 2, anything else decimal.
int32_t Engine::logarithm() {
  beginCommand('l');
  uint8_t kind = 0;
  if (p < end) kind = text[++p];
  if (tmp == 0) return fail(err::kLogZero, p);
  if (tmp < 0) return fail(err::kLogNegative, p);
  const long double factor = kind == 'e' ? x87::lnOf2() : kind == 'b' ? 1.0L : x87::log10Of2();
  tmp = x87::yl2x(tmp, factor);
  return kGoOn;
}

// tmp x (tmp - 1) x ... x (tmp - n + 1) with n = tmp rounded; the factorial for integers.
int32_t Engine::factorial() {
  beginCommand('!');
  if (tmp == 0) {
    tmp = 1;
    return kGoOn;
  }
  if (tmp < 0) return fail(err::kFactorialNegative, p);
  if (tmp >= 1755) return fail(err::kFactorialRange, p);
  const int64_t n = x87::toInt64(tmp);
  long double r = tmp;
  for (int64_t i = 1; i < n; ++i) r *= tmp - i;
  tmp = r;
  return kGoOn;
}

int32_t Engine::powerOfTenCommand() {
  long double s;
  if (!(magnitude(tmp) < 1e6L) || !powerOfTen(x87::toInt64(tmp), s)) {
    beginCommand('A');
    return fail(err::kPow10Range, p);
  }
  tmp = s;
  return kGoOn;
}

// "B": 2^(tmp truncated); "Bf": 2^tmp for |tmp| < 1.
int32_t Engine::powerOfTwo() {
  beginCommand('B');
  if (!(magnitude(tmp) < 16381)) return fail(err::kPow2Range, p);
  if (at(p + 1) == 'f') {
    ++p;
    cmd[1] = 'f';
    if (!(magnitude(tmp) < 1)) return fail(err::kPow2FractionRange, p);
    tmp = x87::twoPowMinus1(tmp) + 1;
    return kGoOn;
  }
  tmp = x87::scale(1.0L, truncate(tmp));
  return kGoOn;
}

// "^": |tmp| to a decimal integer or an X, N, M memory. The C library's powl gives every
// representable result exactly (6^1 is 6, 10^2 is 100) and the others within a unit.
int32_t Engine::power() {
  beginCommand('^');
  const uint8_t c1 = at(p + 1);
  long double operand;
  if (c1 == '+' || c1 == '-' || isDigit(c1)) {
    if (!isDigit(c1)) {
      ++p;
      cmd[1] = c1;
      if (!isDigit(at(p + 1))) return fail(err::kMalformed2, p + 1);
    }
    long double v = 0;
    while (isDigit(at(p + 1))) {
      ++p;
      v = v * 10 + (text[p] - '0');
    }
    operand = c1 == '-' ? -v : v;
  } else if (c1 == 'X' || c1 == 'N' || c1 == 'M') {
    ++p;
    cmd[1] = c1;
    if (!isDigit(at(p + 1))) return fail(err::kMalformed2, p + 1);
    const int64_t k = readDigits();
    if (c1 == 'X') {
      if (k > kMaxX) return fail(err::kXRange, p);
      operand = loadX(static_cast<int>(k));
    } else if (c1 == 'N') {
      if (k > kMaxN) return fail(err::kNRange, p);
      operand = mmryN[k];
    } else {
      if (k > kMaxM) return fail(err::kMRange, p);
      operand = mmryM[k];
    }
  } else {
    return fail(err::kMalformed1, p + 1);
  }
  if (tmp == 0) return kGoOn;
  const long double r = powl(magnitude(tmp), operand);
  if (std::isinf(r)) {
    tmp = 0;
    return fail(err::kPowerOverflow, p);
  }
  tmp = r;
  return kGoOn;
}

int32_t Engine::decimalExponent() {
  int32_t e = 0;
  if (tmp != 0) {
    const long double l = x87::yl2x(magnitude(tmp), x87::log10Of2());
    e = static_cast<int32_t>(truncate(l));
    if (l < 0) e -= 1;
  }
  tmpI[tmpi::kSplitExponent] = e;
  return e;
}

// "Q" (halves to even) and "q" (halves away from zero) to n significant digits. The value
// is scaled by 10^|k| and back with the matching operation, so for |k| <= 27, where the
// power is exact, a number that already has n digits comes back unchanged.
int32_t Engine::roundDigits(bool halvesAway) {
  beginCommand(halvesAway ? 'q' : 'Q');
  if (p >= end) return kGoOn;
  const uint8_t c = text[++p];
  cmd[1] = c;
  if (c < '1') return kGoOn;
  int n;
  if (c <= '9') n = c - '0';
  else if (c <= 'I') n = c - 55;
  else n = 18;
  const int64_t k = static_cast<int64_t>(decimalExponent()) - n + 1;
  long double s;
  if (!powerOfTen(k < 0 ? -k : k, s)) return fail(err::kPow10Range, p);
  const long double scaled = k >= 0 ? tmp / s : tmp * s;
  long double r;
  if (!halvesAway) {
    r = x87::roundInt(scaled);
  } else {
    const long double a = magnitude(scaled);
    long double f = truncate(a);
    if (static_cast<double>(a - f) >= 0.5) f += 1;
    r = scaled < 0 ? -f : f;
  }
  tmp = k >= 0 ? r * s : r / s;
  return kGoOn;
}

int32_t Engine::split() {
  const uint8_t c1 = at(p + 1);
  if (c1 == 'A' || c1 == 'B' || c1 == 'C') {
    ++p;
    keepPrevious();
    const int32_t v = tmpI[tmpi::kSplitHigh + (c1 - 'A')];
    tmpI[tmpi::kShadow] = v;
    tmp = v;
    return kGoOn;
  }
  if (c1 == 'X') {
    ++p;
    keepPrevious();
    tmp = tmpI[tmpi::kShadow];
    return kGoOn;
  }
  const bool twice = c1 == '>';
  if (twice) ++p;
  const int32_t e = decimalExponent();
  if (!twice && tmp >= -2147483648.0L && tmp <= 2147483647.0L) {
    const int32_t v = static_cast<int32_t>(x87::toInt64(tmp));
    tmpI[tmpi::kShadow] = v;
    tmpI[tmpi::kSplitHigh] = v;
    tmpI[tmpi::kSplitLow] = 0;
    tmpI[tmpi::kSplitExponent] = e < 0 ? 0 : e;
  } else {
    long double s;
    if (!powerOfTen(e, s)) {
      beginCommand('>');
      return fail(err::kPow10Range, p);
    }
    const int64_t g = x87::toInt64(tmp / s * 1e17L);
    int64_t q = g / 1000000000;
    const int64_t r = g % 1000000000;
    if (q == 1000000000 || q == -1000000000) {
      q /= 10;
      tmpI[tmpi::kSplitExponent] += 1;
    }
    tmpI[tmpi::kShadow] = static_cast<int32_t>(q);
    tmpI[tmpi::kSplitHigh] = static_cast<int32_t>(q);
    tmpI[tmpi::kSplitLow] = static_cast<int32_t>(r);
  }
  keepPrevious();
  tmp = tmpI[tmpi::kSplitExponent];
  return kGoOn;
}

}  // namespace qmx
