// Benchmarks of the engine alone through SbDl with a budget of 500 commands per call:
// a counting loop, an arithmetic and memory mix, a function mix, and V* / V/ at 1500
// limbs. Each reports commands per second and the time ratio to a plain C++ loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/sbdl.h"

namespace {

struct Arrays {
  int32_t tmpI[qmx::kTmpICount]{};
  int32_t pgCtl[qmx::kPgCtlCount]{};
  int32_t callPtD[qmx::kCallPtDCount]{};
  int32_t erSt[qmx::kErStCount]{};
  int32_t lblPtD[qmx::kLblPtDCount]{};
  int32_t mmryM[qmx::kMmryMCount]{};
  int32_t mmryF[qmx::kMmryFCount]{};
  int32_t mmryXD[qmx::kMmryXDCount]{};
  double mmryN[qmx::kMmryNCount]{};
  double grfPt[qmx::kGrfPtCount]{};
  double tmpD[qmx::kTmpDCount]{};
  std::vector<uint8_t> text;

  explicit Arrays(const std::string& program) {
    text.assign(program.begin(), program.end());
    text.resize(program.size() + qmx::kProgramMargin, 0);
    tmpI[qmx::tmpi::kBudget] = 500;
    pgCtl[qmx::pgctl::kRangeEnd] = static_cast<int32_t>(program.size()) - 1;
    pgCtl[qmx::pgctl::kProgramGeneration] = 1;  // numbered as the host numbers them
  }
  int32_t call(int32_t mode) {
    pgCtl[qmx::pgctl::kMode] = mode;
    return SbDl(0, tmpI, pgCtl, callPtD, erSt, lblPtD, mmryM, mmryF, mmryXD, mmryN, grfPt,
                tmpD, text.data());
  }
};

// Nanoseconds per unit of `work` run `units` times.
template <class F>
double plainNanoseconds(long units, F work) {
  const auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < units; ++i) work();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / units;
}

// Runs a looping program 500 commands per call and reports the rates.
template <class F>
void runLoop(benchmark::State& state, const std::string& program, int commandsPerPass, F plain) {
  auto a = std::make_unique<Arrays>(program);
  if (a->call(qmx::mode::kRunStart) != qmx::code::kYield) state.SkipWithError("no yield");
  long commands = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (a->call(0) != qmx::code::kYield) state.SkipWithError("program left its loop");
    commands += 500;
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double engineNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / commands;
  const double plainNs = plainNanoseconds(20000000, plain) / commandsPerPass;
  state.counters["commands/s"] = benchmark::Counter(static_cast<double>(commands),
                                                    benchmark::Counter::kIsRate);
  state.counters["x_plain"] = engineNs / plainNs;
}

void BM_CountingLoop(benchmark::State& state) {
  // 2 commands a pass: the loop test and the jump.
  volatile int32_t m1 = 0;
  volatile int32_t limit = 2000000000;
  runLoop(state, "0m1 2000000000 :L1 LM1I_ G1 _", 2, [&] {
    if (m1 != limit) m1 = m1 + 1;
  });
}
BENCHMARK(BM_CountingLoop);

void BM_ArithmeticMemoryMix(benchmark::State& state) {
  // 15 commands a pass.
  volatile long double x1 = 0, n2 = 1;
  volatile int32_t m3 = 7, m4 = 0, shadow = 0;
  runLoop(state, "7m3 1n2 :L1 X1+1=x1 N2*2/2=n2 M3 m4 G1", 15, [&] {
    x1 = x1 + 1;
    n2 = static_cast<double>(n2 * 2 / 2);
    shadow = m3;
    m4 = shadow;
  });
}
BENCHMARK(BM_ArithmeticMemoryMix);

void BM_FunctionMix(benchmark::State& state) {
  // 8 commands a pass: 2 r s 5 la 2 ^3 G1.
  volatile long double t = 0;
  runLoop(state, ":L1 2r s 5la 2^3 G1", 8, [&] {
    t = std::sin(std::sqrt(2.0L));
    t = std::log10(5.0L);
    t = std::pow(2.0L, 3.0L);
  });
}
BENCHMARK(BM_FunctionMix);

void setUpLimbs(Arrays& a, int limbs, int divisorLimbs) {
  a.mmryM[qmx::mdesc::kLimbs] = limbs;
  const int x = 100 + limbs, y = x + limbs + 1, r = y + 2 * limbs + 2;
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) % 100000000u; };
  for (int i = 0; i < limbs; ++i) a.mmryM[x - i] = static_cast<int32_t>(next());
  for (int i = 0; i < limbs; ++i)
    a.mmryM[y - i] = i < divisorLimbs ? static_cast<int32_t>(next()) : 0;
  a.mmryM[51] = x, a.mmryM[52] = y, a.mmryM[53] = r, a.mmryM[54] = y - limbs + 1;
  a.mmryM[55] = x, a.mmryM[56] = y, a.mmryM[57] = r;
}

void BM_MultiplyL1500(benchmark::State& state) {
  auto a = std::make_unique<Arrays>("V*");
  setUpLimbs(*a, 1500, 1500);
  for (auto _ : state) {
    int32_t code = a->call(qmx::mode::kRunStart);
    if (code == qmx::code::kYield) code = a->call(qmx::mode::kRunStart);
    if (code != qmx::code::kTextEnd) state.SkipWithError("V* failed");
  }
  // Plain schoolbook product of the same size for the ratio.
  std::vector<uint64_t> acc(3000);
  std::vector<uint32_t> u(1500, 99999999), v(1500, 99999999);
  const auto t0 = std::chrono::steady_clock::now();
  for (int rep = 0; rep < 20; ++rep) {
    std::fill(acc.begin(), acc.end(), 0);
    for (int j = 0; j < 1500; ++j)
      for (int i = 0; i < 1500; ++i) acc[i + j] += static_cast<uint64_t>(u[i]) * v[j];
    benchmark::DoNotOptimize(acc.data());
  }
  const double plainNs =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / 20;
  state.counters["commands/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["plain_ms"] = plainNs / 1e6;
}
BENCHMARK(BM_MultiplyL1500)->Unit(benchmark::kMillisecond);

void BM_DivideL1500(benchmark::State& state) {
  // A dividend of 1500 limbs by a divisor of 750 significant limbs.
  auto a = std::make_unique<Arrays>("V/");
  setUpLimbs(*a, 1500, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int32_t code = a->call(qmx::mode::kRunStart);
    if (code == qmx::code::kYield) code = a->call(qmx::mode::kRunStart);
    if (code != qmx::code::kTextEnd) {
      state.SkipWithError("V/ failed");
      break;
    }
  }
  state.counters["commands/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DivideL1500)->Arg(1500)->Arg(750)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
