// A round trip in mode "e" on the real inner player: each generated sound plays to its end
// before the next row starts, and a file the player cannot play ends the trip with its text.
#include "cells_fixture.h"
#include "support/wav_fixture.h"
#include "ui/qt/qt_media_player.h"
#include <QElapsedTimer>

namespace {
// The real player in place of the fake one, with the trip's yields running its events.
struct RealTrip {
    QtMediaPlayer player;
    Cells t;
    QStringList lbl4;   // every text Lbl4 showed, in order
    explicit RealTrip(const QList<QVariant>& cells) : t(cells) {
        uninstallMedia(t.wb);
        t.wb.svc.media = &player;
        installMedia(t.wb);
        t.bench.fakes().yield.onYield = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
        QObject::connect(&t.wb.f.Lbl[4], &LabelModel::changed, [this] {
            if (lbl4.isEmpty() || lbl4.back() != t.wb.f.Lbl[4].text())
                lbl4 << t.wb.f.Lbl[4].text();
        });
    }
    ~RealTrip() {
        uninstallMedia(t.wb);
        t.wb.svc.media = nullptr;
    }
};
}  // namespace

TEST(RealRoundTrip, EachSoundPlaysToItsEndBeforeTheNextRow) {
    RealTrip r({QStringLiteral("r1.wav"), QStringLiteral("r2.wav")});
    for (const char* name : {"r1.wav", "r2.wav"})
        ASSERT_TRUE(writeTestWav(r.t.dir.filePath(QString::fromLatin1(name)), 0.3));
    const QString p1 = QDir::cleanPath(r.t.dir.filePath(QStringLiteral("r1.wav")));
    const QString p2 = QDir::cleanPath(r.t.dir.filePath(QStringLiteral("r2.wav")));
    r.t.select(1);
    QElapsedTimer clock;
    clock.start();
    r.t.roundTrip(QStringLiteral("2,1,0,e"));
    EXPECT_GE(clock.elapsed(), 500);   // two sounds of 0.3 s, one after the other
    EXPECT_EQ(r.t.wb.f.Lbl[4].text(), u"RoundTrip TimesNumber[1]") << r.lbl4.join(u'|').toStdString();
    EXPECT_EQ(r.lbl4.join(u'|').toStdString(),
              (QStringList{p1 + "  Playback", p1, p1 + "  Play", p1 + "  Stop", p2 + "  Playback", p2, p2 + "  Play",
                           p2 + "  Stop", "RoundTrip TimesNumber[1]"}).join(u'|').toStdString());
    EXPECT_EQ(r.t.d.Trip.phase, RoundTripState::Phase::Idle);
}

TEST(RealRoundTrip, AFileThePlayerCannotPlayEndsTheTripWithItsText) {
    RealTrip r({QStringLiteral("r1.wav"), QStringLiteral("noise.wav")});
    ASSERT_TRUE(writeTestWav(r.t.dir.filePath(QStringLiteral("r1.wav")), 0.2));
    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    r.t.file(QStringLiteral("noise.wav"), noise);
    r.t.select(1);
    r.t.roundTrip(QStringLiteral("2,3,0,e"));
    EXPECT_TRUE(r.t.wb.f.Lbl[2].text().startsWith(QStringLiteral("Media Error  "))) << r.t.wb.f.Lbl[2].text().toStdString();
    EXPECT_GT(r.t.wb.f.Lbl[2].text().size(), QStringLiteral("Media Error  ").size());
    EXPECT_EQ(r.t.d.Trip.phase, RoundTripState::Phase::Idle);
    EXPECT_EQ(r.t.wb.f.TInputDBSw, 0);
    EXPECT_EQ(r.t.d.Trip.counter, 0);   // the first pass never ended
}
