// "U": reads integers written in the program text after a label into a run of M, N or
// X memories; the target and the index range follow the "U" command itself.
#include "engine/engine.h"

namespace qmx {

namespace {

// Reads the next integer at or after `i`: non-digit characters are skipped, ";" skips to
// the end of its line, a "-" directly before the digits makes it negative. Returns false
// when the range ends first; `i` is left on the last digit.
bool nextInteger(const Engine& e, int32_t& i, int64_t& value) {
  for (; i <= e.end; ++i) {
    const uint8_t c = e.text[i];
    if (c == ';') {
      while (i <= e.end && e.text[i] != '\r') ++i;
      continue;
    }
    if (!isDigit(c)) continue;
    const bool negative = i > e.start && e.text[i - 1] == '-';
    int64_t v = 0;
    for (;;) {
      if (v < 2147483647) v = v * 10 + (e.text[i] - '0');
      if (!isDigit(e.at(i + 1))) break;
      ++i;
    }
    if (v > 2147483647) v = 2147483647;
    value = negative ? -v : v;
    return true;
  }
  return false;
}

}  // namespace

int32_t Engine::dataRead() {
  beginCommand('U');
  if (!(tmp >= -0.5L && tmp < 10000.5L)) return fail(err::kLabelRange, p);
  const int32_t n = indexFromReal(tmp);
  if (n < 0 || n > kMaxLabel) return fail(err::kLabelRange, p);
  const int32_t label = lblPtD[n];
  if (label <= 0 || label < start || label > end) return fail(err::kDataLabel, p);

  int32_t i = p + 1;
  int64_t first, last;
  if (!nextInteger(*this, i, first)) return fail(err::kDataEnd, end);
  const uint8_t letter = at(i + 1);
  cmd[1] = letter;
  uint8_t bank;
  switch (letter) {
    case 'M': case 'N': case 'X': bank = letter; break;
    case 'm': case 'n': case 'x': bank = static_cast<uint8_t>(letter - 32); break;
    default: return fail(err::kDataLetter, i + 1);
  }
  ++i;
  const int32_t letterAt = i;
  ++i;
  if (!nextInteger(*this, i, last)) return fail(err::kDataEnd, end);
  if (letter >= 'a') {
    if (first < 0 || first > kMaxN) return fail(err::kNRange, letterAt);
    if (last < 0 || last > kMaxN) return fail(err::kXRange, i);
    first = indexFromReal(mmryN[first]);
    last = indexFromReal(mmryN[last]);
  }
  const int32_t limit = bank == 'X' ? kMaxX : bank == 'N' ? kMaxN : kMaxM;
  const int32_t rangeError = bank == 'X' ? err::kXRange : bank == 'N' ? err::kNRange : err::kMRange;
  if (first < 0 || first > limit || last < 0 || last > limit) return fail(rangeError, i);

  int32_t j = label + 1;
  for (int64_t k = first; k <= last; ++k) {
    int64_t v;
    if (!nextInteger(*this, j, v)) return fail(err::kDataEnd, end);
    ++j;
    if (bank == 'M') mmryM[k] = static_cast<int32_t>(v);
    else if (bank == 'N') mmryN[k] = static_cast<double>(v);
    else storeX(static_cast<int>(k), static_cast<long double>(v));
  }
  p = i;
  return kGoOn;
}

}  // namespace qmx
