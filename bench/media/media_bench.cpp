// How long a play of a local sound takes to reach the playing state on the real player.
#include "ui/qt/qt_media_player.h"
#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QString writeWav(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    const quint32 samples = 8000;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + samples);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    s.writeRawData("data", 4);
    s << samples;
    for (quint32 i = 0; i < samples; ++i)
        s << quint8(128 + ((i / 8) % 2 ? 40 : -40));
    return path;
}

void PlayUntilPlaying(benchmark::State& state) {
    QTemporaryDir dir;
    const QString wav = writeWav(dir);
    QtMediaPlayer player;
    bool playing = false;
    player.setListener([&](IMediaPlayer::Event e, const QString&) { playing = e == IMediaPlayer::Event::Playing; });
    for (auto _ : state) {
        playing = false;
        QElapsedTimer t;
        t.start();
        player.play(wav, false);
        while (!playing && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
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
