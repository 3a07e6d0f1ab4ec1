// The added picture at scale: an 8192 x 6144 JPEG (50 MP) opened as the added picture, rebuilt
// at k = 0.5 and at the side bound, moved 100 times, and recorded into BnryM1. Resident
// memory is read from /proc/self/statm around the open.
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_memory.h"
#include "ui/fake_services.h"
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 8192, kHeight = 6144;

// The second field of statm counts resident pages, hence the page size: with pages of 4096 bytes,
// 25600 pages give 100 MiB. An unreadable file gives 0.
double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The picture file, written once: a gradient with some detail so the JPEG is not trivial.
const QString& pictureFile() {
    // Static, so the folder and its JPEG last until the program ends and every benchmark shares
    // them. It stands before path because the lambda that fills path uses it on the first call.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.jpg"));
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            // Format_RGB32 keeps one 32-bit QRgb a pixel, which is what lets the row be written
            // through this cast.
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        QImageWriter writer(p, "jpeg");
        writer.setQuality(90);
        writer.write(image);
        return p;
    }();
    return path;
}

// The order of the members matters: wb is built from fakes.services(), so fakes must come first,
// and it is then also destroyed after wb.
struct Bench {
    Bench() : wb(fakes.services()) {
        fakes.yield.onYield = nullptr;
        wb.programDir = QStringLiteral("/tmp");
        setProgramDirectory(wb.settings, wb.programDir);
        wb.settings.cur.TmpDr = scratch.path();
        // The same folder as TmpDr above, but here with a closing slash.
        wb.f.dirs.TempDrTr = scratch.path() + QLatin1Char('/');
        wb.f.BxPctrF.resize(1600, 900);
    }
    FakeServices fakes;
    QTemporaryDir scratch;
    Workbench wb;
};

// The file is made before the loop, so encoding it is not timed. Each pass opens the picture in a
// fresh Bench, whose construction does fall within the time; the growth reported is that of the
// last pass.
void BM_OpenAsAddedPicture(benchmark::State& state) {
    const QString& path = pictureFile();
    // Four bytes a pixel: 8192 * 6144 * 4 bytes are 192 MiB, the measure the growth is divided by.
    double decodedMiB = double(kWidth) * kHeight * 4 / (1024.0 * 1024.0);
    double growth = 0;
    for (auto _ : state) {
        Bench b;
        const double before = residentMiB();
        if (!AddPctrOpnTr(b.wb, path))
            state.SkipWithError("the picture did not open");
        // Read while b still lives, so whatever memory the opened picture holds is counted.
        growth = residentMiB() - before;
    }
    state.counters["decoded_MiB"] = decodedMiB;
    state.counters["rss_growth_MiB"] = growth;
    state.counters["growth_per_decoded"] = growth / decodedMiB;
}

// Opens the picture once, untimed, then asks for the same factor k in every pass. The width is the
// check: k = 0.5 must give 4096 pixels and k = 2 must give 16384.
void rebuildAt(benchmark::State& state, double k) {
    Bench b;
    if (!AddPctrOpnTr(b.wb, pictureFile())) {
        state.SkipWithError("the picture did not open");
        return;
    }
    for (auto _ : state) {
        magnifyAddedPicture(b.wb, k);
        if (b.wb.f.BxPctrV.widthPx() != int(kWidth * k))
            state.SkipWithError("not rebuilt");
    }
}

void BM_RebuildHalf(benchmark::State& state) { rebuildAt(state, 0.5); }
// 16384 pixels a side: the largest rebuild the added picture accepts.
void BM_RebuildAtSideBound(benchmark::State& state) { rebuildAt(state, 2); }

// One pass is 50 pairs of right and left, so the time shown is for 100 moves, not for one.
void BM_HundredMoves(benchmark::State& state) {
    Bench b;
    AddPctrOpnTr(b.wb, pictureFile());
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            moveAddedPictureKey(b.wb, MoveKey::Right);
            moveAddedPictureKey(b.wb, MoveKey::Left);
        }
    }
}

// The picture is opened once before the loop; only the recording is timed, and a false return
// marks the run as failed.
void BM_RecordIntoBnryM1(benchmark::State& state) {
    Bench b;
    AddPctrOpnTr(b.wb, pictureFile());
    for (auto _ : state) {
        if (!PctrBnryMRc(b.wb, 2, 1))
            state.SkipWithError("not recorded");
    }
}

}   // namespace

BENCHMARK(BM_OpenAsAddedPicture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RebuildHalf)->Unit(benchmark::kMillisecond)->Iterations(5);
// At four bytes a pixel a result of 16384 x 12288 takes 768 MiB, and the fixed count keeps the
// library from choosing more passes.
BENCHMARK(BM_RebuildAtSideBound)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HundredMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordIntoBnryM1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
