// The window layout: one call of the pure layout for each preset, and a stream of user
// resizes laid out in place on a workbench with the fake desktop (no geometry requests).
#include "app/frame_layout.h"
#include "app/window_layout.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr double px = 15;

void LayOutWindow(benchmark::State& state) {
    LayoutInput in;
    in.preset = int(state.range(0));
    in.screen = TwipRect{0, 0, 1920 * px, 1080 * px};
    in.menuBarH = 25 * px;
    in.window = TwipRect{0, 30 * px, 1920 * px, 1050 * px};
    in.inPlace = in.preset >= 2 && in.preset <= 4;
    for (auto _ : state) {
        LayoutResult r = layOutWindow(in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(LayOutWindow)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

// 500 resizes by the user: each lays the controls out in place.
void FiveHundredUserResizes(benchmark::State& state) {
    FakeServices fakes;
    fakes.window.screen = TwipRect{0, 0, 1920 * px, 1080 * px};
    Workbench wb(fakes.services());
    installFrameLayout(wb);
    for (auto _ : state) {
        const int requests = fakes.window.geometryRequests;
        for (int i = 0; i < 500; ++i) {
            fakes.window.normal = TwipRect{0, 0, (900 + i % 300) * px, (600 + i % 200) * px};
            frameResized(wb);
        }
        if (fakes.window.geometryRequests != requests)
            state.SkipWithError("a user resize asked for a geometry");
    }
    state.counters["layouts"] = double(wb.f.layouts) / double(state.iterations());
}
BENCHMARK(FiveHundredUserResizes)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
