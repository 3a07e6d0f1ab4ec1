// Loading and recording a large QMX.INI: every key, 1001 execute-file entries, thousands of
// unknown and duplicate keys and a long free-text tail; scale 1 is about 1 MB, 10 about 10 MB.
#include "app/settings_file.h"
#include "app/settings_record.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Builds the text in order: the keys of wb as it stands, the ExctF entries, the mixed keys, then
// the comment section, which fills the rest up to the size asked for.
QByteArray bigFile(Workbench& wb, int scale) {
    QString text = QStringLiteral("%1=D\n");
    text += settingsPieces(wb, QStringLiteral("\n"), false).join(QString());
    for (int n = 0; n <= 1000; ++n)
        text += QStringLiteral("ExctF") + QString::number(n) + QStringLiteral("=%1:/tools/program --option value\n");
    // Odd i gives one unknown key, even i three known ones, since arg replaces every %1: i = 4
    // gives TmDfT=4, ScrGX=0.4 and TFnNm=Font 4. Scale 1 thus adds 2500 unknown and 7500 known
    // lines.
    for (int i = 0; i < 5000 * scale; ++i) {
        // Unknown keys and duplicates of known ones, alternately.
        text += i % 2 ? QStringLiteral("Unknown%1=some value of an unknown key here\n").arg(i)
                      : QStringLiteral("TmDfT=%1\nScrGX=0.%1\nTFnNm=Font %1\n").arg(i);
    }
    text += QStringLiteral("[Comment]\n");
    const QString note = QStringLiteral("Free text of the comment section, never parsed: x=y.\n");
    // Stops at the first note that reaches 1,000,000 characters times the scale, so the excess is
    // less than one note.
    while (text.size() < 1000000 * scale)
        text += note;
    return text.toUtf8();
}

// The file is written from wb before any load. The local QFile closes at the end of the
// constructor, so the content is on file before a benchmark reads it.
struct Fixture {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    QTemporaryDir dir;
    explicit Fixture(int scale) {
        wb.programDir = dir.path();
        wb.iniPath = dir.filePath(QStringLiteral("QMX.INI"));
        QFile f(wb.iniPath);
        f.open(QIODevice::WriteOnly);
        f.write(bigFile(wb, scale));
    }
};

// StopSw and the print log are reset after each load so that nothing of them carries over into the
// next pass.
void BM_Load(benchmark::State& state) {
    Fixture fx(int(state.range(0)));
    for (auto _ : state) {
        INILoad(fx.wb);
        fx.wb.m.StopSw = 0;
        fx.wb.f.BxPctrF.takePrintLog();
    }
    state.SetBytesProcessed(state.iterations() * QFile(fx.wb.iniPath).size());
}

// Loads once outside the timing, then records repeatedly. StopSw is cleared before each record, so
// the test after it shows the outcome of that record alone.
void BM_Record(benchmark::State& state) {
    Fixture fx(int(state.range(0)));
    INILoad(fx.wb);
    for (auto _ : state) {
        fx.wb.m.StopSw = 0;
        recordSettings(fx.wb);
        if (fx.wb.m.StopSw)
            state.SkipWithError("the record failed");
        fx.wb.f.BxPctrF.takePrintLog();
    }
    // The size is read after the loop, so the rate rests on the file as the last pass left it.
    state.SetBytesProcessed(state.iterations() * QFile(fx.wb.iniPath).size());
}
}  // namespace

BENCHMARK(BM_Load)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Record)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Set before the application is constructed, so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // fonts of the picture box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
