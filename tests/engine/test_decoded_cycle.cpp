// The command cycle with its table of decoded commands against the same engine built to
// run every command from its characters: generated programs (loops, calls, skips,
// memories, literals, "u;" rewrites inside loops, cut ranges, small budgets) must leave
// every lent cell, every return code, step count and position the same after every call.
#include <dlfcn.h>

#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace qmx::test {
namespace {

using Entry = int32_t (*)(int32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                          int32_t*, int32_t*, double*, double*, double*, uint8_t*);

Entry plainEntry() {
  static Entry entry = [] {
    void* handle = dlopen(QMX_PLAIN_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<Entry>(dlsym(handle, "SbDl")) : nullptr;
  }();
  return entry;
}

int32_t callThrough(Entry entry, EngineArrays& e, int32_t mode) {
  e.pgCtl[pgctl::kMode] = mode;
  return entry(0, e.tmpI.cells, e.pgCtl.cells, e.callPtD.cells, e.erSt.cells, e.lblPtD.cells,
               e.mmryM.cells, e.mmryF.cells, e.mmryXD.cells, e.mmryN.cells, e.grfPt.cells,
               e.tmpD.cells, e.program());
}

template <class T, int N>
bool same(const Guarded<T, N>& a, const Guarded<T, N>& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// The first lent array in which the two differ, or "" when they agree. The large memory
// families are compared only when `all`.
std::string firstDifference(const EngineArrays& a, const EngineArrays& b, bool all) {
  if (!same(a.tmpI, b.tmpI)) return "TmpI";
  if (!same(a.pgCtl, b.pgCtl)) return "PgCtl";
  if (!same(a.callPtD, b.callPtD)) return "CallPtD";
  if (!same(a.erSt, b.erSt)) return "ErSt";
  if (!same(a.mmryF, b.mmryF)) return "MmryF";
  if (!same(a.tmpD, b.tmpD)) return "TmpD";
  if (a.bytes != b.bytes) return "program bytes";
  if (!all) return "";
  if (!same(a.lblPtD, b.lblPtD)) return "LblPtD";
  if (!same(a.mmryM, b.mmryM)) return "MmryM";
  if (!same(a.mmryXD, b.mmryXD)) return "MmryXD";
  if (!same(a.mmryN, b.mmryN)) return "MmryN";
  if (!same(a.grfPt, b.grfPt)) return "GrfPt";
  return "";
}

// Random programs built from the commands whose operands the table keeps, the control
// flow around them, and a few that stay undecoded.
class ProgramMaker {
 public:
  explicit ProgramMaker(uint32_t seed) : rng_(seed) {}

  std::string program() {
    std::string s = pick({"0m1 0n2 0x3 ", "0m1 5m2 2.5n2 ", "0m1 ", "-3m1 1n1 7x2 "});
    s += pick({"", "\r\n:L2 ", "\r\n:L2 "}) + body(3) + "\r\n";
    s += ":L1 " + body(6) + " " + std::to_string(1 + rng_() % 40) + " " +
         pick({"LM1I_", "LM1I_", "LM1D_", "LN1I_", "LX1I_", "LM1*_"}) + body(3) + " G1 _" + "\r\n";
    s += body(4) + pick({"", "\r\n:L3 " + body(3) + " R", "\r\n:L3 R"});
    return s;
  }

  std::mt19937& rng() { return rng_; }

 private:
  std::string pick(std::initializer_list<std::string> options) {
    return *(options.begin() + rng_() % options.size());
  }
  std::string index() {
    switch (rng_() % 12) {
      case 0: return pick({"M1", "M2", "X3", "N2"});  // indirect, read every time
      case 1: return pick({"01", "002", "30000", "2147483648"});
      default: return std::to_string(rng_() % 4);
    }
  }
  std::string command() {
    switch (rng_() % 17) {
      case 0: case 1: case 2:
        return pick({"1", "7", "12", "0", "255", "-4", "-2147483648", "2147483648", "3000000000",
                     "1234567890123456789", "12345678901234567890123", "2.25", "1E2", "-3 .5"});
      case 3: case 4: case 5: case 6:
        return pick({"M", "N", "X", "m", "n", "x"}) + pick({"", "", "", "i", "d", "I", "D", "C"}) +
               index();
      case 7: return pick({"+", "-", "*", "/", "=", "(", ")", "+", "=", "d", "r", "0.5=", "-2.5=", "2147483647.5=",
                           "-2147483648.5=", "2147483646.5=", "4294967296=", "1E-5=", "-0.5="});
      case 8: return pick({"_", "__", "Z>_ 1_", "zM1<=_ 2_", "ZN3", "zN2<_ 1_", "zN1=_", "zN3>=1"});
      case 9: return pick({"C3", "G2", "R", ":L4", "G9"});
      case 10: return pick({" ", "  ", "\r\n", "\r\n "});
      case 11: return pick({"2u; 5m1 ", "2u;N2+1=n2 ", "3u; ", "2u;M1"});  // rewrites :L2's line
      case 12: return pick({"r", "hFF", "b101", "Q", "d", "1E300", "1E-310", "1E400", "3d", "~"});
      case 14: return pick({"s", "c", "sd", "cd", "t", "M1s*M1c", "N2c+N2s", "X1s", "12345c"});
      case 13: return pick({"LM2I_ 3_", "LN1D1", "LM3I2", "LN2I_ 1_", "LN3D_ 1_"});
      default: return pick({"M1", "m2", "N1", "n2", "X1", "x3", "5", "MI1", "ND2"});
    }
  }
  std::string body(int most) {
    std::string s;
    const int n = static_cast<int>(rng_() % (most + 1));
    for (int i = 0; i < n; ++i) s += command() + pick({" ", " ", ""});
    return s;
  }

  std::mt19937 rng_;
};

TEST(EngineDecodedCycle, GeneratedProgramsRunAsFromTheirCharacters) {
  const Entry plain = plainEntry();
  ASSERT_NE(plain, nullptr) << dlerror();
  ProgramMaker maker(2718);
  int longRuns = 0, rewrites = 0, hostRewrites = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = maker.program();
    const int32_t budget = static_cast<int32_t>(1 + maker.rng()() % (round % 3 == 0 ? 7 : 600));
    // Mostly the whole text; sometimes a range that ends inside it, even inside a command.
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t end = maker.rng()() % 5 == 0 ? static_cast<int32_t>(maker.rng()() % length) : length - 1;
    EngineArrays decoded, reference;
    for (EngineArrays* e : {&decoded, &reference}) {
      e->load(text);
      e->pgCtl[pgctl::kRangeEnd] = end;
      e->pgCtl[pgctl::kPosition] = 0;
      e->tmpI[tmpi::kBudget] = budget;
      // N memories the host may hold: not a number, infinite, -0, subnormal, 2^53 + 2.
      const double special[] = {__builtin_nan(""), 1.0 / 0.0, -0.0, 4.9e-324, 9007199254740994.0, 0.1};
      e->mmryN[3] = special[round % 6];
    }
    // Two rounds in three number their bytes, so the table is kept from call to call; some
    // of those rewrite a byte between two calls, as a host may, and number the bytes anew.
    const bool numbered = round % 3 != 2;
    const bool hostWrites = numbered && round % 3 == 1;
    for (EngineArrays* e : {&decoded, &reference}) e->pgCtl[pgctl::kProgramGeneration] = numbered ? 7 : 0;
    int32_t mode = mode::kRunStart;
    int calls = 0;
    for (; calls < 60; ++calls) {
      if (hostWrites && calls > 0 && maker.rng()() % 4 == 0) {
        const int32_t at = static_cast<int32_t>(maker.rng()() % length);
        const char* replacements = "0123456789_ +=MNmnG";
        const uint8_t b = static_cast<uint8_t>(replacements[maker.rng()() % 19]);
        for (EngineArrays* e : {&decoded, &reference}) {
          e->program()[at] = b;
          ++e->pgCtl[pgctl::kProgramGeneration];
        }
        ++hostRewrites;
      }
      const int32_t a = callThrough(&SbDl, decoded, mode);
      const int32_t b = callThrough(plain, reference, mode);
      ASSERT_EQ(a, b) << "call " << calls << " of\n" << text;
      const std::string where = firstDifference(decoded, reference, a != code::kYield);
      ASSERT_EQ(where, "") << "call " << calls << ", budget " << budget << ", range end " << end
                           << " of\n" << text;
      if (a != code::kYield) break;
      mode = 0;
    }
    ASSERT_EQ(firstDifference(decoded, reference, true), "") << text;
    EXPECT_TRUE(decoded.guardsIntact()) << text;
    if (calls * budget > 200) ++longRuns;
    if (decoded.programText() != text) ++rewrites;
  }
  // The generator must reach the loops and the rewrites, not only early errors.
  EXPECT_GT(longRuns, 300);
  EXPECT_GT(rewrites, 100);
  EXPECT_GT(hostRewrites, 300);
}

// A "u;" inside a loop rewrites a literal and a memory command the loop has already run:
// the next passes must run the new bytes, whatever the budget cuts the run into.
TEST(EngineDecodedCycle, RewriteInsideALoopTakesEffectAtOnce) {
  const std::string text =
      "0m1 0m2 G1\r\n"
      ":L2 5m3 M2+M3=m2 R \r\n"
      ":L3 2u; 7m3 M2+M3=m2 R \r\n"
      "R\r\n"
      ":L1 C2 C3 4 LM1I_ G1 _";
  for (int32_t budget : {1, 3, 7, 500}) {
    EngineArrays e;
    e.tmpI[tmpi::kBudget] = budget;
    e.pgCtl[pgctl::kProgramGeneration] = budget % 2;  // kept across calls, and not
    ASSERT_EQ(e.run(text), code::kTextEnd) << budget << ": " << e.error();
    // Five passes: the first adds 5 (the bytes as written), the other four add 7.
    EXPECT_EQ(e.mmryM[2], 5 + 4 * 7) << budget;
    EXPECT_EQ(e.mmryM[1], 4) << budget;
  }
}

// What a numbered host's calls keep: a loop decoded in one call runs from the table in the
// next while the number stays; a new number, a new run, a continuation after a hold (mode
// 9) or an unnumbered host make the engine read the bytes again.
TEST(EngineDecodedCycle, TheTableLastsWhileTheHostsNumberStays) {
  const std::string text = "0m2 :L1 5m2 G1";
  struct Case {
    const char* what;
    int32_t generation;   // before the rewrite
    int32_t afterwards;   // number given with the rewritten bytes
    int32_t mode;         // mode of the call after the rewrite
    int32_t m2;           // M2 after that call
  };
  const Case cases[] = {
      {"same number: the decoded literal runs", 3, 3, mode::kContinue, 5},
      {"new number", 3, 4, mode::kContinue, 6},
      {"new run", 3, 3, mode::kRunStart, 6},
      {"end of a hold", 3, 3, mode::kHoldEnd, 6},
      {"an unnumbered host", 0, 0, mode::kContinue, 6},
  };
  for (const Case& c : cases) {
    EngineArrays e;
    e.tmpI[tmpi::kBudget] = 10;
    e.pgCtl[pgctl::kProgramGeneration] = c.generation;
    e.load(text);
    e.pgCtl[pgctl::kPosition] = 0;
    ASSERT_EQ(e.call(mode::kRunStart), code::kYield) << c.what;
    ASSERT_EQ(e.mmryM[2], 5) << c.what;
    e.program()[text.find('5')] = '6';
    e.pgCtl[pgctl::kProgramGeneration] = c.afterwards;
    if (c.mode == mode::kRunStart) e.pgCtl[pgctl::kPosition] = 0;
    ASSERT_EQ(e.call(c.mode), code::kYield) << c.what;
    EXPECT_EQ(e.mmryM[2], c.m2) << c.what;
  }
}

}  // namespace
}  // namespace qmx::test
