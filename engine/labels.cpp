// Label table: scans the running range for ":L" definitions and records the offset of
// each label's last digit; a later definition of a number wins.
#include "engine/engine.h"

namespace qmx {

int32_t Engine::buildLabels() {
  std::memset(lblPtD, 0, sizeof(int32_t) * (kMaxLabel + 1));
  for (int32_t i = start; i <= end; ++i) {
    const uint8_t c = text[i];
    if (c == ';') {
      while (i <= end && text[i] != '\r') ++i;
    } else if (c == ':') {
      const uint8_t next = at(i + 1);
      if (next == ':') break;
      if (next != 'L') continue;
      if (!isDigit(at(i + 2))) {
        beginCommand(':');
        cmd[1] = 'L';
        return fail(err::kLabelRange, i + 2);
      }
      int64_t n = 0;
      i += 2;
      for (;;) {
        if (n <= kMaxLabel) n = n * 10 + (text[i] - '0');
        if (!isDigit(at(i + 1))) break;
        ++i;
      }
      if (n > kMaxLabel) {
        beginCommand(':');
        cmd[1] = 'L';
        return fail(err::kLabelRange, i);
      }
      lblPtD[n] = i;
    }
  }
  return kGoOn;
}

}  // namespace qmx
