// Test harness for the engine: the lent arrays at exactly the host's sizes with guard
// bytes around each, a program loader and helpers that call SbDl through its C entry.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sbdl.h"

namespace qmx::test {

constexpr uint8_t kGuard = 0xA5;
constexpr int kGuardBytes = 64;

template <class T, int N>
struct Guarded {
  uint8_t before[kGuardBytes];
  T cells[N];
  uint8_t after[kGuardBytes];
  Guarded() {
    std::memset(before, kGuard, sizeof before);
    std::memset(after, kGuard, sizeof after);
    std::memset(cells, 0, sizeof cells);
  }
  bool intact() const {
    for (int i = 0; i < kGuardBytes; ++i)
      if (before[i] != kGuard || after[i] != kGuard) return false;
    return true;
  }
  T& operator[](int i) { return cells[i]; }
};

// The x87 extended value of an MmryF / MmryXD cell.
inline long double extendedCell(const int32_t* cells, int k) {
  long double v = 0;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(cells) + 10 * k, 10);
  return v;
}
inline void setExtendedCell(int32_t* cells, int k, long double v) {
  std::memcpy(reinterpret_cast<uint8_t*>(cells) + 10 * k, &v, 10);
}
inline uint64_t bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return u;
}

struct EngineArrays {
  Guarded<int32_t, kTmpICount> tmpI;
  Guarded<int32_t, kPgCtlCount> pgCtl;
  Guarded<int32_t, kCallPtDCount> callPtD;
  Guarded<int32_t, kErStCount> erSt;
  Guarded<int32_t, kLblPtDCount> lblPtD;
  Guarded<int32_t, kMmryMCount> mmryM;
  Guarded<int32_t, kMmryFCount> mmryF;
  Guarded<int32_t, kMmryXDCount> mmryXD;
  Guarded<double, kMmryNCount> mmryN;
  Guarded<double, kGrfPtCount> grfPt;
  Guarded<double, kTmpDCount> tmpD;
  std::vector<uint8_t> bytes;  // guard, program, margin, guard
  int length = 0;

  EngineArrays() {
    tmpI[tmpi::kValueStackTop] = kValueStackEmpty;
    tmpI[tmpi::kOpStackTop] = kOpStackEmpty;
    tmpI[tmpi::kBudget] = 500;
  }

  // Loads the text as the host does: one byte per character, zero margin after it.
  void load(const std::string& text) {
    length = static_cast<int>(text.size());
    bytes.assign(kGuardBytes + length + kProgramMargin + kGuardBytes, 0);
    std::memset(bytes.data(), kGuard, kGuardBytes);
    std::memset(bytes.data() + kGuardBytes + length + kProgramMargin, kGuard, kGuardBytes);
    std::memcpy(bytes.data() + kGuardBytes, text.data(), text.size());
    pgCtl[pgctl::kRangeStart] = 0;
    pgCtl[pgctl::kRangeEnd] = length - 1;
  }
  uint8_t* program() { return bytes.data() + kGuardBytes; }
  std::string programText() const {
    return std::string(reinterpret_cast<const char*>(bytes.data()) + kGuardBytes, length);
  }

  int32_t call(int32_t mode) {
    pgCtl[pgctl::kMode] = mode;
    return SbDl(0, tmpI.cells, pgCtl.cells, callPtD.cells, erSt.cells, lblPtD.cells,
                mmryM.cells, mmryF.cells, mmryXD.cells, mmryN.cells, grfPt.cells, tmpD.cells,
                program());
  }

  // Starts a run (mode 10) and calls again after every yield and every "u;" rewrite;
  // returns the first other code.
  int32_t run(const std::string& text, int32_t mode = mode::kRunStart) {
    load(text);
    pgCtl[pgctl::kPosition] = 0;
    return resume(mode);
  }
  int32_t resume(int32_t mode = mode::kContinue) {
    int32_t code = call(mode);
    for (int guard = 0; (code == code::kYield || code == code::kRewritten) && guard < 1000000; ++guard)
      code = call(0);
    return code;
  }

  long double tmp() const { return extendedCell(mmryF.cells, fcell::kTmp); }
  long double prev() const { return extendedCell(mmryF.cells, fcell::kPrevious); }
  long double x(int k) const { return extendedCell(mmryXD.cells, k); }
  void setX(int k, long double v) { setExtendedCell(mmryXD.cells, k, v); }
  int32_t shadow() const { return tmpI.cells[tmpi::kShadow]; }
  int32_t error() const { return erSt.cells[erst::kCode]; }

  bool guardsIntact() const {
    bool ok = tmpI.intact() && pgCtl.intact() && callPtD.intact() && erSt.intact() &&
              lblPtD.intact() && mmryM.intact() && mmryF.intact() && mmryXD.intact() &&
              mmryN.intact() && grfPt.intact() && tmpD.intact();
    for (int i = 0; i < kGuardBytes; ++i) {
      ok = ok && bytes[i] == kGuard;
      ok = ok && bytes[bytes.size() - 1 - i] == kGuard;
    }
    return ok;
  }
};

// Units in the last place between two doubles.
inline int64_t ulpDistance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return INT64_MAX;
  auto ordered = [](double d) {
    int64_t i;
    std::memcpy(&i, &d, 8);
    return i < 0 ? INT64_MIN - i : i;
  };
  const int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

}  // namespace qmx::test
