// Number literals: decimal and negative literals, the fraction ".", the exponent "E",
// hexadecimal "h" and binary "b" literals, the digit reader and the shadow refresh.
#include "engine/engine.h"
#include "engine/x87.h"

namespace qmx {

namespace {
constexpr int kFractionDigits = 4000;  // later fraction digits cannot matter
}  // namespace

// Zero and normal values are rounded on the 80-bit image with integer instructions (halves
// to even, as the x87 rounds under the engine's control word); others take the x87.
void Engine::refreshShadow() {
  if (kDecodeCommands) {
    uint64_t significand;
    uint16_t signExponent;
    std::memcpy(&significand, &tmp, 8);
    std::memcpy(&signExponent, reinterpret_cast<const uint8_t*>(&tmp) + 8, 2);
    const uint32_t exponent = signExponent & 0x7FFFu;
    const bool negative = (signExponent & 0x8000u) != 0;
    const bool normal = exponent != 0 && exponent != 0x7FFF && (significand >> 63) != 0;
    if (exponent == 0 && significand == 0) {
      tmpI[tmpi::kShadow] = 0;
      return;
    }
    if (normal) {
      if (exponent > 16383 + 31) return;  // |tmp| >= 2^32
      if (exponent < 16383 - 1) {         // |tmp| < 0.5
        tmpI[tmpi::kShadow] = 0;
        return;
      }
      const int shift = 16383 + 63 - static_cast<int>(exponent);  // 32..64
      const uint64_t whole = shift == 64 ? 0 : significand >> shift;
      const uint64_t rest = shift == 64 ? significand : significand & ((uint64_t(1) << shift) - 1);
      const uint64_t half = uint64_t(1) << (shift - 1);
      const uint64_t limit = negative ? 2147483648u : 2147483647u;
      if (whole > limit || (whole == limit && rest != 0)) return;
      const uint64_t rounded = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
      tmpI[tmpi::kShadow] = static_cast<int32_t>(negative ? 0 - rounded : rounded);
      return;
    }
  }
  if (tmp >= -2147483648.0L && tmp <= 2147483647.0L)
    tmpI[tmpi::kShadow] = static_cast<int32_t>(x87::toInt64(tmp));
}

// p is on the first digit, or on a "-" followed by a digit.
int32_t Engine::decimalLiteral(bool negative) {
  keepPrevious();
  tmpI[tmpi::kLiteralNegative] = negative ? 1 : 0;
  if (negative) ++p;
  // Up to 19 digits the value is an exact integer: built without the x87.
  uint64_t u = text[p] - '0';
  int digits = 1;
  while (digits < 19 && isDigit(at(p + 1))) {
    ++p;
    ++digits;
    u = u * 10 + (text[p] - '0');
  }
  if (!isDigit(at(p + 1))) {
    setTmpInteger(u, negative);
    const bool shadowSet = u <= (negative ? 2147483648u : 2147483647u);
    if (shadowSet) tmpI[tmpi::kShadow] = static_cast<int32_t>(negative ? 0 - u : u);
    if (Decoded* d = decodedEntry()) {
      d->kind = kLiteral;
      d->last = static_cast<int32_t>(p);
      d->flag = shadowSet;
      d->value = static_cast<int32_t>(negative ? 0 - u : u);
      std::memcpy(d->image, &tmp, kExtendedBytes);
    }
    return kGoOn;
  }
  long double v = static_cast<long double>(u);
  while (isDigit(at(p + 1))) {
    ++p;
    v = v * 10 + (text[p] - '0');
  }
  tmp = negative ? -v : v;
  refreshShadow();
  return kGoOn;
}

// "." adds the following digits as a fraction; it is not counted as a command.
int32_t Engine::fraction() {
  --count;
  long double f = 0;
  int k = 0;
  while (isDigit(at(p + 1))) {
    ++p;
    if (k < kFractionDigits) {
      f = f * 10 + (text[p] - '0');
      ++k;
    }
  }
  long double scale;
  powerOfTen(k, scale);
  f /= scale;
  tmp += tmpI[tmpi::kLiteralNegative] == 1 ? -f : f;
  return kGoOn;
}

int32_t Engine::exponentOrEnd() {
  const uint8_t c1 = at(p + 1);
  const bool sign = c1 == '+' || c1 == '-';
  if (!sign && !isDigit(c1)) return code::kEnd;
  beginCommand('E');
  if (sign) {
    ++p;
    cmd[1] = c1;
    if (!isDigit(at(p + 1))) return fail(err::kMalformed1, p + 1);
  }
  int64_t n = readDigits();
  if (c1 == '-') n = -n;
  long double s;
  if (!powerOfTen(n, s)) return fail(err::kPow10Range, p);
  tmp *= s;
  refreshShadow();
  return kGoOn;
}

int32_t Engine::hexadecimal() {
  const uint8_t c1 = at(p + 1);
  if (c1 >= '0' && c1 <= 'F') {
    keepPrevious();
    long double v = 0;
    for (;;) {
      const uint8_t d = at(p + 1);
      int digit;
      if (isDigit(d)) digit = d - '0';
      else if (d >= 'A' && d <= 'F') digit = d - 'A' + 10;
      else break;
      ++p;
      v = v * 16 + digit;
    }
    tmp = v;
    refreshShadow();
    return kGoOn;
  }
  if (c1 == 's' || c1 == 'c' || c1 == 't' || c1 == 'a') return hyperbolic();
  beginCommand('h');
  return fail(err::kMalformed1, p + 1);
}

int32_t Engine::binary() {
  keepPrevious();
  long double v = 0;
  while (at(p + 1) == '0' || at(p + 1) == '1') {
    ++p;
    v = v * 2 + (text[p] - '0');
  }
  tmp = v;
  refreshShadow();
  return kGoOn;
}

}  // namespace qmx
