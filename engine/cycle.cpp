// The command cycle: the checks before every command (tmp valid, budget, stop state,
// end of range), the fetch that skips blanks and line ends, and the dispatch table.
#include "engine/engine.h"
#include "engine/x87.h"

namespace qmx {

// The position and the step counter live in locals here (nothing a store can reach), and
// go back into the members around every handler that reads or moves them.
__attribute__((flatten)) int32_t Engine::run() {
  long at = p;
  long steps = count;
  const long last = end;
  const long first = start;
  const long most = budget;
  const bool stopped = stop;
  Decoded* const table = slots;
  const long mask = slotMask;
  uint64_t tableKey = epochKey;  // changes only inside a handler ("u;")
  // The stop state holds for the whole call: the first command returns 90.
  if (stopped) {
    if (!tmpValid()) {
      tmp = 0;
      p = at;
      count = steps;
      beginCommand(static_cast<uint8_t>(command));
      return fail(err::kNotNumber, at);
    }
    p = at;
    if (steps >= most) {
      tmpD[tmpd::kStepTotal] += steps;
      count = 0;
      return code::kYield;
    }
    count = steps + 1;
    return code::kStop;
  }
  long left = most - steps;  // commands this call may still run
  for (;;) {
    if (!tmpValid()) {
      tmp = 0;
      p = at;
      count = most - left;
      beginCommand(static_cast<uint8_t>(command));
      return fail(err::kNotNumber, at);
    }
  // A decoded command that leaves tmp alone comes back here: tmp is as the check left it.
  tmpUnchanged:
    if (left <= 0) {
      tmpD[tmpd::kStepTotal] += most - left;
      count = 0;
      p = at;
      return code::kYield;
    }
    --left;
    if (kDecodeCommands) {
      const Decoded& d = table[at & mask];
      if (d.key == (tableKey | static_cast<uint32_t>(at))) {
        const uint8_t c = d.c;
        command = c;
        switch (d.kind) {
          case kLiteral:
            keepPrevious();
            tmpI[tmpi::kLiteralNegative] = c == '-' ? 1 : 0;
            std::memcpy(&tmp, d.image, kExtendedBytes);
            if (d.flag) tmpI[tmpi::kShadow] = d.value;
            at = d.last;
            continue;
          case kRecallM:
            keepPrevious();
            tmpI[tmpi::kShadow] = mmryM[d.value];
            setTmpInteger(mmryM[d.value]);
            at = d.last;
            continue;
          case kRecallN:
            keepPrevious();
            setTmpFromDouble(mmryN[d.value]);
            at = d.last;
            continue;
          case kRecallX:
            keepPrevious();
            tmpFromX(d.value);
            at = d.last;
            continue;
          case kStoreM:
            mmryM[d.value] = tmpI[tmpi::kShadow];
            at = d.last;
            goto tmpUnchanged;
          case kStoreN:
            mmryN[d.value] = tmpAsDouble();
            at = d.last;
            goto tmpUnchanged;
          case kStoreX:
            tmpToX(d.value);
            at = d.last;
            goto tmpUnchanged;
          case kMemory:
            memoryAction(c, d.modifier, d.value);
            at = d.last;
            continue;
          case kJump: {
            // A missing label is reported by the handler, which reads the command again.
            const int32_t target = lblPtD[d.value];
            if (target <= 0 || target > last || target < first) break;
            at = target;
            goto tmpUnchanged;
          }
          case kCall: {
            int32_t& top = callPtD[callptd::kTop];
            const int32_t target = lblPtD[d.value];
            if (top >= callptd::kTopFull || target <= 0 || target > last || target < first) break;
            top += 4;
            callPtD[top / 4] = d.last;
            at = target;
            goto tmpUnchanged;
          }
          case kLoop: {
            // The pass that ends the loop takes the handler (the skip mark may fail).
            const uint8_t bank = d.modifier;
            const int32_t k = d.value;
            if (memoryDifference(bank, k) == 0) break;
            stepLoop(bank, d.flag, k);
            at = d.last + 1;  // the skip mark
            goto tmpUnchanged;
          }
          case kOperator: {
            p = d.at;
            const int32_t r = applyOperator(c);
            if (r != kGoOn) {
              count = most - left;
              return r;
            }
            at = d.last;
            continue;
          }
          case kReciprocal:  // tmp 0 is reported by the handler
            if (tmp == 0) break;
            tmp = 1 / tmp;
            at = d.last;
            continue;
          case kSquareRoot:  // as is a negative tmp
            if (tmp < 0) break;
            tmp = x87::sqrt(tmp);
            at = d.last;
            continue;
          case kPass:
            at = d.last;
            goto tmpUnchanged;
          case kFetched: {
            fetchFrom = at;
            p = d.at;
            count = most - left;
            const int32_t r = dispatch(c);
            if (r != kGoOn) return r;
            at = p;
            left = most - count;
            tableKey = epochKey;
            continue;
          }
          default:
            __builtin_unreachable();
        }
      }
    }
    const long from = at;
    uint8_t c;
    for (;;) {
      if (at >= last) {
        p = at;
        count = most - left - 1;
        return code::kTextEnd;
      }
      c = text[++at];
      if (c != ' ' && c != '\r' && c != '\n') break;
    }
    command = c;
    if (kDecodeCommands && at < last) {
      Decoded& d = table[from & mask];
      d.key = tableKey | static_cast<uint32_t>(from);
      d.at = static_cast<int32_t>(at);
      d.last = static_cast<int32_t>(at);
      d.c = c;
      d.kind = c == '_' ? kPass : kFetched;
      fetchFrom = from;
    }
    p = at;
    count = most - left;
    const int32_t r = dispatch(c);
    if (r != kGoOn) return r;
    at = p;
    left = most - count;
    tableKey = epochKey;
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
