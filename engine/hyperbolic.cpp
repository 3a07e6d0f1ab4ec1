// Hyperbolic functions "hs", "hc", "ht" and their inverses "has", "hac", "hat", by the C
// library's long double functions: the written formulas (e^x - e^-x) / 2, ln(x + sqrt(x^2 + 1))
// and the others cancel to nothing near 0 and for large negative arguments.
#include <cmath>

#include "engine/engine.h"
#include "engine/x87.h"

namespace qmx {

// p is on the "h"; the next character is s, c, t or a.
int32_t Engine::hyperbolic() {
  beginCommand('h');
  const uint8_t kind = text[++p];
  cmd[1] = kind;
  const long double pi = x87::pi();
  if (kind != 'a') {
    long double x = tmp;
    if (at(p + 1) == 'd') {
      ++p;
      x = x * pi / 180;
    }
    if (x >= 11356) return fail(err::kHyperbolicRange, p);
    // Where e^-x lies beyond the format, sinh and cosh overflow and the next command fails
    // with "not a number"; tanh fails there too rather than give its limit -1.
    if (kind == 's') tmp = sinhl(x);
    else if (kind == 'c') tmp = coshl(x);
    else tmp = std::isinf(coshl(x)) ? __builtin_nanl("") : tanhl(x);
    return kGoOn;
  }
  const uint8_t inverse = at(p + 1);
  if (inverse != 's' && inverse != 'c' && inverse != 't') return fail(err::kMalformed1, p + 1);
  ++p;
  cmd[2] = inverse;
  const long double x = tmp;
  long double r;
  if (inverse == 's') {
    r = asinhl(x);
  } else if (inverse == 'c') {
    if (x < 1) return fail(err::kHacRange, p);
    r = acoshl(x);
  } else {
    if (x * x >= 1) return fail(err::kHatRange, p);
    r = atanhl(x);
  }
  if (at(p + 1) == 'd') {
    ++p;
    r = r * 180 / pi;
  }
  tmp = r;
  return kGoOn;
}

}  // namespace qmx
