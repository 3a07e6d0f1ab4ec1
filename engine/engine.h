// The engine's working state for one SbDl call: views of the lent arrays, the running
// range and position, the accumulator in registers, and the command handlers.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/decoded.h"
#include "engine/sbdl.h"

namespace qmx {

// A handler returns kGoOn to continue with the next command, else the code to return.
constexpr int32_t kGoOn = -1;

// The table of decoded commands (engine/decoded.h) and the shortcuts past the x87; a build
// without them runs every command from its characters and through the x87, for comparing
// the two.
#ifndef QMX_DECODE_COMMANDS
#define QMX_DECODE_COMMANDS 1
#endif
constexpr bool kDecodeCommands = QMX_DECODE_COMMANDS != 0;

inline bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

struct Engine {
  int32_t* tmpI;
  int32_t* pgCtl;
  int32_t* callPtD;
  int32_t* erSt;
  int32_t* lblPtD;
  int32_t* mmryM;
  uint8_t* fBytes;   // MmryF as packed extended cells
  uint8_t* xBytes;   // MmryXD as packed extended cells
  double* mmryN;
  double* grfPt;
  double* tmpD;
  uint8_t* text;

  // The range, the position and the counters are `long`, a type distinct from the
  // int32_t of the lent arrays: stores into those arrays then cannot alias them, and the
  // compiler keeps them in registers through the command cycle instead of reloading them
  // after every store. Their values always fit in 32 bits.
  long start = 0;  // running range start offset
  long end = -1;   // offset of the last character of the range
  long p = -1;     // offset of the last consumed character
  long double tmp = 0, prev = 0, addend = 0;
  long count = 0;   // TmpI[9] while running
  long budget = 1;  // TmpI[8], at least 1
  // TmpI[11], the character of the running command, kept here while running and stored
  // back on return: a store into the lent array at every command could slow the loads of
  // the engine's own state when the two lie 4 KiB apart.
  long command = 0;
  bool stop = false;   // PgCtl[190] was set at entry
  uint8_t cmd[4] = {0, 0, 0, 0};  // characters of the current command, for error cells

  // The table of decoded commands (engine/decoded.h), bound by SbDl: the slots, the mask
  // of their count, and the key of this table's current contents.
  Decoded* slots = nullptr;
  long slotMask = 0;
  uint32_t* epoch = nullptr;
  uint64_t epochKey = 0;
  long fetchFrom = -1;  // position before the fetch of the running command
  Decoded& decodedSlot(long from) { return slots[from & slotMask]; }
  uint64_t keyOf(long from) const { return epochKey | static_cast<uint32_t>(from); }
  // Every entry is dropped: the program bytes changed.
  void forgetDecoded() {
    if (++*epoch == 0) {
      for (long i = 0; i <= slotMask; ++i) slots[i].key = 0;
      *epoch = 1;
    }
    epochKey = static_cast<uint64_t>(*epoch) << 32;
  }
  // Called by a handler after reading its whole command without error (p is on its last
  // character): the entry of the running command, or nullptr when it cannot be kept.
  Decoded* decodedEntry() {
    if (!kDecodeCommands || p >= end) return nullptr;
    Decoded& d = decodedSlot(fetchFrom);
    return d.key == keyOf(fetchFrom) ? &d : nullptr;
  }

  // --- lent-array access ---
  uint8_t at(int32_t i) const { return i <= end ? text[i] : 0; }
  long double loadF(int cell) const { return loadExtended(fBytes, cell); }
  void storeF(int cell, long double v) { storeExtended(fBytes, cell, v); }
  long double loadX(int cell) const { return loadExtended(xBytes, cell); }
  void storeX(int cell, long double v) { storeExtended(xBytes, cell, v); }
  static long double loadExtended(const uint8_t* base, int cell) {
    long double v = 0;
    std::memcpy(&v, base + kExtendedBytes * cell, kExtendedBytes);
    return v;
  }
  static void storeExtended(uint8_t* base, int cell, long double v) {
    std::memcpy(base + kExtendedBytes * cell, &v, kExtendedBytes);
  }

  // Moves of whole values copy the ten bytes: x87 loads and stores of the 80-bit format
  // are slow, and a copy gives the same bits.
  void keepPrevious() { std::memcpy(&prev, &tmp, kExtendedBytes); }
  void tmpFromX(int cell) { std::memcpy(&tmp, xBytes + kExtendedBytes * cell, kExtendedBytes); }
  void tmpToX(int cell) { std::memcpy(xBytes + kExtendedBytes * cell, &tmp, kExtendedBytes); }
  // tmp := an integer of magnitude below 2^64, built directly in the 80-bit format.
  void setTmpInteger(uint64_t magnitude, bool negative) {
    uint16_t signExponent = negative ? 0x8000 : 0;
    if (magnitude != 0) {
      const int shift = __builtin_clzll(magnitude);
      magnitude <<= shift;
      signExponent = static_cast<uint16_t>(signExponent | (16383 + 63 - shift));
    }
    uint8_t* t = reinterpret_cast<uint8_t*>(&tmp);
    std::memcpy(t, &magnitude, 8);
    std::memcpy(t + 8, &signExponent, 2);
  }
  void setTmpInteger(int32_t v) {
    setTmpInteger(v < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v), v < 0);
  }

  // tmp := a 64-bit real; normal values are widened by moving bits (exact).
  void setTmpFromDouble(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    const uint32_t e = static_cast<uint32_t>(b >> 52) & 0x7FF;
    uint64_t significand = 0;
    uint16_t signExponent = static_cast<uint16_t>((b >> 48) & 0x8000);
    if ((b << 1) != 0) {
      if (e == 0 || e == 0x7FF) {  // subnormal, infinite, not a number
        tmp = d;
        return;
      }
      significand = (uint64_t(1) << 63) | (b << 11);
      signExponent = static_cast<uint16_t>(signExponent | (e - 1023 + 16383));
    }
    uint8_t* t = reinterpret_cast<uint8_t*>(&tmp);
    std::memcpy(t, &significand, 8);
    std::memcpy(t + 8, &signExponent, 2);
  }

  // True with tmp's exact value in d when tmp is zero or a normal number that a 64-bit real
  // holds exactly (its 11 low significand bits zero, its exponent in the real's normal
  // range): read from the 80-bit image without the x87.
  bool tmpIsExactDouble(double& d) const {
    uint64_t significand;
    uint16_t signExponent;
    std::memcpy(&significand, &tmp, 8);
    std::memcpy(&signExponent, reinterpret_cast<const uint8_t*>(&tmp) + 8, 2);
    const uint32_t exponent = signExponent & 0x7FFFu;
    uint64_t bits = static_cast<uint64_t>(signExponent & 0x8000u) << 48;
    if (exponent == 0 && significand == 0) {
      std::memcpy(&d, &bits, 8);
      return true;
    }
    if ((significand & 0x7FF) != 0 || (significand >> 63) == 0) return false;
    if (exponent < 16383 - 1022 || exponent > 16383 + 1023) return false;
    bits |= static_cast<uint64_t>(exponent - 16383 + 1023) << 52;
    bits |= (significand >> 11) & ((uint64_t(1) << 52) - 1);
    std::memcpy(&d, &bits, 8);
    return true;
  }
  // tmp rounded to a 64-bit real.
  double tmpAsDouble() const {
    double d;
    return kDecodeCommands && tmpIsExactDouble(d) ? d : static_cast<double>(tmp);
  }

  // tmp can take the next command: finite (a denormal or -0 becomes exactly 0 here).
  // The exponent field decides: 0 is zero or denormal, 0x7FFF infinite or not a number.
  bool tmpValid() {
    uint16_t signExponent;
    std::memcpy(&signExponent, reinterpret_cast<const uint8_t*>(&tmp) + 8, 2);
    if (__builtin_expect(static_cast<uint16_t>((signExponent & 0x7FFF) - 1) < 0x7FFE, 1)) return true;
    if ((signExponent & 0x7FFF) != 0) return false;
    uint64_t significand;
    std::memcpy(&significand, &tmp, 8);
    if (signExponent != 0 || significand != 0) tmp = 0;  // -0 and denormals: exactly 0
    return true;
  }

  // --- entry and return (entry.cpp) ---
  int32_t enter(int32_t mode);
  int32_t finish(int32_t code);
  void fullStart();
  int32_t validateCells();
  void refreshTmpD();

  // --- label table (labels.cpp) ---
  int32_t buildLabels();

  // --- command cycle (cycle.cpp) ---
  int32_t run();
  int32_t dispatch(uint8_t c);

  // --- errors (errors.cpp) ---
  // Fills ErSt for `code` found at the character at offset `where`; returns 900.
  int32_t fail(int32_t code, int32_t where);
  void beginCommand(uint8_t c) { cmd[0] = c; cmd[1] = cmd[2] = cmd[3] = 0; }

  // --- literals and operators (literals.cpp, operators.cpp) ---
  inline int64_t readDigits();  // decimal digits after p, saturating at 2^31 - 1
  void refreshShadow();
  int32_t decimalLiteral(bool negative);
  int32_t fraction();
  int32_t exponentOrEnd();
  int32_t hexadecimal();
  int32_t binary();
  int32_t completeMulDiv(int32_t where);
  void completeAddSub();
  int32_t operatorCommand(uint8_t c);  // also decodes the command
  int32_t applyOperator(uint8_t c);
  int32_t openBracket();
  int32_t closeBracket();

  // --- functions (functions.cpp, hyperbolic.cpp) ---
  // The last argument beyond pi/4 of "s" or "c" in this call, and what is known of it.
  struct TrigPair {
    long double argument = 0;
    long double sine = 0, cosine = 0;
    bool both = false;         // sine and cosine of `argument` are known
    bool partnerUsed = false;  // the one not asked for first was used
    bool pairing = false;      // the program takes both of a value: compute them together
    uint8_t single = 0;        // "s" or "c": the one computed alone for `argument`
  };
  TrigPair trig;
  long double trigonometric(uint8_t c, long double x);
  int32_t functionCommand(uint8_t c);
  int32_t arcFunction();
  int32_t logarithm();
  int32_t factorial();
  int32_t powerOfTenCommand();
  int32_t powerOfTwo();
  int32_t power();
  int32_t roundDigits(bool halvesAway);
  int32_t fractionPart();
  int32_t split();
  int32_t hyperbolic();
  int32_t decimalExponent();  // also stored in TmpI[4]

  // --- memories (memories.cpp) ---
  inline int32_t readIndex(int32_t& k, int q);
  int32_t readIndirectIndex(int32_t& k, int q);
  long double recallValue(uint8_t bank, int32_t k) const;
  int32_t memoryCommand(uint8_t c);
  void memoryAction(uint8_t c, uint8_t modifier, int32_t k);

  // --- control flow (control.cpp, skips.cpp) ---
  int32_t readLabel(int32_t& n, int32_t rangeError);
  int32_t jump(bool call);
  int32_t returnFromCall();
  int32_t colon();
  int32_t comment();
  int32_t compare(bool withMemory);
  int32_t loop();
  void stepLoop(uint8_t bank, uint8_t step, int32_t k);  // the step of a loop that goes on
  int32_t skipMark(int32_t badMarkError);
  inline int memoryDifference(uint8_t bank, int32_t k) const;
  inline int compareTmpWithInteger(int32_t m) const;

  // --- engine-only commands (overwrite.cpp, data_read.cpp, multiprec.cpp) ---
  int32_t overwrite();
  int32_t dataRead();
  int32_t multiPrecision();

  // --- graph settings and host requests (graph.cpp) ---
  int32_t graphCommand();
  int32_t request(uint8_t c);
};

// The sign (-1, 0, 1) of x rounded to a 64-bit real, without the conversion unless x is
// within the smallest subnormals.
inline int roundedSign(long double x) {
  if (x > 0x1p-1074L) return 1;
  if (x < -0x1p-1074L) return -1;
  const double d = static_cast<double>(x);
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

inline int64_t Engine::readDigits() {
  int64_t v = 0;
  while (isDigit(at(p + 1))) {
    ++p;
    if (v < 2147483647) v = v * 10 + (text[p] - '0');
  }
  return v > 2147483647 ? 2147483647 : v;
}

// Reads an index whose first character is command character number q (1-based): digits,
// or X/N/M + digits naming the memory holding it. Not yet checked against its family.
inline int32_t Engine::readIndex(int32_t& k, int q) {
  if (isDigit(at(p + 1))) {
    k = static_cast<int32_t>(readDigits());
    return kGoOn;
  }
  return readIndirectIndex(k, q);
}

// Shared arithmetic (arith.cpp).
bool powerOfTen(int64_t n, long double& out);  // false when |n| > 4932
long double truncate(long double x);
int32_t indexFromReal(long double v);          // nearest integer, saturated to int32
inline long double toDouble(long double x) { return static_cast<long double>(static_cast<double>(x)); }

// The sign of tmp - m for a nonzero int32 m, compared on the 80-bit images with integer
// instructions (loading tmp into the x87 is slow). Exact: both are compared as sign,
// exponent and significand. Only zero and normal tmp are decided here; anything else
// (an unnormal image from the host, not-a-number) returns kNotDecided for the x87 path.
constexpr int kNotDecided = 2;
inline int Engine::compareTmpWithInteger(int32_t m) const {
  uint64_t significand;
  uint16_t signExponent;
  std::memcpy(&significand, &tmp, 8);
  std::memcpy(&signExponent, reinterpret_cast<const uint8_t*>(&tmp) + 8, 2);
  const uint32_t exponent = signExponent & 0x7FFFu;
  if (exponent == 0) {
    if (significand != 0) return kNotDecided;
    return m > 0 ? -1 : 1;  // tmp is +0 or -0
  }
  if (exponent == 0x7FFF || (significand >> 63) == 0) return kNotDecided;
  const bool tmpNegative = (signExponent & 0x8000u) != 0;
  const bool mNegative = m < 0;
  if (tmpNegative != mNegative) return tmpNegative ? -1 : 1;
  uint64_t mSignificand = mNegative ? 0 - static_cast<uint64_t>(static_cast<int64_t>(m))
                                    : static_cast<uint64_t>(m);
  const int shift = __builtin_clzll(mSignificand);
  mSignificand <<= shift;
  const uint32_t mExponent = static_cast<uint32_t>(16383 + 63 - shift);
  int magnitude;  // sign of |tmp| - |m|
  if (exponent != mExponent) magnitude = exponent > mExponent ? 1 : -1;
  else magnitude = significand > mSignificand ? 1 : significand < mSignificand ? -1 : 0;
  return tmpNegative ? -magnitude : magnitude;
}

// Sign of tmp - memory rounded to a 64-bit real; for N tmp is first rounded itself.
inline int Engine::memoryDifference(uint8_t bank, int32_t k) const {
  if (bank == 'M') {
    // Against a nonzero integer the difference is never below 2^-63 in magnitude.
    const int32_t m = mmryM[k];
    if (m == 0) return roundedSign(tmp);
    const int fast = compareTmpWithInteger(m);
    if (fast != kNotDecided) return fast;
    const long double v = m;
    return tmp > v ? 1 : tmp < v ? -1 : 0;
  }
  if (bank == 'X') return roundedSign(tmp - loadX(k));
  // Two distinct 64-bit reals differ by at least 2^-1074, so the rounded difference has the
  // sign of their comparison (not-a-number compares as 0 either way).
  double t;
  if (kDecodeCommands && tmpIsExactDouble(t)) {
    const double n = mmryN[k];
    return t > n ? 1 : t < n ? -1 : 0;
  }
  return roundedSign(toDouble(tmp) - mmryN[k]);
}

}  // namespace qmx
