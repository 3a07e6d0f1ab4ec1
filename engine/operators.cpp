// Operators with precedence ("*" "/" before "+" "-") and the two bracket stacks: the
// pending operators in TmpI[51..100], tmp and the "+"/"-" operand in MmryF.
#include "engine/engine.h"

namespace qmx {

int32_t Engine::completeMulDiv(int32_t where) {
  // The low byte holds a waiting "*" or "/", the next byte a waiting "+" or "-"; zero means none,
  // and tmp stays unchanged.
  const int32_t op = tmpI[tmpi::kPendingOps] & 0xFF;
  if (op == '*') {
    tmp = prev * tmp;
  } else if (op == '/') {
    if (tmp == 0) {
      beginCommand(static_cast<uint8_t>(command));
      return fail(err::kDivideByZero, where);
    }
    tmp = prev / tmp;
  }
  return kGoOn;
}

void Engine::completeAddSub() {
  const int32_t op = (tmpI[tmpi::kPendingOps] >> 8) & 0xFF;
  if (op == '+') tmp = addend + tmp;
  else if (op == '-') tmp = addend - tmp;
}

int32_t Engine::operatorCommand(uint8_t c) {
  if (Decoded* d = decodedEntry()) d->kind = kOperator;
  return applyOperator(c);
}

// For 2+3*4=, "+" puts 2 in addend, "*" leaves that sum waiting, and "=" forms 12, then 14.
int32_t Engine::applyOperator(uint8_t c) {
  int32_t& ops = tmpI[tmpi::kPendingOps];
  if (completeMulDiv(p) != kGoOn) return code::kError;
  if (c == '*' || c == '/') {
    ops = (ops & 0xFF00) | c;
    return kGoOn;
  }
  completeAddSub();
  if (c == '=') {
    ops = 0;
    refreshShadow();
  } else {
    ops = c << 8;
    std::memcpy(&addend, &tmp, kExtendedBytes);
  }
  return kGoOn;
}

int32_t Engine::openBracket() {
  int32_t& vs = tmpI[tmpi::kValueStackTop];
  int32_t& os = tmpI[tmpi::kOpStackTop];
  if (vs >= kValueStackFull || os >= kOpStackFull) {
    beginCommand(text[p]);
    return fail(err::kBracketDepth, p);
  }
  // The tops are byte offsets: 4 per operator entry, 20 per pair of ten-byte values. A new vs of
  // 40 fills slots 2 and 3.
  os += 4;
  tmpI[os / 4] = tmpI[tmpi::kPendingOps];
  vs += 20;
  storeF(vs / 10 - 2, tmp);
  storeF(vs / 10 - 1, addend);
  tmpI[tmpi::kPendingOps] = 0;
  return kGoOn;
}

int32_t Engine::closeBracket() {
  int32_t& vs = tmpI[tmpi::kValueStackTop];
  int32_t& os = tmpI[tmpi::kOpStackTop];
  if (vs <= kValueStackEmpty || os <= kOpStackEmpty) {
    beginCommand(text[p]);
    return fail(err::kBracketUnopened, p);
  }
  if (completeMulDiv(p) != kGoOn) return code::kError;
  completeAddSub();
  // The inner operators had to be completed first, as this overwrites them.
  tmpI[tmpi::kPendingOps] = tmpI[os / 4];
  os -= 4;
  // The value saved at the bracket becomes the left operand: in 2*(3+4), prev is 2 and tmp stays
  // 7, so the next operator gives 14.
  prev = loadF(vs / 10 - 2);
  addend = loadF(vs / 10 - 1);
  vs -= 20;
  return kGoOn;
}

}  // namespace qmx
