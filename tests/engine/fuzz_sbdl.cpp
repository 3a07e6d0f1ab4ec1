// libFuzzer target for the engine: random programs, start modes, budgets and descriptor
// cells; every call must return a documented code and leave the guard bytes around the
// lent arrays untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sbdl.h"

namespace {

// Splits each input into a fixed header and a program text, then drives the engine over them as a
// host would. The header chooses the first mode, the budget, the limb count and the descriptor
// cells; the rest is copied between guards. One set of arrays is reset for each input and carries
// state from call to call, while the return code picks the next mode. The code and the guards are
// checked before the code is acted on.
constexpr uint8_t kGuard = 0x5A;
constexpr int kGuardBytes = 32;

template <class T, int N>
struct Guarded {
  uint8_t before[kGuardBytes];
  T cells[N];
  uint8_t after[kGuardBytes];
  void reset() {
    std::memset(before, kGuard, sizeof before);
    std::memset(after, kGuard, sizeof after);
    std::memset(cells, 0, sizeof cells);
  }
  bool intact() const {
    for (int i = 0; i < kGuardBytes; ++i)
      if (before[i] != kGuard || after[i] != kGuard) return false;
    return true;
  }
};

struct Arrays {
  Guarded<int32_t, qmx::kTmpICount> tmpI;
  Guarded<int32_t, qmx::kPgCtlCount> pgCtl;
  Guarded<int32_t, qmx::kCallPtDCount> callPtD;
  Guarded<int32_t, qmx::kErStCount> erSt;
  Guarded<int32_t, qmx::kLblPtDCount> lblPtD;
  Guarded<int32_t, qmx::kMmryMCount> mmryM;
  Guarded<int32_t, qmx::kMmryFCount> mmryF;
  Guarded<int32_t, qmx::kMmryXDCount> mmryXD;
  Guarded<double, qmx::kMmryNCount> mmryN;
  Guarded<double, qmx::kGrfPtCount> grfPt;
  Guarded<double, qmx::kTmpDCount> tmpD;
  bool intact() const {
    return tmpI.intact() && pgCtl.intact() && callPtD.intact() && erSt.intact() &&
           lblPtD.intact() && mmryM.intact() && mmryF.intact() && mmryXD.intact() &&
           mmryN.intact() && grfPt.intact() && tmpD.intact();
  }
};

bool documented(int32_t code) {
  switch (code) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 15: case 16: case 17: case 18: case 19: case 70: case 90: case 91: case 95: case 99: case 501:
    case 900:
      return true;
    default:
      return false;
  }
}

Arrays* arrays = new Arrays;  // large: kept off the stack, reused between inputs

constexpr int kDescriptors[] = {41, 42, 43, 45, 46, 47, 51, 52, 53, 54, 55, 56, 57,
                                71, 72, 73, 75, 76, 81, 82, 83, 85, 86};
// Four single bytes and 23 descriptors of two bytes make 50. Another descriptor would move the
// start of the program text in saved inputs.
constexpr size_t kHeader = 4 + 2 * (sizeof kDescriptors / sizeof kDescriptors[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  Arrays& a = *arrays;
  // A zeroed PgCtl also means program generation 0, an unnumbered host, so the engine reads the
  // bytes afresh instead of using commands decoded for the last input.
  a.tmpI.reset(); a.pgCtl.reset(); a.callPtD.reset(); a.erSt.reset(); a.lblPtD.reset();
  a.mmryM.reset(); a.mmryF.reset(); a.mmryXD.reset(); a.mmryN.reset(); a.grfPt.reset();
  a.tmpD.reset();
  a.tmpI.cells[qmx::tmpi::kValueStackTop] = qmx::kValueStackEmpty;
  a.tmpI.cells[qmx::tmpi::kOpStackTop] = qmx::kOpStackEmpty;
  a.tmpI.cells[qmx::tmpi::kBudget] = 1 + data[1];
  // When data[2] is a multiple of 4 the limb count runs from 1 to 1531 in steps of 6; otherwise it
  // is 0 to 19, so zero occurs too.
  a.mmryM.cells[qmx::mdesc::kLimbs] = data[2] % 4 == 0 ? 1 + data[3] * 6 : data[3] % 20;
  for (size_t i = 0; i < sizeof kDescriptors / sizeof kDescriptors[0]; ++i) {
    // Two bytes, low one first, give -100 to 24099, so negative values occur: 0x10 0x27 is 10000
    // and becomes 9900.
    const int v = (data[4 + 2 * i] | data[5 + 2 * i] << 8) % 24200 - 100;
    a.mmryM.cells[kDescriptors[i]] = v;
  }
  for (int i = 100; i < 300; ++i) a.mmryM.cells[i] = static_cast<int32_t>(i * 7919 % 100000000);
  for (int i = 0; i < 20; ++i) a.mmryN.cells[i] = i * 0.75 - 3;

  const size_t length = size - kHeader;
  std::vector<uint8_t> bytes(kGuardBytes + length + qmx::kProgramMargin + kGuardBytes, 0);
  std::memset(bytes.data(), kGuard, kGuardBytes);
  std::memset(bytes.data() + kGuardBytes + length + qmx::kProgramMargin, kGuard, kGuardBytes);
  std::memcpy(bytes.data() + kGuardBytes, data + kHeader, length);
  uint8_t* text = bytes.data() + kGuardBytes;

  a.pgCtl.cells[qmx::pgctl::kRangeStart] = 0;
  // An input of just the header has length 0 and range end -1, an empty program.
  a.pgCtl.cells[qmx::pgctl::kRangeEnd] = static_cast<int32_t>(length) - 1;
  int32_t mode = data[0] % 16;
  // The cap ends programs that loop for ever and would yield again after each call.
  for (int calls = 0; calls < 64; ++calls) {
    a.pgCtl.cells[qmx::pgctl::kMode] = mode;
    const int32_t code = SbDl(0, a.tmpI.cells, a.pgCtl.cells, a.callPtD.cells, a.erSt.cells,
                              a.lblPtD.cells, a.mmryM.cells, a.mmryF.cells, a.mmryXD.cells,
                              a.mmryN.cells, a.grfPt.cells, a.tmpD.cells, text);
    if (!documented(code) || !a.intact()) std::abort();
    for (size_t i = 0; i < kGuardBytes; ++i)
      if (bytes[i] != kGuard || bytes[bytes.size() - 1 - i] != kGuard) std::abort();
    if (code == 90 || code == 91 || code == 99 || code == 900) break;
    // Skip what the host would run as a piece, then continue.
    mode = code == 70 ? 2 : code == 9 ? 1 : 0;
    // For "1J5" the position stays at 0, before the J; adding 2 resumes after the 5.
    if (code == 9) a.pgCtl.cells[qmx::pgctl::kPosition] += 2;
  }
  return 0;
}
