// Memory commands: recall X/N/M, store x/n/m, the modifiers i, d, C, I, D, and the index
// forms (digits, or X/N/M + digits naming the memory that holds the index).
#include "engine/engine.h"

namespace qmx {

namespace {
// Highest index a family accepts, itself included. Any letter other than X or N counts as M, so
// bank must be one of the three upper-case letters.
int32_t limitOf(uint8_t bank) { return bank == 'X' ? kMaxX : bank == 'N' ? kMaxN : kMaxM; }
int32_t rangeErrorOf(uint8_t bank) {
  return bank == 'X' ? err::kXRange : bank == 'N' ? err::kNRange : err::kMRange;
}
bool isBank(uint8_t c) { return c == 'X' || c == 'N' || c == 'M'; }
// Only commands without a modifier get a kind of their own; memoryCommand records kMemory for the
// others. The default case stands for 'x'.
DecodedKind decodedMemoryKind(uint8_t c) {
  switch (c) {
    case 'M': return kRecallM;
    case 'N': return kRecallN;
    case 'X': return kRecallX;
    case 'm': return kStoreM;
    case 'n': return kStoreN;
    default: return kStoreX;
  }
}
}  // namespace

long double Engine::recallValue(uint8_t bank, int32_t k) const {
  if (bank == 'X') return loadX(k);
  if (bank == 'N') return mmryN[k];
  return mmryM[k];
}

// The index forms other than plain digits: X/N/M + digits, or an error.
int32_t Engine::readIndirectIndex(int32_t& k, int q) {
  // q is the 1-based place of this character in the command; memoryCommand starts with 2 after a
  // bare letter and 3 after a modifier. It doubles as the error code, capped at 4: a wrong
  // character after "Mi" goes to cmd[2] and gives error 3.
  const uint8_t c = at(p + 1);
  if (!isBank(c)) {
    if (q <= 4) cmd[q - 1] = c;
    return fail(q <= 4 ? q : 4, p + 1);
  }
  ++p;
  if (q <= 4) cmd[q - 1] = c;
  if (!isDigit(at(p + 1))) {
    if (q < 4) cmd[q] = at(p + 1);
    return fail(q < 4 ? q + 1 : 4, p + 1);
  }
  const int64_t j = readDigits();
  if (j > limitOf(c)) return fail(rangeErrorOf(c), p);
  // The fetched index is not range-checked here: M5 may hold -3, which memoryCommand then rejects
  // with its k < 0 test.
  k = c == 'M' ? mmryM[j] : indexFromReal(recallValue(c, static_cast<int32_t>(j)));
  return kGoOn;
}

int32_t Engine::memoryCommand(uint8_t c) {
  beginCommand(c);
  const bool upper = c < 'a';
  const uint8_t bank = upper ? c : static_cast<uint8_t>(c - 32);
  const uint8_t c2 = at(p + 1);
  uint8_t modifier = 0;
  int q = 2;
  if (c2 == 'i' || c2 == 'd' || c2 == 'I' || c2 == 'D' || c2 == 'C') {
    ++p;
    modifier = c2;
    cmd[1] = c2;
    q = 3;
  } else if (!isDigit(c2) && !isBank(c2)) {
    cmd[1] = c2;
    return fail(err::kMalformed2, p + 1);
  }
  int32_t k;
  const bool digitIndex = isDigit(at(p + 1));
  if (readIndex(k, q) != kGoOn) return code::kError;
  // The limit is that of the addressed family, not of the one holding the index: for MX5, 5 was
  // tested against kMaxX, and the index taken from X5 is tested here against kMaxM.
  if (k < 0 || k > limitOf(bank)) return fail(rangeErrorOf(bank), p);

  // Only a plain digit index is remembered. One read from a memory can differ the next time the
  // command runs, so it has to be fetched again.
  if (digitIndex) {
    if (Decoded* d = decodedEntry()) {
      d->kind = modifier != 0 ? kMemory : decodedMemoryKind(c);
      d->last = static_cast<int32_t>(p);
      d->modifier = modifier;
      d->value = k;
    }
  }
  memoryAction(c, modifier, k);
  return kGoOn;
}

// The effect of memory command c with its modifier (0 for none) on memory k, an index
// already checked against the family.
void Engine::memoryAction(uint8_t c, uint8_t modifier, int32_t k) {
  beginCommand(c);
  if (modifier != 0) cmd[1] = modifier;
  const bool upper = c < 'a';
  const uint8_t bank = upper ? c : static_cast<uint8_t>(c - 32);
  if (upper && modifier != 'I' && modifier != 'D') keepPrevious();
  int32_t& shadow = tmpI[tmpi::kShadow];
  switch (modifier) {
    case 0:
      if (upper) {
        if (bank == 'M') {
          shadow = mmryM[k];
          setTmpInteger(shadow);
        } else if (bank == 'X') {
          tmpFromX(k);
        } else {
          setTmpFromDouble(mmryN[k]);
        }
      } else if (bank == 'X') {
        tmpToX(k);
      } else if (bank == 'N') {
        mmryN[k] = static_cast<double>(tmp);
      } else {
        // M takes the int32 shadow instead of converting tmp. refreshShadow leaves the shadow
        // alone when tmp is outside the int32 range, so an earlier integer is stored then.
        mmryM[k] = shadow;
      }
      return;
    case 'i': case 'd': case 'I': case 'D': {
      const bool add = modifier == 'i' || modifier == 'I';
      const bool one = modifier == 'I' || modifier == 'D';
      if (bank == 'M') {
        // Unsigned arithmetic lets the sum wrap, where signed overflow would be undefined:
        // 2147483647 plus 1 gives -2147483648.
        const uint32_t step = one ? 1u : static_cast<uint32_t>(shadow);
        const uint32_t m = static_cast<uint32_t>(mmryM[k]);
        mmryM[k] = static_cast<int32_t>(add ? m + step : m - step);
      } else {
        const long double step = one ? 1.0L : tmp;
        const long double v = recallValue(bank, k);
        if (bank == 'X') storeX(k, add ? v + step : v - step);
        else mmryN[k] = static_cast<double>(add ? v + step : v - step);
      }
      return;
    }
    default:  // 'C': exchange for the store letters; the recall letters only keep tmp
      if (upper) return;
      keepPrevious();
      if (bank == 'M') {
        const int32_t old = mmryM[k];
        mmryM[k] = shadow;
        shadow = old;
        tmp = old;
      } else {
        const long double old = recallValue(bank, k);
        if (bank == 'X') storeX(k, tmp);
        else mmryN[k] = static_cast<double>(tmp);
        tmp = old;
      }
      return;
  }
}

}  // namespace qmx
