// The built-in interpreter's step loop on a long straight-line program of literals and
// operators, against a plain C++ loop doing the same arithmetic. Prints steps per second.
#include "core/workbench.h"
#include "interp/run.h"
#include "ui/fake_services.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
QString program(int terms) {
    QString p;
    p.reserve(terms * 4);
    for (int i = 0; i < terms; ++i)
        p += QStringLiteral("3*2+");
    p += QStringLiteral("1=");
    return p;
}

void StepLoop(benchmark::State& state) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    const QString text = program(int(state.range(0)));
    wb.f.TFX->setText(text);
    for (auto _ : state) {
        wb.f.BxPctrF.takePrintLog();
        QmxStVB(wb);
        benchmark::DoNotOptimize(wb.m.TmpD[0]);
    }
    const double steps = double(text.size());
    state.counters["steps/s"] = benchmark::Counter(steps * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(StepLoop)->Arg(100000);

// Programs of the engine's benchmarks, run by the built-in interpreter: a counting loop and
// an arithmetic and memory mix. Steps are counted from the run report.
void Program(benchmark::State& state, const char* text) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    wb.f.TFX->setText(QString::fromLatin1(text));
    double steps = 0;
    for (auto _ : state) {
        wb.f.BxPctrF.takePrintLog();
        QmxStVB(wb);
        steps += double(wb.f.FXPGC1) + wb.f.FXPGC2;
    }
    state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(Program, counting_loop, "0m1 200000 :L1 LM1I_ G1 _");
BENCHMARK_CAPTURE(Program, arithmetic_memory_mix, "0m1 7m3 1n2 :L1 X1+1=x1 N2*2/2=n2 M3 m4 20000 LM1I_ G1 _");
// The sum and harmonic loops of the comparison with other interpreters (docs/PERFORMANCE.md).
BENCHMARK_CAPTURE(Program, sum_loop, "0n1 0n2 :L1 200000 LN1I_ N2+N1= n2 G1 _");
BENCHMARK_CAPTURE(Program, harmonic_loop, "0n1 0n2 :L1 200000 LN1I_ N1d+N2= n2 G1 _");

void PlainLoop(benchmark::State& state) {
    const int terms = int(state.range(0));
    for (auto _ : state) {
        volatile double a = 3, b = 2;
        double sum = 0;
        for (int i = 0; i < terms; ++i)
            sum += a * b;
        benchmark::DoNotOptimize(sum + 1);
    }
    state.counters["steps/s"] = benchmark::Counter(4.0 * terms * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PlainLoop)->Arg(100000);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
