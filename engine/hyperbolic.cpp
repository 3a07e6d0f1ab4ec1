// Hyperbolic functions "hs", "hc", "ht" (from e^x and e^-x by the general power) and
// their inverses "has", "hac", "hat" (by the natural logarithm).
#include "engine/engine.h"
#include "engine/x87.h"

namespace qmx {

namespace {
long double naturalLog(long double x) { return x87::yl2x(x, x87::lnOf2()); }
}  // namespace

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
    const long double e = loadF(fcell::kE);
    const long double ex = qmx::powerOfTwo(x87::yl2x(e, x));
    const long double emx = qmx::powerOfTwo(x87::yl2x(e, -x));
    if (kind == 's') tmp = (ex - emx) / 2;
    else if (kind == 'c') tmp = (ex + emx) / 2;
    else tmp = (ex - emx) / (ex + emx);
    return kGoOn;
  }
  const uint8_t inverse = at(p + 1);
  if (inverse != 's' && inverse != 'c' && inverse != 't') return fail(err::kMalformed1, p + 1);
  ++p;
  cmd[2] = inverse;
  const long double x = tmp;
  long double r;
  if (inverse == 's') {
    r = naturalLog(x + x87::sqrt(x * x + 1));
  } else if (inverse == 'c') {
    if (x < 1) return fail(err::kHacRange, p);
    r = naturalLog(x + x87::sqrt(x * x - 1));
  } else {
    if (x * x >= 1) return fail(err::kHatRange, p);
    r = naturalLog((1 + x) / (1 - x)) / 2;
  }
  if (at(p + 1) == 'd') {
    ++p;
    r = r * 180 / pi;
  }
  tmp = r;
  return kGoOn;
}

}  // namespace qmx
