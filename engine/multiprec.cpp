// Multi-precision "V" commands on numbers of L limbs of 8 decimal digits in the M
// memories (most significant first, named by the index of the least significant limb):
// V+, V-, V*, V/ and the block commands VZ, VC, Vz, Vc.
#include <initializer_list>

#include "engine/engine.h"
#include "engine/limbs.h"

namespace qmx {

namespace {

// Must equal kLimbBase in limbs.h, because multiply and divide work on the same limbs as the sums
// below.
constexpr int64_t kBase = 100000000;

// Result of a descriptor check: kGoOn or an error code.
int32_t checkNumber(int32_t k, int32_t limbs) {
  if (k < 0) return err::kDescriptorNegative;
  if (k > kMaxM) return err::kMRange;
  // The top limb sits at k - limbs + 1, so this test also keeps one memory below it in range. V*
  // relies on that when its second factor has limbs + 1 limbs.
  if (static_cast<int64_t>(k) - limbs < kLowestLimb) return err::kLimbPosition;
  return kGoOn;
}

int32_t checkIndex(int32_t k, int32_t limit, int32_t rangeError) {
  if (k < 0) return err::kDescriptorNegative;
  if (k > limit) return rangeError;
  return kGoOn;
}

}  // namespace

int32_t Engine::multiPrecision() {
  const uint8_t op = at(p + 1);
  switch (op) {
    case '+': case '-': case '*': case '/': case 'Z': case 'C': case 'z': case 'c':
      break;
    default:  // not a multi-precision command: the host reports it
      // This path leaves before beginCommand and steps p back to the character before the V.
      pgCtl[pgctl::kRequest] = 'V';
      pgCtl[pgctl::kRequestNext] = op;
      --p;
      return code::kPiece;
  }
  ++p;
  beginCommand('V');
  cmd[1] = op;
  int32_t* m = mmryM;
  int32_t r;

  if (op == 'Z' || op == 'z') {
    const bool nBank = op == 'z';
    const int32_t from = m[nBank ? mdesc::kNClearFrom : mdesc::kClearFrom];
    const int32_t to = m[nBank ? mdesc::kNClearTo : mdesc::kClearTo];
    const int32_t limit = nBank ? kMaxN : kMaxM;
    const int32_t rangeError = nBank ? err::kNRange : err::kMRange;
    if ((r = checkIndex(from, limit, rangeError)) != kGoOn) return fail(r, p);
    if ((r = checkIndex(to, limit, rangeError)) != kGoOn) return fail(r, p);
    // Both ends are inclusive, and from > to clears nothing. The bounds were copied to locals, so
    // a range that covers its own descriptors is still cleared to the end.
    for (int32_t i = from; i <= to; ++i) {
      if (nBank) mmryN[i] = 0;
      else m[i] = 0;
    }
    return kGoOn;
  }
  if (op == 'C' || op == 'c') {
    const bool nBank = op == 'c';
    const int32_t from = m[nBank ? mdesc::kNCopyFrom : mdesc::kCopyFrom];
    const int32_t to = m[nBank ? mdesc::kNCopyTo : mdesc::kCopyTo];
    const int32_t dest = m[nBank ? mdesc::kNCopyDest : mdesc::kCopyDest];
    const int32_t limit = nBank ? kMaxN : kMaxM;
    const int32_t rangeError = nBank ? err::kNRange : err::kMRange;
    if ((r = checkIndex(from, limit, rangeError)) != kGoOn) return fail(r, p);
    if ((r = checkIndex(to, limit, rangeError)) != kGoOn) return fail(r, p);
    if ((r = checkIndex(dest, limit, rangeError)) != kGoOn) return fail(r, p);
    if (from > to) return kGoOn;
    const int32_t count = to - from + 1;
    // With from 10, to 14 and dest 100, count is 5 and the last target is 104. The ranges may
    // overlap, hence memmove below.
    if (dest + count - 1 > limit) return fail(rangeError, p);  // nothing is written
    if (nBank) std::memmove(mmryN + dest, mmryN + from, sizeof(double) * count);
    else std::memmove(m + dest, m + from, sizeof(int32_t) * count);
    return kGoOn;
  }

  // Read only now because the block commands above do not use it. The upper bound also protects
  // the stack arrays in multiply and divide, which are sized by kMaxLimbs.
  const int32_t limbs = m[mdesc::kLimbs];
  if (limbs < 1 || limbs > kMaxLimbs) return fail(err::kLimbCount, p);

  if (op == '+' || op == '-') {
    const bool add = op == '+';
    const int32_t a = m[add ? mdesc::kAddA : mdesc::kSubA];
    const int32_t b = m[add ? mdesc::kAddB : mdesc::kSubB];
    const int32_t out = m[add ? mdesc::kAddResult : mdesc::kSubResult];
    for (int32_t k : {a, b, out})
      if ((r = checkNumber(k, limbs)) != kGoOn) return fail(r, p);
    int64_t carry = 0;
    // Runs from the least significant limb up, reading both operands before writing, so the result
    // may replace a or b in place. A result that overlaps an operand from a lower index would
    // overwrite limbs not read yet.
    for (int32_t i = 0; i < limbs; ++i) {
      int64_t s = add ? static_cast<int64_t>(m[a - i]) + m[b - i] + carry
                      : static_cast<int64_t>(m[a - i]) - m[b - i] + carry;
      if (add) {
        // One correction is enough for limbs in 0..99999999: 99999999 + 1 leaves 0 and carries 1,
        // while 0 - 1 below leaves 99999999 and carries -1.
        carry = s >= kBase ? 1 : 0;
        if (carry) s -= kBase;
      } else {
        carry = s < 0 ? -1 : 0;
        if (carry) s += kBase;
      }
      m[out - i] = wrapLimb(s);
    }
    // For such limbs, 1 means the sum needed another limb, and -1 means a was smaller than b, with
    // the result left as the difference plus 10^(8 L).
    m[mdesc::kCarry] = static_cast<int32_t>(carry);
    return kGoOn;
  }

  if (op == '*') {
    const int32_t a = m[mdesc::kMulA];
    const int32_t b = m[mdesc::kMulB];
    const int32_t out = m[mdesc::kMulResult];
    const int32_t bTop = m[mdesc::kMulBTop];
    for (int32_t k : {a, b, out})
      if ((r = checkNumber(k, limbs)) != kGoOn) return fail(r, p);
    // The second factor may have 1 to limbs + 1 limbs: for L = 4 and b = 1000, bTop runs from 1000
    // down to 996.
    if (bTop < b - limbs || bTop > b) return fail(err::kMulRange, p);
    const int32_t bLimbs = b - bTop + 1;
    const int32_t outLimbs = limbs + bLimbs;
    // checkNumber covered only L limbs of the result; the product is longer, so its top limb is
    // tested again.
    if (static_cast<int64_t>(out) - outLimbs + 1 < kLowestLimb) return fail(err::kLimbPosition, p);
    multiply(m + a, limbs, m + b, bLimbs, m + out);
    m[mdesc::kCarry] = 0;
    return kGoOn;
  }

  // op == '/'
  const int32_t a = m[mdesc::kDivA];
  const int32_t b = m[mdesc::kDivB];
  const int32_t out = m[mdesc::kDivResult];
  for (int32_t k : {a, b, out})
    if ((r = checkNumber(k, limbs)) != kGoOn) return fail(r, p);
  // The quotient may replace a or b, since divide copies both before it writes. On a zero divisor
  // the carry memory also keeps its old value.
  if (!divide(m, a, b, out, limbs)) return fail(err::kDivideByZero, p);
  m[mdesc::kCarry] = 0;
  return kGoOn;
}

}  // namespace qmx
