// How long a play of a local sound takes to reach the playing state on the real player.
#include "ui/qt/qt_media_player.h"
#include "tests/support/wav_fixture.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The listener runs on every event and leaves the flag true only for Playing, so a later event of
// another kind clears it. The wait ends at Playing or after 5 s, so a time near 5000 ms means that
// state was not seen.
void PlayUntilPlaying(benchmark::State& state) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    writeTestWav(wav, 1.0);
    QtMediaPlayer player;
    bool playing = false;
    player.setListener([&](IMediaPlayer::Event e, const QString&) { playing = e == IMediaPlayer::Event::Playing; });
    for (auto _ : state) {
        playing = false;
        QElapsedTimer t;
        t.start();
        player.play(wav, false);
        // Each turn handles events for about 1 ms at most, then looks at the flag and the clock
        // again.
        while (!playing && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Taken before the stop, so stopping and the events it leaves are not in the reported
        // time.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        player.stop();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(PlayUntilPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
