// The inner media player's state MCISw and labels, driven through a fake player: what each
// step sends, what it refuses, and that the labels follow what the player reports.
#include "support/test_bench.h"
#include "interp/control_words_desktop.h"
#include "media/media_commands.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Event = IMediaPlayer::Event;

// Drives the media commands against a fake player that records its calls and reports only what a
// test passes to send. MCISw is 0 before anything is played, 1 once a play is requested, 2 when
// the player reports Playing, 3 when paused, and 10 after a stop, an end or a failure. The tests
// compare it with the recorded calls, the messages in Lbl[2] and the file and state shown in
// Lbl[4]. Media is installed on the workbench before each test and uninstalled while the bench
// still exists.
struct Media : ::testing::Test {
    QTemporaryDir dir;
    TestBench bench;
    Workbench& wb = bench.wb();
    FakeMediaPlayer& player = bench.fakes().media;
    FakeDialogs& dialogs = bench.fakes().dialogs;
    Media() {
        wb.settings.cur.TmpDr = dir.path();
        installMedia(wb);
    }
    ~Media() override { uninstallMedia(wb); }
    // The content is filler, since the tests depend only on name and size: a 10-byte file shows as
    // 10[B]. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString file(const QString& name, qsizetype size) {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, '\x5a'));
        return p;
    }
    int16_t state() const { return wb.f.media.MCISw; }
    QString lbl(int n) const { return wb.f.Lbl[n].text(); }
};
}  // namespace

TEST_F(Media, PlayShowsPlayOnlyWhenThePlayerPlays) {
    // The blank, # and % in the name check that the path reaches the player unchanged, not encoded
    // as a URL.
    const QString wav = file("a b#%.wav", 10);
    setMediaFile(wb, wav);
    MCIPlay_Click(wb);
    ASSERT_EQ(player.count("play"), 1);
    EXPECT_EQ(player.calls[0].path, wav);
    EXPECT_FALSE(player.calls[0].video);
    // State 1 means asked for but not yet playing, so Lbl[4] must not say Play until the Playing
    // event below moves the state to 2.
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(lbl(2), "10[B]  " + wav);
    EXPECT_FALSE(lbl(4).contains("Play"));
    MCIPlay_Click(wb);   // still starting: nothing more is sent
    EXPECT_EQ(player.count("play"), 1);
    player.send(Event::Playing);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(lbl(4), wav + "  Play");
    player.send(Event::Ended);
    EXPECT_EQ(state(), 10);
    EXPECT_EQ(lbl(4), wav + "  Stop");
    MCIPlay_Click(wb);   // the next play starts it again
    EXPECT_EQ(player.count("play"), 2);
}

TEST_F(Media, TwentyPressesStartOnePlayer) {
    setMediaFile(wb, file("x.wav", 1));
    // No event is sent between the presses, so the state stays at 1 and the 19 later ones are
    // ignored.
    for (int i = 0; i < 20; ++i)
        MCIPlay_Click(wb);
    EXPECT_EQ(player.count("play"), 1);
}

TEST_F(Media, PauseAndStopFollowTheState) {
    const QString wav = file("x.wav", 1);
    setMediaFile(wb, wav);
    MCIPs_Click(wb);   // closed: nothing
    MCIStp_Click(wb);
    EXPECT_EQ(player.count("pause") + player.count("stop"), 0);
    MCIPlay_Click(wb);
    player.send(Event::Playing);
    MCIPs_Click(wb);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(lbl(4), wav + "  HLT(Code)");
    MCIPs_Click(wb);   // paused: nothing
    EXPECT_EQ(player.count("pause"), 1);
    // Resuming is sent as another play call, which makes the count 2, and the state returns to 2
    // only after the player reports Playing again.
    MCIPlay_Click(wb);   // resumes
    EXPECT_EQ(player.count("play"), 2);
    player.send(Event::Playing);
    EXPECT_EQ(state(), 2);
    MCIStp_Click(wb);
    MCIStp_Click(wb);   // stopped: one stop only
    EXPECT_EQ(player.count("stop"), 1);
    EXPECT_EQ(state(), 10);
    EXPECT_EQ(lbl(4), wav + "  Stop");
    MCIPs_Click(wb);   // stopped: nothing
    EXPECT_EQ(player.count("pause"), 1);
}

TEST_F(Media, AFailureStopsAndSaysWhy) {
    const QString wav = file("bad.wav", 100);
    setMediaFile(wb, wav);
    MCIPlay_Click(wb);
    // The player's own text is put after "Media Error" in Lbl[2], while Lbl[4] shows the file as
    // stopped, just as after a normal end.
    player.send(Event::Failed, "Could not determine type of stream.");
    EXPECT_EQ(state(), 10);
    EXPECT_EQ(lbl(2), "Media Error  Could not determine type of stream.");
    EXPECT_EQ(lbl(4), wav + "  Stop");
    player.send(Event::Playing);   // late news changes nothing
    EXPECT_EQ(state(), 10);
    EXPECT_FALSE(lbl(4).contains("Play"));
}

TEST_F(Media, TypeRulesOfTheMenu) {
    // menuPlays tells whether the menu's play accepts the extension, video what the player is told
    // about the file. The upper-case a.WAV shows that case does not matter. Even a.txt goes to the
    // player when MCIPlay is called directly.
    const struct {
        const char* name;
        bool menuPlays;
        bool video;
    } cases[] = {
        {"a.WAV", true, false}, {"a.wma", true, false}, {"a.mpa", true, false}, {"a.avi", true, true},
        {"a.mp3", false, false}, {"a.mp4", false, true}, {"a.mpg", false, true}, {"a.txt", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one workbench. Without this reset, state 1 left by a.WAV would make the
        // next play be ignored, and old calls would spoil the counts.
        wb.f.media = {};
        player.calls.clear();
        wb.f.Lbl[2].setText(QString());
        setMediaFile(wb, file(c.name, 3));
        MCIPlay_Click(wb);
        EXPECT_EQ(player.count("play"), c.menuPlays ? 1 : 0);
        if (!c.menuPlays) {
            EXPECT_EQ(lbl(2), "Non Play File Type");
            MCIPs_Click(wb);
            EXPECT_EQ(lbl(2), "Non Process File Type");
            // The language plays every media type; what plays can always be stopped.
            MCIPlay(wb);
            EXPECT_EQ(player.count("play"), 1);
            EXPECT_EQ(player.calls.back().video, c.video);
            // No Playing event was sent, so this also shows that a play still starting up can be
            // stopped.
            MCIStp_Click(wb);
            EXPECT_EQ(player.count("stop"), 1);
        }
    }
}

TEST_F(Media, NoFileNoPlay) {
    MCIPlay_Click(wb);
    MCIPlay(wb);
    EXPECT_TRUE(player.calls.empty());
    EXPECT_EQ(state(), 0);
}

TEST_F(Media, FileSelectRecordsInBinaryMemoryZero) {
    const QString wav = file("s.wav", 1234);
    // The fake dialog hands out this path as the user's choice when the command asks for a file.
    dialogs.queueOpenFile(wav);
    MCIFlOpn_Click(wb);
    EXPECT_EQ(wb.m.BnryM[0].BnryMDt.size(), 1234);
    EXPECT_EQ(lbl(2), "1234[B]");
    EXPECT_EQ(lbl(4), wav);
    EXPECT_EQ(wb.f.media.MdFPth, wav);
    // The chosen path is split into name and folder, and the folder keeps its closing slash.
    EXPECT_EQ(wb.f.dirs.PcFOpnNm, "s.wav");
    EXPECT_EQ(wb.f.dirs.PcFOpnDr, dir.path() + "/");

    // A .cda file is refused with a message, and the memory keeps the 1234 bytes of the sound
    // before it.
    const QString cda = file("t.cda", 44);
    dialogs.queueOpenFile(cda);
    MCIFlOpn_Click(wb);
    EXPECT_EQ(lbl(2), "Non Process FileType");
    EXPECT_EQ(wb.m.BnryM[0].BnryMDt.size(), 1234);   // unchanged

    // A .dat file becomes the file shown, with its size, but its 7 bytes are not recorded in the
    // memory.
    const QString other = file("t.dat", 7);
    dialogs.queueOpenFile(other);
    MCIFlOpn_Click(wb);
    EXPECT_EQ(lbl(2), "7[B]");
    EXPECT_EQ(lbl(4), other);
    EXPECT_EQ(wb.m.BnryM[0].BnryMDt.size(), 1234);

    dialogs.queueOpenFile(QString());   // cancelled
    MCIFlOpn_Click(wb);
    EXPECT_EQ(lbl(4), "");
    // A cancelled dialog empties Lbl[4] and also sets StopSw to 32755.
    EXPECT_EQ(wb.m.StopSw, 32755);
}

TEST_F(Media, AFileTooLargeForAMemoryIsStillTheFileInUse) {
    const QString small = file("s.wav", 10);
    dialogs.queueOpenFile(small);
    MCIFlOpn_Click(wb);
    ASSERT_EQ(wb.m.BnryM[0].BnryMDt.size(), 10);
    const QString big = dir.filePath("big.mp4");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 300 << 20 is 314572800 bytes, more than a binary memory takes. The file must still be
    // selected and playable, with only the recording left out.
    ASSERT_TRUE(f.resize(qint64(300) << 20));   // sparse: nothing is written
    f.close();
    dialogs.queueOpenFile(big);
    MCIFlOpn_Click(wb);
    EXPECT_EQ(wb.f.media.MdFPth, big);
    EXPECT_EQ(lbl(4), big + "  (BnryM0 not recorded)");
    EXPECT_EQ(wb.m.BnryM[0].BnryMDt.size(), 10);   // BnryM0 keeps what it had
    MCIPlay(wb);
    EXPECT_EQ(player.count("play"), 1);
}

TEST_F(Media, FileSelectOfAFolderIsNoFileName) {
    dialogs.queueOpenFile(dir.path());
    MCIFlOpn_Click(wb);
    const QString shown = wb.f.BxPctrF.printLog().join(u'|');
    EXPECT_TRUE(shown.contains("None FileName")) << shown.toStdString();
    EXPECT_TRUE(wb.f.media.MdFPth.isEmpty());
}

TEST_F(Media, EscEndsAWaitingPlay) {
    setMediaFile(wb, file("w.wav", 5));
    // The wait lets events run through this hook. The first call finds state 1 and reports
    // Playing, which makes it 2; the next call takes the other branch and sets EscSw. The wait
    // must then stop the player once and return false.
    bench.fakes().yield.onYield = [&] {
        if (state() == 1)
            player.send(Event::Playing);
        else
            wb.m.EscSw = 1;
    };
    EXPECT_FALSE(MCIPlayWait(wb));
    EXPECT_EQ(player.count("stop"), 1);
    EXPECT_EQ(state(), 10);
}

TEST_F(Media, AWaitingPlayReturnsAtTheEnd) {
    setMediaFile(wb, file("w.wav", 5));
    // Playing comes on the first yield and Ended on the fifth. A count of exactly 5 shows that the
    // wait returns right after the end, without another yield.
    int ticks = 0;
    bench.fakes().yield.onYield = [&] {
        ++ticks;
        if (ticks == 1)
            player.send(Event::Playing);
        else if (ticks == 5)
            player.send(Event::Ended);
    };
    EXPECT_TRUE(MCIPlayWait(wb));
    EXPECT_EQ(ticks, 5);
}

TEST_F(Media, TheMediaWordsReachThePlayer) {
    const QString wav = file("p.wav", 9);
    wb.m.MmryJ[12] = wav;
    // The 12 picks the J memory that holds the path, so the word both selects the file and plays
    // it.
    const RunResult r = bench.run(QStringLiteral("%J*S12 "));
    EXPECT_EQ(player.count("play"), 1) << r.report.toStdString();
    EXPECT_EQ(wb.f.media.MdFPth, wav);
    // The pause word works only on a playing file, so the fake must report Playing first. No such
    // report follows the resume, yet %*E still sends its stop.
    player.send(Event::Playing);
    bench.run(QStringLiteral("%*P "));
    EXPECT_EQ(player.count("pause"), 1);
    bench.run(QStringLiteral("%*S "));
    EXPECT_EQ(player.count("play"), 2);
    bench.run(QStringLiteral("%*E "));
    EXPECT_EQ(player.count("stop"), 1);
}

TEST_F(Media, TheBinaryDisplayPlaysInside) {
    const QString avi = file("BnryTemp.AVI", 4);
    ASSERT_TRUE(wb.playInnerMedia);
    // The display reaches the player through this hook on the workbench. The upper-case .AVI must
    // still count as video, and the window is minimised once.
    wb.playInnerMedia(wb, avi);
    ASSERT_EQ(player.count("play"), 1);
    EXPECT_TRUE(player.calls[0].video);
    EXPECT_EQ(bench.fakes().window.minimiseCount, 1);
}
