// The inner media player on the real media framework, without a sound server: a generated
// sound plays to its end, a file that is no sound fails with the player's text, and a batch
// run that plays a sound waits for its end.
#include "ui/qt/qt_media_player.h"
#include "support/wav_fixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Event = IMediaPlayer::Event;

// Plays real files through QtMediaPlayer and runs the Qt event loop by hand, since no application
// loop is running in these tests. playThrough collects the events, the last text and the time
// until the player ends or fails, for sounds and broken files alike. The pause test keeps its own
// listener because it steers the player midway, and the last test starts the whole program
// instead.
struct Outcome {
    std::vector<Event> events;
    QString text;
    qint64 ms = 0;
};

// Plays until the player ends or fails, at most `limitMs`.
Outcome playThrough(QtMediaPlayer& player, const QString& path, int limitMs) {
    Outcome o;
    bool done = false;
    player.setListener([&](Event e, const QString& text) {
        o.events.push_back(e);
        // Ended and Failed both finish the wait; Playing is only recorded.
        if (e != Event::Playing) {
            o.text = text;
            done = true;
        }
    });
    QElapsedTimer t;
    t.start();
    player.play(path, false);
    // On a timeout the outcome simply lacks an Ended or Failed event, so the callers' checks on
    // the last event fail.
    while (!done && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    o.ms = t.elapsed();
    // The listener refers to local variables, so it must be removed before they go out of scope.
    player.setListener(nullptr);
    return o;
}
}  // namespace

TEST(RealPlayer, ASoundPlaysToItsEnd) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("half second.wav");
    ASSERT_TRUE(writeTestWav(wav, 0.5));
    QtMediaPlayer player;
    const Outcome o = playThrough(player, wav, 10000);
    ASSERT_FALSE(o.events.empty());
    EXPECT_EQ(o.events.front(), Event::Playing);
    EXPECT_EQ(o.events.back(), Event::Ended) << o.text.toStdString();
    // The sound lasts 500 ms; the limit of 400 leaves some slack but still catches a player that
    // reports the end at once.
    EXPECT_GE(o.ms, 400);
}

TEST(RealPlayer, PauseResumeAndStop) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("one.wav");
    ASSERT_TRUE(writeTestWav(wav, 1.0));
    QtMediaPlayer player;
    std::vector<Event> events;
    player.setListener([&](Event e, const QString&) { events.push_back(e); });
    auto pump = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    player.play(wav, false);
    pump(300);
    player.pause();
    pump(100);
    player.play(wav, false);
    pump(100);
    player.stop();
    // About 400 ms of the 1000 ms sound have been played by now. Waiting 1500 ms is longer than
    // the remaining 600, so an Ended from a sound that was not really stopped would show up.
    pump(1500);
    // events is declared after player and is destroyed first, so the listener that writes to it is
    // removed here.
    player.setListener(nullptr);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], Event::Playing);
    EXPECT_EQ(events[1], Event::Playing);   // the resume
    for (Event e : events)
        EXPECT_NE(e, Event::Ended);         // stopped before its end
}

TEST(RealPlayer, FilesThatAreNoSoundFail) {
    QTemporaryDir dir;
    const QString noise = dir.filePath("noise.wav");
    QFile f(noise);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A fixed pattern that starts 0, 138, 25, so the file is the same on each run and has no WAV
    // header despite its name.
    QByteArray bytes(4096, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 251);
    f.write(bytes);
    f.close();
    const QString empty = dir.filePath("empty.wav");
    // Opening for writing creates the file, and the temporary object closes it at once, leaving 0
    // bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    QtMediaPlayer player;
    for (const QString& path : {noise, empty, dir.filePath("missing.wav"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const Outcome o = playThrough(player, path, 10000);
        ASSERT_FALSE(o.events.empty());
        EXPECT_EQ(o.events.back(), Event::Failed);
        EXPECT_FALSE(o.text.isEmpty());
        // A failing file must not report Playing even briefly, or the user would see it shown as
        // playing first.
        for (Event e : o.events)
            EXPECT_NE(e, Event::Playing);
    }
}

TEST(RealPlayer, ABatchRunWaitsForTheSoundItPlays) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("tone.wav");
    ASSERT_TRUE(writeTestWav(wav, 0.5));
    const QString program = dir.filePath("play.qmx");
    QFile p(program);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    // J memory 0 holds the path; "J*S" plays it.
    p.write(QStringLiteral("0j[%1]%J*S0 1'\r\n").arg(wav).toUtf8());
    // Closing writes the buffered text to disk before the other process reads it.
    p.close();
    QProcess run;
    QElapsedTimer t;
    t.start();
    run.start(qEnvironmentVariable("TOVEXE_BIN"), {"--batch", program});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    // The sound lasts 500 ms and the timer also covers the program's start, so a run that did wait
    // cannot take less.
    EXPECT_GE(t.elapsed(), 500);
}
