// Printing figures: a text composed and recorded page by page, and the recording replayed
// into a PDF file, with the longest gap between two pages (what the window waits at most).
#include "core/settings.h"
#include "print/pdf_target.h"
#include "print/print_job.h"
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString text(int lines) {
    QString t;
    t.reserve(lines * 12);
    for (int i = 1; i <= lines; ++i) {
        t += QStringLiteral("Line %1 of the calculation").arg(i);
        t += u'\r';
    }
    return t;
}

PrintContext context() {
    PrintContext c;
    c.setup = INIMainLoadPr(SettingValues{});
    c.font = QFont(QStringLiteral("DejaVu Sans"));
    c.font.setPointSizeF(10.5);
    c.fileName = QStringLiteral("bench.txt");
    c.date = QDate(2026, 12, 19);
    return c;
}

// Composed and recorded; the counter "gap_ms" is the longest time between two pages.
void recordPages(benchmark::State& state) {
    const int pages = int(state.range(0));
    const PrintContext c = context();
    const QString t = text(pages * 60);
    const PageGeometry g = PprSzTr(c.setup, 10.5, t, c.fileName);
    double gap = 0;
    for (auto _ : state) {
        PrintJob job;
        job.start(c, g);
        QElapsedTimer clock;
        clock.start();
        job.text(t, std::nullopt, [&] {
            gap = std::max(gap, double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            return true;
        });
        benchmark::DoNotOptimize(job.pages().size());
    }
    state.counters["gap_ms"] = gap;
    state.counters["text_MB"] = double(t.size() * 2) / 1e6;
}
BENCHMARK(recordPages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Composed, recorded and replayed into a PDF file.
void pagesToPdf(benchmark::State& state) {
    const int pages = int(state.range(0));
    const PrintContext c = context();
    const QString t = text(pages * 60);
    const PageGeometry g = PprSzTr(c.setup, 10.5, t, c.fileName);
    QTemporaryDir dir;
    for (auto _ : state) {
        PrintJob job;
        job.start(c, g);
        job.text(t);
        PdfTarget pdf(dir.filePath(QStringLiteral("bench.pdf")));
        benchmark::DoNotOptimize(job.sendEnd(pdf));
    }
}
BENCHMARK(pagesToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
