// Error exit of the engine: fills the ErSt cells an error report needs and ends the call
// with code 900.
#include "engine/engine.h"

namespace qmx {

int32_t Engine::fail(int32_t code, int32_t where) {
  erSt[erst::kCode] = code;
  erSt[erst::kPosition] = where + 1;
  erSt[erst::kCommand] = cmd[0];
  erSt[erst::kCurrent] = where >= 0 ? at(where) : 0;
  for (int i = 1; i < 4; ++i) {
    erSt[erst::kCommand2 + i - 1] = cmd[i];
    tmpI[tmpi::kCommand2 + i - 1] = cmd[i];
  }
  return code::kError;
}

}  // namespace qmx
