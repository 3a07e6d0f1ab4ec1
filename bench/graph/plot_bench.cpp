// Cost of the point plot: a program loop of 10^6 points with and without "gP", and the
// plot command alone. The difference of the first two is what plotting adds to a run.
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/run.h"
#include "ui/fake_services.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
// x runs over the frame, y = x / 2; the loop counts N1 up to 10^6.
const char* kLoop = "1 gLx 1 gLy gS 0 n1 :L1 N1 * 0.000004 - 2 = gx / 2 = gy %s 1000000 LN1I_ G1 _ gE E";

void runLoop(benchmark::State& state, bool plot) {
    FakeServices fakes;
    fakes.yield.onYield = nullptr;
    Workbench wb(fakes.services());
    wb.programDir = QStringLiteral("/tmp");
    setProgramDirectory(wb.settings, wb.programDir);
    wb.settings.cur.OtCnt = 100000;
    const QString program = QString::asprintf(kLoop, plot ? "gP" : "_");
    for (auto _ : state) {
        wb.f.TFX->setText(program);
        wb.f.TFX->setSelStart(0);
        QmxStVB(wb);
        if (wb.m.StopSw != 0)
            state.SkipWithError("the program stopped with an error");
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void BM_LoopWithPlot(benchmark::State& state) { runLoop(state, true); }
void BM_LoopWithoutPlot(benchmark::State& state) { runLoop(state, false); }

// The plot command by itself, a point inside the frame each time.
void BM_PlotCommand(benchmark::State& state) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    wb.m.PgTxt = QStringLiteral("gP");
    wb.m.PgLen = 2;
    wb.f.GrfExNX = 1e6f;
    wb.f.GrfExNY = 1e6f;
    wb.f.BxPctrF.setScale(-2, -2, 2, 2);
    double x = -2;
    for (auto _ : state) {
        wb.m.PgPt = 1;
        wb.m.GrfPt[1] = x;
        wb.m.GrfPt[2] = x / 2;
        x = x > 2 ? -2 : x + 1e-5;
        gPlot(wb);
    }
    state.SetItemsProcessed(state.iterations());
}
}  // namespace

BENCHMARK(BM_LoopWithPlot)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoopWithoutPlot)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlotCommand);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // fonts of the picture box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
