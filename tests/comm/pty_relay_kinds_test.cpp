// Binary kinds between two workbenches over the relay, checked by what the receiver makes of
// them: a picture file shown pixel for pixel as sent, the program text scrambled (QT) kept as
// it came when the receiver has not said QON, and a sound file kept but not played unless
// CmPly asks for it.
#include "core/workbench.h"
#include "media/media_commands.h"
#include "relay_pair.h"
#include "text/paged_text.h"
#include "support/wav_fixture.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The files of the receive folder.
QStringList received(CommBench& b) { return QDir(b.receiveDir()).entryList(QDir::Files); }

// Sends the sender's binary source (CmCnt item 6), the file answered to the open dialog;
// the relay moves the bytes while the sender waits for room, the receiver polls meanwhile
// and on until `arrived` holds.
void sendBinary(RelayPair& p, const QString& file, const std::function<bool()>& arrived) {
    if (!file.isEmpty())
        p.sender.fakes().dialogs.queueOpenFile(file);
    p.sender.fakes().yield.onYield = [&p] {
        p.relay.pump(PtyRelay::AtoB);
        p.receiver.tick();
    };
    CmmcSndSt(p.sender.wb(), QStringLiteral("B"));
    p.sender.fakes().yield.onYield = nullptr;
    for (int i = 0; i < 50 && !arrived(); ++i) {
        p.relay.pump(PtyRelay::AtoB);
        p.receiver.tick();
    }
}

std::function<bool()> exists(const QString& path) {
    return [path] { return QFile::exists(path); };
}

TEST(RelayedKinds, PictureFileIsShownPixelForPixel) {
    RelayPair p(QStringLiteral("d,1000,0,0,T,PF,1000,N,E"), QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    ASSERT_TRUE(p.relay.ok());
    // An odd width (rows padded in the file) and colours no palette would keep.
    QImage sent(37, 23, QImage::Format_RGB32);
    QRandomGenerator gen(7);
    for (int y = 0; y < sent.height(); ++y)
        for (int x = 0; x < sent.width(); ++x)
            sent.setPixel(x, y, 0xff000000u | (gen.generate() & 0xffffffu));
    const QString file = p.sender.tmp.filePath(QStringLiteral("shot.bmp"));
    ASSERT_TRUE(sent.save(file, "BMP"));
    const QString out = p.receiver.receiveDir() + QStringLiteral("/shot.bmp");
    sendBinary(p, file, exists(out));

    EXPECT_EQ(readFile(out), readFile(file));
    const FMain& f = p.receiver.wb().f;
    EXPECT_EQ(f.AddPctrFName, out);
    const QImage shown = f.BxPctrM.picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), sent.size());
    for (int y = 0; y < sent.height(); ++y)
        for (int x = 0; x < sent.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), sent.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(p.receiver.wb().m.BnryM[0].BnryMDt.left(int(QFileInfo(file).size())), readFile(file));
}

TEST(RelayedKinds, ScrambledProgramTextUnderQofIsKeptAsItCame) {
    RelayPair p(QStringLiteral("d,1000,0,0,T,QT,1000,N,E"), QStringLiteral("#3,1000,0,0,T,BF,100,N,E"));
    ASSERT_TRUE(p.relay.ok());
    for (CommBench* b : {&p.sender, &p.receiver})
        b->wb().settings.cur.CmcBT = QStringLiteral("1234567890");
    const QString text = QStringLiteral("1+2= ' 秘密ではない");
    setWholeProgramText(p.sender.wb(), text);
    p.receiver.wb().m.TxtM[3] = QStringLiteral("before");
    p.receiver.state().CmcRcvQSw = 0;   // QOF
    const qsizetype from = p.relay.transcript(PtyRelay::AtoB).size();
    const QString kept = p.receiver.receiveDir() + QStringLiteral("/QT.TXT.txt");
    sendBinary(p, QString(), exists(kept));

    // Kept byte for byte as the wire carried it (less the EOF), and said so.
    const QByteArray wire = p.relay.transcript(PtyRelay::AtoB).mid(from);
    ASSERT_TRUE(wire.startsWith("|QM|_") && wire.endsWith("\x1a")) << wire.left(40).toStdString();
    EXPECT_EQ(p.receiver.wb().f.Lbl[2].text().toStdString(), ("Scrambled Data Kept  " + kept).toStdString());
    EXPECT_EQ(readFile(kept), wire.chopped(1));
    EXPECT_EQ(received(p.receiver), QStringList{QStringLiteral("QT.TXT.txt")});
    // Nothing was turned back or recorded.
    EXPECT_EQ(p.receiver.wb().m.TxtM[3], u"before");

    // The same under QON arrives as the text.
    p.receiver.state().CmcRcvQSw = 1;
    sendBinary(p, QString(), [&p, &text] { return p.receiver.wb().m.TxtM[3] == text; });
    EXPECT_EQ(p.receiver.wb().m.TxtM[3], text);
    EXPECT_EQ(received(p.receiver), QStringList{QStringLiteral("QT.TXT.txt")});
}

TEST(RelayedKinds, SoundFileIsKeptAndPlayedOnlyWithCmPly) {
    RelayPair p(QStringLiteral("d,1000,0,0,T,SF,1000,N,E"), QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    ASSERT_TRUE(p.relay.ok());
    installMedia(p.receiver.wb());
    const QString file = p.sender.tmp.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeTestWav(file, 0.05));
    ASSERT_EQ(p.receiver.wb().settings.cur.CmPly, 0);   // the default
    const QString out = p.receiver.receiveDir() + QStringLiteral("/tone.wav");
    sendBinary(p, file, exists(out));
    EXPECT_EQ(readFile(out), readFile(file));
    EXPECT_EQ(p.receiver.fakes().media.count(QStringLiteral("play")), 0);

    // Asked for: the next one plays.
    p.receiver.wb().settings.cur.CmPly = 1;
    const QString second = p.receiver.receiveDir() + QStringLiteral("/tone (1).wav");
    sendBinary(p, file, exists(second));
    EXPECT_EQ(readFile(second), readFile(file));
    EXPECT_EQ(p.receiver.fakes().media.count(QStringLiteral("play")), 1);
    uninstallMedia(p.receiver.wb());
}
}  // namespace
