// Search and replace on a 10 MB paged text: the count of F5, F3 from the text start to a
// single hit 9 MB in (with the page change), and the replacement of 100,000 hits with the
// peak memory it takes.
#include "core/workbench.h"
#include "search/search_commands.h"
#include "text/paged_text.h"
#include "ui/fake_services.h"
#include <QFile>
#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype kTextLength = 10 << 20;   // characters

// Rows of 98 characters and CR LF; `hits` rows hold "needle" (spread evenly), or one row
// 9 MB in when hits is 1.
QString text(int hits) {
    const QString plain = QString(98, u'x');
    QString withHit = plain;
    withHit.replace(40, 6, QStringLiteral("needle"));
    const qsizetype rows = kTextLength / 100;
    QString t;
    t.reserve(kTextLength + 2);
    const qsizetype every = hits > 1 ? rows / hits : rows;
    for (qsizetype r = 0; r < rows; ++r) {
        const bool hit = hits == 1 ? r == rows * 9 / 10 : (r % every == 0 && r / every < hits);
        t += hit ? withHit : plain;
        t += QStringLiteral("\r\n");
    }
    return t;
}

struct Bench {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    explicit Bench(const QString& t) {
        wb.settings.cur.TxtEx = 30000;
        setWholeProgramText(wb, t);
        wb.f.FSrch.form.setFindText(QStringLiteral("needle"));
    }
};

// The resident set's high-water mark in kB (reset by writing 5 to clear_refs).
long residentPeak() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
long residentNow() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void BM_CountF5(benchmark::State& state) {
    Bench b(text(100000));
    b.wb.f.FSrch.StrCmpSw = int16_t(state.range(0));
    qsizetype n = 0;
    for (auto _ : state)
        n = countInArea(b.wb);
    state.counters["hits"] = double(n);
    state.SetLabel(state.range(0) ? "case same" : "case distinct");
}

void BM_F3ToHit9MBIn(benchmark::State& state) {
    Bench b(text(1));
    b.wb.f.FSrch.StrCmpSw = int16_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        b.wb.f.FSrch.FndCnt = 0;
        showPage(b.wb, 1);
        state.ResumeTiming();
        searchNext(b.wb, SearchFrom::F3);
    }
    state.counters["hit"] = double(b.wb.f.FSrch.FndSrch);
    state.counters["page"] = b.wb.f.T32PgNo;
    state.SetLabel(state.range(0) ? "case same" : "case distinct");
}

void BM_ReplaceAll100k(benchmark::State& state) {
    const QString original = text(100000);
    Bench b(original);
    b.wb.f.FSrch.form.setReplaceForm(true);
    b.wb.f.FSrch.form.setReplaceText(QStringLiteral("pin"));
    long peak = 0;
    const double textKb = double(original.size()) * 2 / 1024;
    for (auto _ : state) {
        state.PauseTiming();
        setWholeProgramText(b.wb, original);
        const long before = residentNow();
        resetPeak();
        state.ResumeTiming();
        RplcAllTr(b.wb);
        state.PauseTiming();
        peak = std::max(peak, residentPeak() - before);
        state.ResumeTiming();
    }
    state.counters["chars"] = double(b.wb.f.T32All.size());
    state.counters["added_peak_x_text"] = double(peak) / textKb;
}
}  // namespace

BENCHMARK(BM_CountF5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_F3ToHit9MBIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll100k)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
