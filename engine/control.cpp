// Jumps, calls and returns ("G", "C", "R"), label definitions passed over (":"), "_"
// and comments (";").
#include "engine/engine.h"

namespace qmx {

// Label operand of "G" / "C": digits, or X/N/M + digits naming the memory with the label.
int32_t Engine::readLabel(int32_t& n, int32_t rangeError) {
  if (readIndex(n, 2) != kGoOn) return code::kError;
  if (n < 0 || n > kMaxLabel) return fail(rangeError, p);
  return kGoOn;
}

int32_t Engine::jump(bool call) {
  const uint8_t c = call ? 'C' : 'G';
  beginCommand(c);
  int32_t n;
  const bool plainDigits = isDigit(at(p + 1));
  if (readLabel(n, call ? err::kCallRange : err::kGotoRange) != kGoOn) return code::kError;
  if (plainDigits) {
    if (Decoded* d = decodedEntry()) {
      d->kind = call ? kCall : kJump;
      d->last = static_cast<int32_t>(p);
      d->value = n;
    }
  }
  if (call) {
    int32_t& top = callPtD[callptd::kTop];
    if (top >= callptd::kTopFull) return fail(err::kCallDepth, p);
    top += 4;
    callPtD[top / 4] = p;
  }
  const int32_t target = lblPtD[n];
  if (target <= 0 || target > end || target < start) {
    erSt[erst::kReference] = p - start + 1;
    return fail(err::kNoLabel, p);
  }
  p = target;
  return kGoOn;
}

int32_t Engine::returnFromCall() {
  int32_t& top = callPtD[callptd::kTop];
  const int32_t back = top > 0 ? callPtD[top / 4] : -1;
  if (top <= 0 || back < start || back > end) {
    erSt[erst::kReference] = p - start + 1;
    return fail(err::kNoReturn, p);
  }
  top -= 4;
  p = back;
  return kGoOn;
}

// ":L" + digits is a label definition; ":" + anything else passes over that character.
int32_t Engine::colon() {
  if (p >= end) return kGoOn;
  const uint8_t c1 = text[++p];
  if (c1 != 'L') return kGoOn;
  if (!isDigit(at(p + 1))) {
    beginCommand(':');
    cmd[1] = 'L';
    return fail(err::kMalformed1, p + 1);
  }
  while (isDigit(at(p + 1))) ++p;
  return kGoOn;
}

// ";" skips to the carriage return that ends the line (or to the end of the range).
int32_t Engine::comment() {
  while (p < end && text[p + 1] != '\r') ++p;
  if (p < end) ++p;
  return kGoOn;
}

}  // namespace qmx
