// The table of decoded commands: for a position the fetch starts from, where the command
// character is and, for the commands with fixed operands, what they read to. One table,
// owned by the library and allocated once, is kept across the calls of a run.
#pragma once

#include <cstdint>

#include "engine/sbdl.h"

namespace qmx {

enum DecodedKind : uint8_t {
  kFetched,   // only the place of the command character; the command runs through dispatch
  kLiteral,   // an integer literal of up to 19 digits: `image`, and the shadow when `flag`
  kMemory,    // a memory command with a modifier and a digit index: c, `modifier`, `value`
  kRecallM,   // M, N, X, m, n, x with a digit index and no modifier: the index in `value`
  kRecallN,
  kRecallX,
  kStoreM,
  kStoreN,
  kStoreX,
  kJump,      // G with a digit label: the label in `value`
  kCall,      // C with a digit label
  kLoop,      // L with a digit index: the family in `modifier`, the step in `flag`
  kOperator,  // + - * / =
  kReciprocal,  // "d"
  kSquareRoot,  // "r"
  kPass,      // "_": nothing to do
};

struct Decoded {
  uint64_t key;        // (epoch << 32) | the position before the fetch; 0 for an empty slot
  int32_t at;          // offset of the command character
  int32_t last;        // offset of the command's last character
  uint8_t c;           // the command character
  uint8_t kind;        // DecodedKind
  uint8_t modifier;
  uint8_t flag;
  int32_t value;
  uint8_t image[kExtendedBytes];
};

// An entry holds while the program bytes are unchanged, and it is made only when the range
// end lies beyond the command's last character (everything the command read, the character
// after it included, is then a program byte). The key's epoch makes emptying the table one
// increment. Across calls the table is kept only for a host that numbers its program
// bytes (PgCtl[154]) and only while that number, the bytes' address and the range stay the
// same and the start mode only continues (0 to 3).
struct DecodedTable {
  static constexpr int kSlots = 4096;
  uint32_t epoch;
  int32_t generation;
  long start, end;
  const uint8_t* program;
  Decoded slots[kSlots];
};

}  // namespace qmx
