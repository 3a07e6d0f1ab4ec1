// The command cycle: the checks before every command (tmp valid, budget, stop state,
// end of range), the fetch that skips blanks and line ends, and the dispatch table.
#include "engine/engine.h"

namespace qmx {

__attribute__((flatten)) int32_t Engine::run() {
  for (;;) {
    // The exponent field decides: 0 is zero or denormal, 0x7FFF infinite or not a number.
    uint16_t signExponent;
    std::memcpy(&signExponent, reinterpret_cast<const uint8_t*>(&tmp) + 8, 2);
    if (__builtin_expect(static_cast<uint16_t>((signExponent & 0x7FFF) - 1) >= 0x7FFE, 0)) {
      if ((signExponent & 0x7FFF) == 0) {
        uint64_t significand;
        std::memcpy(&significand, &tmp, 8);
        if (signExponent != 0 || significand != 0) tmp = 0;  // -0 and denormals: exactly 0
      } else {
        tmp = 0;
        beginCommand(static_cast<uint8_t>(command));
        return fail(err::kNotNumber, p);
      }
    }
    if (count >= budget) {
      tmpD[tmpd::kStepTotal] += count;
      count = 0;
      return code::kYield;
    }
    ++count;
    if (stop) return code::kStop;
    if (kDecodeCommands) {
      Decoded& d = decodedSlot(p);
      if (d.from == p && d.last < end) {
        const uint8_t c = d.c;
        command = c;
        if (d.kind == kLiteral) {
          keepPrevious();
          tmpI[tmpi::kLiteralNegative] = c == '-' ? 1 : 0;
          std::memcpy(&tmp, d.image, kExtendedBytes);
          if (d.shadowSet) tmpI[tmpi::kShadow] = d.value;
          p = d.last;
          continue;
        }
        if (d.kind == kMemory) {
          memoryAction(c, d.modifier, d.value);
          p = d.last;
          continue;
        }
        fetchFrom = p;
        p = d.at;
        const int32_t r = dispatch(c);
        if (r != kGoOn) return r;
        continue;
      }
    }
    const long from = p;
    uint8_t c;
    for (;;) {
      if (p >= end) {
        --count;
        return code::kTextEnd;
      }
      c = text[++p];
      if (c != ' ' && c != '\r' && c != '\n') break;
    }
    command = c;
    if (kDecodeCommands) {
      Decoded& d = decodedSlot(from);
      d.from = static_cast<int32_t>(from);
      d.at = static_cast<int32_t>(p);
      d.last = static_cast<int32_t>(p);
      d.c = c;
      d.kind = kFetched;
      fetchFrom = from;
    }
    const int32_t r = dispatch(c);
    if (r != kGoOn) return r;
  }
}

int32_t Engine::dispatch(uint8_t c) {
  switch (c) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      return decimalLiteral(false);
    case '-':
      if (isDigit(at(p + 1))) return decimalLiteral(true);
      return operatorCommand(c);
    case '+': case '*': case '/': case '=':
      return operatorCommand(c);
    case '.':
      return fraction();
    case 'E':
      return exponentOrEnd();
    case 'h':
      return hexadecimal();
    case 'b':
      return binary();
    case '(': case '[':
      return openBracket();
    case ')': case ']':
      return closeBracket();
    case 'X': case 'N': case 'M': case 'x': case 'n': case 'm':
      return memoryCommand(c);
    case 'G':
      return jump(false);
    case 'C':
      return jump(true);
    case 'R':
      beginCommand('R');
      return returnFromCall();
    case ':':
      return colon();
    case '_':
      return kGoOn;
    case ';':
      return comment();
    case 'Z':
      return compare(false);
    case 'z':
      return compare(true);
    case 'L':
      return loop();
    case 'u':
      return overwrite();
    case 'U':
      return dataRead();
    case 'V':
      return multiPrecision();
    case 'g':
      return graphCommand();
    case 'p': case 'e': case '|': case '~': case 'D': case 'd': case 'r': case 'I':
    case 'F': case 's': case 'c': case 't': case 'a': case 'l': case '!': case 'A':
    case 'B': case '^': case 'Q': case 'q': case '>':
      return functionCommand(c);
    case '`': case '\'': case '"': case ',': case '$': case 'J': case 'j': case 'T':
    case '#': case '%': case '&': case 'P': case '@':
      return request(c);
    default:
      --count;
      beginCommand(c);
      return fail(err::kUnknown, p);
  }
}

}  // namespace qmx
