// The paged program text on a 50 MB text: opening it with page 1 shown (UTF-8 and
// windows-31j), changing pages, a run start, and 200,000 appends to the data text.
#include "core/text_file.h"
#include "core/workbench.h"
#include "interp/run.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "ui/fake_services.h"
#include <QStringEncoder>
#include <benchmark/benchmark.h>

namespace {
// About 50 MB of rows of 78 characters with some Japanese, as UTF-8 or windows-31j bytes.
QString bigText() {
    // Built once and shared, so the cost of making the text falls on the first caller only.
    static const QString text = [] {
        QString row = QStringLiteral("; row of a long text with some words and numbers 12345 ") +
                      QString::fromUtf16(u"\u3042\u3044\u3046\u3048\u304A") + QStringLiteral("........");
        QString t;
        // A row has 68 characters, 70 with CR LF, so 52,428,800 / 70 gives 748,982 rows. Encoded,
        // a row with its line end takes 80 bytes in UTF-8 and 75 in windows-31j, as each Japanese
        // character needs three or two.
        const qsizetype rows = (50 << 20) / (row.size() + 2);
        t.reserve(rows * (row.size() + 2) + 8);
        // This must stay the first row: BM_RunStart counts on the run ending here.
        t += QStringLiteral("E\r\n");
        for (qsizetype i = 0; i < rows; ++i) {
            t += row;
            t += QStringLiteral("\r\n");
        }
        return t;
    }();
    return text;
}

QByteArray bytesOf(bool sjis) {
    if (!sjis)
        return bigText().toUtf8();
    QStringEncoder e("windows-31j");
    return e.encode(bigText());
}

// A workbench without a widget, so no QApplication is needed. fakes comes before wb, which is
// built from it.
struct Bench {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    Bench() {
        wb.programDir = QStringLiteral("/tmp");
        setProgramDirectory(wb.settings, wb.programDir);
    }
};

void BM_OpenFirstPage(benchmark::State& state) {
    // Encoded before the loop; decoding and paging are what is timed.
    const QByteArray bytes = bytesOf(state.range(0) == 1);
    Bench b;
    for (auto _ : state) {
        TextFileContent read = decodeTextFile(bytes);
        setWholeProgramText(b.wb, read.text);
        benchmark::DoNotOptimize(b.wb.f.T32PgCnt);
    }
    state.SetLabel(state.range(0) == 1 ? "windows-31j" : "UTF-8");
    state.counters["pages"] = b.wb.f.T32PgCnt;
}

void BM_PageChange(benchmark::State& state) {
    Bench b;
    setWholeProgramText(b.wb, bigText());
    const int count = b.wb.f.T32PgCnt;
    int k = 1;
    for (auto _ : state) {
        // Jumps about within 1 to count: with 100 pages it goes 1, 20, 81. The product fits an int
        // up to 271,181 pages.
        k = k * 7919 % count + 1;
        showPage(b.wb, k);
    }
}

void BM_PageChangeAfterAnEdit(benchmark::State& state) {
    Bench b;
    setWholeProgramText(b.wb, bigText());
    const int count = b.wb.f.T32PgCnt;
    int k = 1;
    for (auto _ : state) {
        // The edit goes to the start of the page now shown, before the next showPage leaves it.
        b.wb.f.TFX->setSelStart(0);
        b.wb.f.TFX->setSelText(QStringLiteral(" "));   // every page change rebuilds the whole text
        k = k * 7919 % count + 1;
        showPage(b.wb, k);
    }
}

void BM_RunStart(benchmark::State& state) {
    Bench b;
    setWholeProgramText(b.wb, bigText());
    for (auto _ : state) {
        QmxStVB(b.wb);   // the text starts with "E": the run is its start and end
        if (b.wb.m.StopSw)
            state.SkipWithError("the run stopped with an error");
    }
}

void BM_DataAppends(benchmark::State& state) {
    for (auto _ : state) {
        // A new workbench for each pass, so the appends start from an empty data text and do not
        // pile up.
        Bench b;
        for (int i = 0; i < 200000; ++i)
            appendDataLine(b.wb, QStringLiteral("1234.5678"));
        benchmark::DoNotOptimize(b.wb.f.DtAft.size());
    }
}
}  // namespace

// Arg 0 reads UTF-8 bytes, Arg 1 windows-31j.
BENCHMARK(BM_OpenFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
// No fixed count here: the library repeats the page change until its timing is steady enough.
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageChangeAfterAnEdit)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RunStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DataAppends)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
