// Conditions "Z" and "z", the loop test "L", and the skip marks that leave them:
// "_" (to the next "_") or a digit d (10 x d characters forward).
#include "engine/engine.h"

namespace qmx {

namespace {
bool isBank(uint8_t c) { return c == 'X' || c == 'N' || c == 'M'; }
// The limit itself is a valid index, since callers reject only k above it.
int32_t limitOf(uint8_t bank) { return bank == 'X' ? kMaxX : bank == 'N' ? kMaxN : kMaxM; }
int32_t rangeErrorOf(uint8_t bank) {
  return bank == 'X' ? err::kXRange : bank == 'N' ? err::kNRange : err::kMRange;
}
}  // namespace

// The condition failed: the skip mark after p decides where execution goes on.
int32_t Engine::skipMark(int32_t badMarkError) {
  const uint8_t m = at(p + 1);
  if (m == '_') {
    ++p;
    // The search starts past the opening "_", so that mark cannot match itself. p ends on the
    // closing "_", and execution resumes with the character after it.
    int32_t i = p + 1;
    while (i <= end && text[i] != '_') ++i;
    if (i > end) return fail(err::kNoBlockEnd, p);
    p = i;
    return kGoOn;
  }
  if (m >= '1' && m <= '9') {
    ++p;
    // The distance counts from the digit: a "3" at offset 20 gives 20 + 30 = 50, so the next
    // character read is at 51. A target past the text stops at end.
    const int64_t target = static_cast<int64_t>(p) + 10 * (m - '0');
    p = target > end ? end : static_cast<int32_t>(target);
    return kGoOn;
  }
  return fail(badMarkError, p + 1);
}

int32_t Engine::compare(bool withMemory) {
  beginCommand(withMemory ? 'z' : 'Z');
  int d;
  if (withMemory) {
    const uint8_t bank = at(p + 1);
    cmd[1] = bank;
    if (!isBank(bank)) return fail(err::kMalformed2, p + 1);
    ++p;
    int32_t k;
    if (readIndex(k, 3) != kGoOn) return code::kError;
    if (k < 0 || k > limitOf(bank)) return fail(rangeErrorOf(bank), p);
    d = memoryDifference(bank, k);
  } else {
    d = roundedSign(tmp);
  }
  const int32_t badRelation = withMemory ? err::kMalformed3 : err::kMalformed1;
  const uint8_t rel = at(p + 1);
  if (rel != '=' && rel != '<' && rel != '>') return fail(badRelation, p + 1);
  ++p;
  bool orEqual = false;
  if (at(p + 1) == '=') {
    ++p;
    orEqual = true;
  }
  bool holds;
  // The relation reads with d on the right of 0: "<" holds for positive d and ">" for negative d.
  if (rel == '=') holds = d == 0;
  else if (rel == '<') holds = d > 0 || (orEqual && d == 0);
  else holds = d < 0 || (orEqual && d == 0);
  if (holds) {
    // Only the mark's own character is passed, so what follows it runs. The bound keeps p from
    // going beyond end.
    if (p < end) ++p;  // the skip mark
    return kGoOn;
  }
  return skipMark(withMemory ? err::kMalformed4 : err::kMalformed1);
}

int32_t Engine::loop() {
  beginCommand('L');
  const uint8_t bank = at(p + 1);
  cmd[1] = bank;
  if (!isBank(bank)) return fail(err::kMalformed1, p + 1);
  ++p;
  // Taken before readIndex moves p. Only an index written as plain digits is stored below, because
  // k is kept as a fixed value.
  const bool plainDigits = isDigit(at(p + 1));
  int32_t k;
  if (readIndex(k, 3) != kGoOn) return code::kError;
  if (k < 0 || k > limitOf(bank)) return fail(rangeErrorOf(bank), p);
  const uint8_t step = at(p + 1);
  cmd[3] = step;
  if (step != 'I' && step != 'D' && step != '*') return fail(err::kMalformed4, p + 1);
  ++p;
  if (plainDigits) {
    if (Decoded* d = decodedEntry()) {
      d->kind = kLoop;
      // p is on the step letter here, so the entry leaves out the skip mark, whose treatment
      // depends on the test made on each pass.
      d->last = static_cast<int32_t>(p);
      d->modifier = bank;
      d->flag = step;
      d->value = k;
    }
  }
  // The test comes before the step, so a loop that is already finished skips without changing its
  // cell.
  if (memoryDifference(bank, k) == 0) return skipMark(err::kMalformed3);
  stepLoop(bank, step, k);
  if (p < end) ++p;  // the skip mark
  return kGoOn;
}

void Engine::stepLoop(uint8_t bank, uint8_t step, int32_t k) {
  if (bank == 'M') {
    // Unsigned arithmetic makes overflow wrap instead of being undefined. Adding ~0u subtracts
    // one: 5 + 4294967295 wraps to 4. "*" takes the step from M0.
    const uint32_t inc = step == 'I' ? 1u : step == 'D' ? ~0u : static_cast<uint32_t>(mmryM[0]);
    mmryM[k] = static_cast<int32_t>(static_cast<uint32_t>(mmryM[k]) + inc);
  } else {
    const long double inc = step == 'I' ? 1.0L : step == 'D' ? -1.0L : recallValue(bank, 0);
    if (bank == 'X') storeX(k, loadX(k) + inc);
    else mmryN[k] = static_cast<double>(mmryN[k] + inc);
  }
}

}  // namespace qmx
