// SbDl: binds the lent arrays, applies the start mode, runs the command cycle and
// stores the state back (tmp, position, the 64-bit copies of tmp) before returning.
#include <atomic>
#include <cfloat>

#include "engine/engine.h"
#include "engine/x87.h"

namespace qmx {

namespace {
constexpr uint16_t kNearest64 = 0x37F;
constexpr int32_t kTens[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                               1000000000};
// e: significand 0xADF85458A2BB4A9B, exponent field 0x4000.
constexpr uint8_t kEBytes[10] = {0x9B, 0x4A, 0xBB, 0xA2, 0x58, 0x54, 0xF8, 0xAD, 0x00, 0x40};
// The library's one table of decoded commands (zero-initialised, never freed), and the
// flag that gives it to one call at a time; a call that finds it taken decodes into a
// small table of its own.
DecodedTable sharedTable;
std::atomic<bool> sharedTableTaken{false};
constexpr int kOwnSlots = 128;

// Binds the shared table to the call, or empties it first unless the host's numbering says
// the program bytes are those it was filled from.
void bindSharedTable(Engine& e, int32_t mode, const int32_t* pgCtl, const uint8_t* bytes) {
  DecodedTable& t = sharedTable;
  e.slots = t.slots;
  e.slotMask = DecodedTable::kSlots - 1;
  e.epoch = &t.epoch;
  const int32_t generation = pgCtl[pgctl::kProgramGeneration];
  const long start = pgCtl[pgctl::kRangeStart];
  const long end = pgCtl[pgctl::kRangeEnd];
  const bool keep = t.epoch != 0 && generation != 0 && mode <= mode::kReturn &&
                    generation == t.generation && bytes == t.program && start == t.start &&
                    end == t.end;
  if (keep) {
    e.epochKey = static_cast<uint64_t>(t.epoch) << 32;
    return;
  }
  e.forgetDecoded();
  t.generation = generation;
  t.program = bytes;
  t.start = start;
  t.end = end;
}
}  // namespace

void Engine::fullStart() {
  for (int i = 0; i <= 16; ++i) pgCtl[i] = i;
  pgCtl[17] = -1;
  pgCtl[18] = 180;
  pgCtl[19] = 11356;
  for (int i = 0; i < 8; ++i) pgCtl[20 + i] = int32_t(1) << (4 * i);
  pgCtl[30] = 0x37F;
  pgCtl[31] = 0x77F;
  pgCtl[32] = 0xB7F;
  pgCtl[33] = 0xF7F;
  pgCtl[34] = 0x27F;
  pgCtl[35] = 17407;
  pgCtl[36] = 15361;
  pgCtl[37] = 2147483647;
  pgCtl[38] = -2147483647 - 1;
  for (int i = 0; i < 10; ++i) pgCtl[50 + i] = kTens[i];
  pgCtl[70] = kMaxLabel;
  pgCtl[71] = kMaxX;
  pgCtl[72] = kMaxN;
  pgCtl[73] = kMaxM;
  pgCtl[74] = kWorkSpaceEnd;
  tmp = tmpD[tmpd::kTmp];
  std::memcpy(fBytes + kExtendedBytes * fcell::kE, kEBytes, sizeof kEBytes);
  erSt[erst::kCode] = -1;
}

// Every lent cell used as an index or offset is checked once here, so the command
// handlers can trust them.
int32_t Engine::validateCells() {
  int32_t which = 0;
  const int32_t vs = tmpI[tmpi::kValueStackTop];
  const int32_t os = tmpI[tmpi::kOpStackTop];
  const int32_t cs = callPtD[callptd::kTop];
  if (start < 0) which = badcell::kRangeStart;
  else if (end < start - 1) which = badcell::kRangeEnd;
  else if (p < start - 1) which = badcell::kPosition;
  else if (vs < kValueStackEmpty || vs > kValueStackFull || (vs - kValueStackEmpty) % 20 != 0)
    which = badcell::kValueStack;
  else if (os < kOpStackEmpty || os > kOpStackFull || os % 4 != 0) which = badcell::kOpStack;
  else if (cs < 0 || cs > callptd::kTopFull || cs % 4 != 0) which = badcell::kCallStack;
  if (which == 0) return kGoOn;
  erSt[erst::kCode] = err::kBadCell;
  erSt[erst::kPosition] = 0;
  erSt[erst::kReference] = which;
  erSt[erst::kCommand] = 0;
  erSt[erst::kCurrent] = 0;
  if (p < start - 1) p = start - 1;
  return code::kError;
}

int32_t Engine::enter(int32_t mode) {
  start = pgCtl[pgctl::kRangeStart];
  end = pgCtl[pgctl::kRangeEnd];
  p = pgCtl[pgctl::kPosition];
  const bool emptyStacks = mode >= 4 && mode != mode::kHoldEnd;  // 4..8, 10 and up
  const bool atTextStart = (mode >= 4 && mode <= mode::kGraphStart) || mode == mode::kRunStart ||
                           mode >= 12;
  if (mode >= mode::kRunStart) fullStart();
  if (emptyStacks) {
    tmpI[tmpi::kValueStackTop] = kValueStackEmpty;
    tmpI[tmpi::kOpStackTop] = kOpStackEmpty;
  }
  if ((mode >= 4 && mode <= 6) || mode >= mode::kRunStart) callPtD[callptd::kTop] = 0;
  if (mode == mode::kAfterPiece || mode == mode::kGraphStart || mode == mode::kGraphEnd ||
      mode >= mode::kRunStart) {
    tmpI[tmpi::kPendingOps] = 0;
    if (mode != mode::kGraphStart && mode != mode::kGraphEnd) tmpI[tmpi::kLiteralNegative] = 0;
  }
  if (atTextStart) p = start - 1;
  int32_t r = validateCells();
  if (r != kGoOn) return r;
  if (mode == mode::kNewTmp) {
    prev = tmp;
    tmp = tmpD[tmpd::kTmp];
  }
  if (mode >= mode::kGraphStart) {
    r = buildLabels();
    if (r != kGoOn) return r;
  }
  if (mode == mode::kReturn) {
    r = returnFromCall();
    if (r != kGoOn) return r;
  }
  return run();
}

// Refreshes the 64-bit copies of tmp and previous tmp for the host.
void Engine::refreshTmpD() {
  constexpr long double kTop = 0x1p1024L;
  constexpr long double kBottom = 0x1p-1022L;
  const long double a = tmp < 0 ? -tmp : tmp;
  if (tmp == 0) {
    tmpD[tmpd::kTmp] = 0.0;
  } else if (a < kBottom) {
    tmpD[tmpd::kTmp] = 0.0;
    erSt[erst::kRangeNote] = kNoteUnderflow;
  } else {
    const double d = static_cast<double>(tmp);
    // Beyond the 64-bit range, rounding to infinity, or not a number: overflow note.
    if (a < kTop && d - d == 0) tmpD[tmpd::kTmp] = d;
    else erSt[erst::kRangeNote] = kNoteOverflow;
  }
  const long double b = prev < 0 ? -prev : prev;
  if (prev == 0 || b < kBottom) {
    tmpD[tmpd::kPrevious] = 0.0;
  } else {
    const double d = static_cast<double>(prev);
    if (b < kTop && d - d == 0) tmpD[tmpd::kPrevious] = d;
  }
}

int32_t Engine::finish(int32_t result) {
  const bool refresh = !(result == code::kPlot2D || result == code::kPlot3D ||
                         (result == code::kError && erSt[erst::kCode] == err::kNotNumber));
  if (refresh) refreshTmpD();
  storeF(fcell::kTmp, tmp);
  storeF(fcell::kPrevious, prev);
  storeF(fcell::kAddend, addend);
  std::memset(fBytes + kExtendedBytes * fcell::kWorkFirst, 0, 5 * kExtendedBytes);
  pgCtl[pgctl::kPosition] = p;
  tmpI[tmpi::kSinceYield] = count;
  tmpI[tmpi::kCommand] = static_cast<int32_t>(command);
  return result;
}

}  // namespace qmx

extern "C" __attribute__((visibility("default"))) int32_t SbDl(
    int32_t, int32_t* tmpI, int32_t* pgCtl, int32_t* callPtD, int32_t* erSt, int32_t* lblPtD,
    int32_t* mmryM, int32_t* mmryF, int32_t* mmryXD, double* mmryN, double* grfPt, double* tmpD,
    uint8_t* pgByte) {
  using namespace qmx;
  const uint16_t savedCw = x87::controlWord();
  x87::setControlWord(kNearest64);
  Engine e{tmpI, pgCtl, callPtD, erSt, lblPtD, mmryM, reinterpret_cast<uint8_t*>(mmryF),
           reinterpret_cast<uint8_t*>(mmryXD), mmryN, grfPt, tmpD, pgByte};
  const int32_t mode = pgCtl[pgctl::kMode];
  const bool shared = !sharedTableTaken.exchange(true, std::memory_order_acquire);
  Decoded own[kOwnSlots];  // left uninitialised unless the shared table is taken
  uint32_t ownEpoch = 0;
  if (shared) {
    bindSharedTable(e, mode, pgCtl, pgByte);
  } else {
    for (Decoded& d : own) d.key = 0;
    e.slots = own;
    e.slotMask = kOwnSlots - 1;
    e.epoch = &ownEpoch;
    e.forgetDecoded();
  }
  pgCtl[pgctl::kMode] = 0;
  pgCtl[pgctl::kPrivate1] = mode;
  pgCtl[pgctl::kPrivate4] = pgCtl[pgctl::kPosition];
  e.tmp = e.loadF(fcell::kTmp);
  e.prev = e.loadF(fcell::kPrevious);
  e.addend = e.loadF(fcell::kAddend);
  e.count = tmpI[tmpi::kSinceYield] < 0 ? 0 : tmpI[tmpi::kSinceYield];
  e.budget = tmpI[tmpi::kBudget] < 1 ? 1 : tmpI[tmpi::kBudget];
  e.stop = pgCtl[pgctl::kStop] != 0;
  e.command = tmpI[tmpi::kCommand];
  int32_t result;
  if (mode <= 0) {
    e.start = pgCtl[pgctl::kRangeStart];
    e.end = pgCtl[pgctl::kRangeEnd];
    e.p = pgCtl[pgctl::kPosition];
    result = e.validateCells();
    if (result == kGoOn) result = e.run();
  } else {
    result = e.enter(mode);
  }
  result = e.finish(result);
  pgCtl[pgctl::kPrivate5] = result;
  if (shared) sharedTableTaken.store(false, std::memory_order_release);
  x87::setControlWord(savedCw);
  return result;
}
