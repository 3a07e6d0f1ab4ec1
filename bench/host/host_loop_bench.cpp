// A counting loop of 10^8 commands run the way F12 runs it (run start, the service loop,
// the time-limited yields at every budget return with the default budget OtCnt) compared
// with the same loop through SbDl alone. Reports commands per second and the ratio.
#include "core/workbench.h"
#include "engine/sbdl.h"
#include "host/engine_host.h"
#include "ui/fake_services.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// 2 commands a pass (the loop test and the jump), 5*10^7 passes.
const char* kProgram = "0m1 50000000 :L1 LM1I_ G1 _";
constexpr double kCommands = 1e8;

// The real clock and a yield that processes events, as in the program.
class SteadyClock : public FakeClock {
public:
    int64_t msecs() const override { return timer_.elapsed(); }
    SteadyClock() { timer_.start(); }

private:
    QElapsedTimer timer_;
};
class EventYield : public IYield {
public:
    void yield() override { QCoreApplication::processEvents(); ++count; }
    long count = 0;
};

// Wall and processor seconds of the loop through SbDl alone, budget 500 per call.
std::pair<double, double> engineAloneSeconds() {
    struct Arrays {
        int32_t tmpI[qmx::kTmpICount]{}, pgCtl[qmx::kPgCtlCount]{}, callPtD[qmx::kCallPtDCount]{},
            erSt[qmx::kErStCount]{}, lblPtD[qmx::kLblPtDCount]{}, mmryM[qmx::kMmryMCount]{},
            mmryF[qmx::kMmryFCount]{}, mmryXD[qmx::kMmryXDCount]{};
        double mmryN[qmx::kMmryNCount]{}, grfPt[qmx::kGrfPtCount]{}, tmpD[qmx::kTmpDCount]{};
    };
    auto a = std::make_unique<Arrays>();
    std::string text(kProgram);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.resize(text.size() + qmx::kProgramMargin, 0);
    a->tmpI[qmx::tmpi::kBudget] = 500;
    a->pgCtl[qmx::pgctl::kRangeEnd] = int32_t(text.size()) - 1;
    a->pgCtl[qmx::pgctl::kMode] = qmx::mode::kRunStart;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuSeconds();
    int32_t code;
    do {
        code = SbDl(0, a->tmpI, a->pgCtl, a->callPtD, a->erSt, a->lblPtD, a->mmryM, a->mmryF, a->mmryXD,
                    a->mmryN, a->grfPt, a->tmpD, bytes.data());
    } while (code == qmx::code::kYield);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpuSeconds() - c0};
}

void BM_CountingLoopThroughHost(benchmark::State& state) {
    SteadyClock clock;
    EventYield yield;
    FakeClipboard clipboard;
    FakeDialogs dialogs;
    FakeWindow window;
    FakeTimerFactory timers(&clock);
    Services services{&clock, &yield, &clipboard, &dialogs, &window, &timers};
    double hostSeconds = 0, aloneSeconds = 0, hostCpu = 0, aloneCpu = 0;
    long runs = 0;
    for (auto _ : state) {
        Workbench wb(services);
        installEngineHost(wb);
        wb.SbDlEntry = &SbDl;
        wb.f.TFX->setText(QString::fromLatin1(kProgram));
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuSeconds();
        QmxStDll(wb);
        hostCpu += cpuSeconds() - c0;
        hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (wb.m.StopSw != 0 || wb.m.MmryM[1] != 50000000)
            state.SkipWithError("the loop did not run to its end");
        state.PauseTiming();
        const auto [wall, cpu] = engineAloneSeconds();
        aloneSeconds += wall;
        aloneCpu += cpu;
        state.ResumeTiming();
        ++runs;
    }
    state.counters["host_commands/s"] = kCommands * runs / hostSeconds;
    state.counters["alone_commands/s"] = kCommands * runs / aloneSeconds;
    state.counters["host_vs_alone"] = aloneSeconds / hostSeconds;   // 1 = as fast as the engine alone
    state.counters["host_cpu_commands/s"] = kCommands * runs / hostCpu;
    state.counters["host_vs_alone_cpu"] = aloneCpu / hostCpu;
    state.counters["yields"] = double(yield.count) / runs;
}
BENCHMARK(BM_CountingLoopThroughHost)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
