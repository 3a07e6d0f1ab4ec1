// The round trip on the fake player and clock: the play and stop sequence over rows and
// passes with the main window's labels, the stop and resume keys, the end key, the input's
// numbers, and mode "E" waiting for the outer program (a fake one, and a real script).
#include "app/key_dispatch.h"
#include "cells_fixture.h"
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {
using Phase = RoundTripState::Phase;

// Names run r1.wav to rN.wav, so row i of the grid holds the file that p(i) and lastPlay() spell.
QList<QVariant> wavRows(int n) {
    QList<QVariant> rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringLiteral("r%1.wav").arg(i);
    return rows;
}

// Cells with a file on disk for each row and a hook run at the end of every yield. roundTrip()
// returns only when the trip has ended or stopped, so a key press or a player event in mid-trip
// has to come from that hook. The handler captures this, so a Trip must stay where it was built.
struct Trip : Cells {
    explicit Trip(const QList<QVariant>& rows) : Cells(rows) {
        for (const QVariant& v : rows)
            file(v.toString());
        // The bench's own handler is saved before it is replaced and runs first at each yield.
        // Both functions may be empty, and calling an empty std::function throws, hence the two
        // checks.
        base = bench.fakes().yield.onYield;
        bench.fakes().yield.onYield = [this] {
            if (base)
                base();
            if (hook)
                hook();
        };
    }
    QString p(int row) { return QDir::cleanPath(dir.filePath(QStringLiteral("r%1.wav").arg(row))); }
    // Searches backwards and passes over "stop" entries, so a row's name is still returned after
    // its file was stopped. Empty until something has played.
    QString lastPlay() {
        const auto& calls = bench.fakes().media.calls;
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == u"play")
                return QFileInfo(it->path).fileName();
        return {};
    }
    // The inner player plays each file to its end at once.
    void playToEnd() {
        // Ended is sent only while MCISw is 1 or 2, so yields outside those states add no event.
        // This takes the one hook slot: a test that sets its own hook loses it.
        hook = [this] {
            if (wb.f.media.MCISw == 1 || wb.f.media.MCISw == 2)
                bench.fakes().media.send(IMediaPlayer::Event::Ended);
        };
    }
    std::function<void()> base, hook;
};
}  // namespace

// Input "4,2,1,t" from marked row 2 means end row 4, two passes, 1 s a row, on the inner player.
// Lower-case modes use that player, upper-case ones start the outer program.
TEST(RoundTrip, ModeTPlaysEachRowForTmAndStopsItPassAfterPass) {
    Trip t(wavRows(5));
    t.select(2);
    t.roundTrip(QStringLiteral("4,2,1,t"));
    EXPECT_EQ(t.playerCalls(), (QStringList{"play:r2.wav", "stop", "play:r3.wav", "stop", "play:r4.wav", "stop",
                                            "play:r2.wav", "stop", "play:r3.wav", "stop", "play:r4.wav", "stop"}));
    // Rows 2 to 4 in two passes are six plays of 1000 ms each.
    EXPECT_EQ(t.bench.fakes().clock.sleptMs(), 6000);
    EXPECT_EQ(t.wb.f.Lbl[1].text(), QStringLiteral("2time  EndRow [4]  ") + t.p(4));
    EXPECT_EQ(t.wb.f.Lbl[2].text(), QStringLiteral("2time  4Row  ") + t.p(4));
    EXPECT_EQ(t.wb.f.Lbl[3].text(), u"Tm = 1 [s]  SetNumber[2]");
    EXPECT_EQ(t.wb.f.Lbl[4].text(), u"RoundTrip TimesNumber[2]");
    // After the last pass the grid is back at the start row, not at row 4.
    EXPECT_EQ(t.d.DBGrd.row, 2);
    EXPECT_EQ(t.d.Trip.phase, Phase::Idle);
    // The cell mark went with the round trip: the next one needs a new click.
    t.roundTrip(QStringLiteral("4,2,1,t"));
    EXPECT_EQ(t.d.LMssg2.text(), u"Cell  None Select");
    // Still the six plays and six stops of the first trip: the refused one reached no player.
    EXPECT_EQ(t.playerCalls().size(), 12);
}

// End row 0 stands for the table's last row, here 3. No "stop" is expected between the plays,
// because each file ends by itself.
TEST(RoundTrip, ModeEWaitsForEachFilesEndThenTmUpToTheLastRow) {
    Trip t(wavRows(3));
    t.playToEnd();
    t.select(2);
    t.roundTrip(QStringLiteral("0,2,1.5,e"));
    EXPECT_EQ(t.playerCalls(), (QStringList{"play:r2.wav", "play:r3.wav", "play:r2.wav", "play:r3.wav"}));
    // Two rows in two passes, each followed by 1500 ms.
    EXPECT_EQ(t.bench.fakes().clock.sleptMs(), 6000);
    EXPECT_EQ(t.wb.f.Lbl[1].text(), QStringLiteral("2time  LastRow [3]  ") + t.p(3));
    EXPECT_EQ(t.wb.f.Lbl[3].text(), u"Tm = 1.5 [s]  SetNumber[2]");
}

TEST(RoundTrip, EscStopsAtARowAndCtrlF12ResumesThere) {
    Trip t(wavRows(4));
    bool pressed = false;
    t.hook = [&] {
        // The flag lets Esc through once. Ctrl+F12 plays r3.wav again, and without the flag that
        // play would be stopped as well.
        if (!pressed && t.lastPlay() == u"r3.wav") {
            pressed = true;
            runWindowKey(t.wb, Qt::Key_Escape, Qt::NoModifier);
        }
    };
    t.select(2);
    t.roundTrip(QStringLiteral("4,1,1,t"));
    EXPECT_EQ(t.d.Trip.phase, Phase::Stopped);
    EXPECT_EQ(t.wb.f.Lbl[2].text(), u"RoundTrip 処理 HLT(Code)");
    EXPECT_EQ(t.wb.f.Lbl[4].text(), t.p(3) + QStringLiteral("  Stop"));
    EXPECT_EQ(t.playerCalls(), (QStringList{"play:r2.wav", "stop", "play:r3.wav", "stop"}));
    EXPECT_EQ(t.wb.f.TInputDBSw, 12);
    runWindowKey(t.wb, Qt::Key_F12, Qt::ControlModifier);
    // Resuming starts the interrupted row over, so r3.wav appears twice, and then goes on to end
    // row 4.
    EXPECT_EQ(t.playerCalls(), (QStringList{"play:r2.wav", "stop", "play:r3.wav", "stop", "play:r3.wav", "stop",
                                            "play:r4.wav", "stop"}));
    EXPECT_EQ(t.wb.f.Lbl[4].text(), u"RoundTrip TimesNumber[1]");
    EXPECT_EQ(t.d.Trip.phase, Phase::Idle);
    // Ended: Esc is the main window's own again and Ctrl+F12 does nothing.
    t.wb.f.Lbl[2].clear();
    runWindowKey(t.wb, Qt::Key_Escape, Qt::NoModifier);
    runWindowKey(t.wb, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(t.wb.f.Lbl[2].text(), QString());
    EXPECT_EQ(t.playerCalls().size(), 8);
}

TEST(RoundTrip, TheStopKeyHidesTheInputAndTheEndKeyUnloadsTheWindow) {
    Trip t(wavRows(3));
    t.hook = [&] {
        // The phase is checked because lastPlay() still gives r1.wav after the stop; the key is
        // meant only for a running trip.
        if (t.lastPlay() == u"r1.wav" && t.d.Trip.phase == Phase::Running)
            runWindowKey(t.wb, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    };
    t.select(1);
    t.roundTrip(QStringLiteral("3,1,1,t"));
    EXPECT_EQ(t.d.Trip.phase, Phase::Stopped);
    EXPECT_EQ(t.wb.f.Lbl[2].text(), u"RoundTrip Process Stop");
    EXPECT_FALSE(t.d.TInputDtBs.isVisible());
    // The end key while stopped: the window is unloaded, nothing is reported as a stop.
    t.hook = nullptr;
    runWindowKey(t.wb, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(t.wb.f.FDtBsEnbl, 0);
    EXPECT_EQ(t.wb.f.Lbl[2].text(), u"RoundTripProcess End");
    EXPECT_FALSE(t.wb.f.BxPctrF.printLog().join(u'|').contains(QStringLiteral("ProcessStop")));
    EXPECT_EQ(t.d.Trip.phase, Phase::Idle);
    EXPECT_EQ(t.wb.f.TInputDBSw, 0);
}

// The key arrives from a yield inside roundTrip(), so the window is unloaded and the database
// closed while the trip's own call is still active. It must stop r2.wav and return without going
// on to row 3.
TEST(RoundTrip, TheEndKeyDuringAPlayUnloadsTheWindow) {
    Trip t(wavRows(3));
    t.hook = [&] {
        if (t.lastPlay() == u"r2.wav" && t.d.Trip.phase == Phase::Running)
            runWindowKey(t.wb, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    };
    t.select(1);
    t.roundTrip(QStringLiteral("3,1,1,t"));
    EXPECT_EQ(t.playerCalls(), (QStringList{"play:r1.wav", "stop", "play:r2.wav", "stop"}));
    EXPECT_EQ(t.wb.f.FDtBsEnbl, 0);
    EXPECT_FALSE(t.d.DBCnnctn);
    EXPECT_EQ(t.wb.f.Lbl[2].text(), u"RoundTripProcess End");
}

// Mode t accepts the .wav of row 1 but not the .avi of row 2. The trip then ends as Idle with the
// input hidden, not as Stopped, so there is nothing to resume.
TEST(RoundTrip, AFileTheModeCannotPlayEndsTheRoundTrip) {
    Trip t({QStringLiteral("r1.wav"), QStringLiteral("r2.avi")});
    t.select(1);
    t.roundTrip(QStringLiteral("2,1,1,t"));
    EXPECT_EQ(t.playerCalls(), (QStringList{"play:r1.wav", "stop"}));
    EXPECT_EQ(t.wb.f.Lbl[2].text(), u"Non Process File Type");
    EXPECT_EQ(t.wb.f.TInputDBSw, 0);
    EXPECT_FALSE(t.d.TInputDtBs.isVisible());
    EXPECT_EQ(t.d.Trip.phase, Phase::Idle);
}

TEST(RoundTrip, PreparingNeedsTheGridAndAMarkedCell) {
    Trip t(wavRows(2));
    DBDFCntnShw(t.wb);
    EXPECT_EQ(t.d.LMssg2.text(), u"Cell  None Select");
    // The input switch is already 12 although no cell was marked and the box stays hidden.
    EXPECT_EQ(t.wb.f.TInputDBSw, 12);
    EXPECT_FALSE(t.d.TInputDtBs.isVisible());
    t.select(2);
    DBDFCntnShw(t.wb);
    EXPECT_EQ(t.d.LMssg2.text(), u"[ EndRow,  TimesNumber,  Tm[s], Mode(t,e,T,E) ] ＋ EnterKey");
    // The suggested end row 3 is past this table's two rows; the start row comes from the marked
    // cell.
    EXPECT_EQ(t.d.TInputDtBs.text(), u"3,3,3,t");
    EXPECT_TRUE(t.d.TInputDtBs.isVisible());
    EXPECT_EQ(t.d.Trip.startRow, 2);
    // A text already typed for the round trip stays.
    t.d.TInputDtBs.setText(QStringLiteral("1,1,1,T"));
    DBDFCntnShw(t.wb);
    EXPECT_EQ(t.d.TInputDtBs.text(), u"1,1,1,T");
    textView(t.wb);
    DBDFCntnShw(t.wb);
    EXPECT_EQ(t.d.LMssg2.text(), u"Diagram  None Display");
}

// The cases share one Trip and depend on their order: a refused input must leave the numbers of
// the last accepted one. That is why the refused rows repeat 2, 3, 500 and T from the first case.
TEST(RoundTrip, TheInputIsCheckedWholeAndGoodSettingsAreKept) {
    Trip t(wavRows(3));
    t.playToEnd();
    struct Case {
        const char* input;
        bool starts;
        qint64 endRow, times, tmMs;
        char mode;
        const char* lbl2;   // when it does not start
    };
    // Accepted inputs are normalised: end row 0 is stored as 3, minus signs are dropped (-1.5
    // gives 1500 ms), empty fields give 1, 1, 3000 and t, and 0.0004 s becomes 0 ms. A wait just
    // over 86400 s is refused.
    const Case cases[] = {
        {"2,3,0.5,T", true, 2, 3, 500, 'T', nullptr},
        {"1,1,1,x", false, 2, 3, 500, 'T', "t or e or T or E   Select"},
        {"1e20,1,1,t", false, 2, 3, 500, 'T', "[ EndRow,  TimesNumber,  Tm[s] ]  Incorrect"},
        {"1E20,1,1,t", false, 2, 3, 500, 'T', "[ EndRow,  TimesNumber,  Tm[s] ]  Incorrect"},
        {"1,1,1e9,t", false, 2, 3, 500, 'T', "[ EndRow,  TimesNumber,  Tm[s] ]  Incorrect"},
        {"1,1,86400.001,t", false, 2, 3, 500, 'T', "[ EndRow,  TimesNumber,  Tm[s] ]  Incorrect"},
        {"1,99999999999,1,t", false, 2, 3, 500, 'T', "[ EndRow,  TimesNumber,  Tm[s] ]  Incorrect"},
        {"x,1,1,t", false, 2, 3, 500, 'T', "[ EndRow,  TimesNumber,  Tm[s] ]  Incorrect"},
        {"", false, 2, 3, 500, 'T', ""},
        {"0,2,1.5,e", true, 3, 2, 1500, 'e', nullptr},
        {",,,", true, 1, 1, 3000, 't', nullptr},
        {"-3,-2,-1.5,T", true, 3, 2, 1500, 'T', nullptr},
        {"no commas", true, 1, 1, 3000, 't', nullptr},
        {"1,1,0.0004,E", true, 1, 1, 0, 'E', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A finished trip takes the cell mark with it, so each case marks row 1 again. The label
        // is cleared so that a text from the case before cannot pass for this one's.
        t.select(1);
        t.wb.f.Lbl[2].clear();
        // Both players are counted, since t and e add to the media calls and T and E to the
        // started programs.
        const auto playsBefore = t.bench.fakes().media.calls.size() + size_t(t.desktop.started.size());
        t.roundTrip(QString::fromUtf8(c.input));
        const auto playsAfter = t.bench.fakes().media.calls.size() + size_t(t.desktop.started.size());
        EXPECT_EQ(playsAfter > playsBefore, c.starts);
        EXPECT_EQ(t.d.Trip.endRow, c.endRow);
        EXPECT_EQ(t.d.Trip.times, c.times);
        EXPECT_EQ(t.d.Trip.tmMs, c.tmMs);
        EXPECT_EQ(t.d.Trip.mode, QChar(c.mode));
        if (!c.starts)
            EXPECT_EQ(t.wb.f.Lbl[2].text(), QString::fromUtf8(c.lbl2));
    }
}

TEST(RoundTrip, ModeEWaitsForTheProgramTheRowStartedThenTm) {
    Trip t(wavRows(2));
    // Each fake program now counts as running until finish() is called, so the trip really has to
    // wait.
    t.desktop.watchedRuns = true;
    std::vector<int64_t> startedAt, finishedAt;
    int yields = 0;
    t.hook = [&] {
        auto& clock = t.bench.fakes().clock;
        // A start is noticed at the first yield after it. The yield count must go back to 0 here,
        // or the second program would never meet the test for exactly 5 and the trip would wait
        // forever.
        if (size_t(t.desktop.started.size()) > startedAt.size()) {
            startedAt.push_back(clock.msecs());
            yields = 0;
        }
        if (!t.desktop.watched.empty() && t.desktop.watched.back()->isRunning() && ++yields == 5) {
            finishedAt.push_back(clock.msecs());
            t.desktop.watched.back()->finish();
        }
    };
    t.select(1);
    t.roundTrip(QStringLiteral("2,1,2,E"));
    ASSERT_EQ(startedAt.size(), 2u);
    ASSERT_EQ(finishedAt.size(), 2u);
    // Tm is 2 s and counts from the program's end, not from its start.
    EXPECT_GE(startedAt[1] - finishedAt[0], 2000);
    EXPECT_GT(finishedAt[0], startedAt[0]);   // the wait went on while the program ran
    EXPECT_EQ(t.wb.f.Lbl[4].text(), u"RoundTrip TimesNumber[1]");

    // Esc while a program runs stops the round trip; the program is left alone.
    t.desktop.started.clear();
    t.desktop.watched.clear();
    // This hook finishes no program, so only Esc can end the wait.
    t.hook = [&] {
        if (!t.desktop.watched.empty() && t.d.Trip.phase == Phase::Running)
            runWindowKey(t.wb, Qt::Key_Escape, Qt::NoModifier);
    };
    t.select(1);
    t.roundTrip(QStringLiteral("2,1,2,E"));
    EXPECT_EQ(t.desktop.started.size(), 1);
    EXPECT_EQ(t.d.Trip.phase, Phase::Stopped);
    EXPECT_TRUE(t.desktop.watched[0]->isRunning());
}

// A real player script that sleeps 0.3 s: the next row starts only after it has ended, and
// the window's events keep being processed meanwhile.
TEST(RoundTrip, ModeEWithARealPlayerStartsTheNextRowAfterItsEnd) {
    Trip t(wavRows(2));
    setControlDesktop(t.wb, nullptr);
    const QString log = t.dir.filePath(QStringLiteral("player.log"));
    qputenv("STUB_LOG", log.toLocal8Bit());
    qputenv("STUB_SLEEP", "0.3");
    t.wb.settings.cur.MdPyP = QStringLiteral("sh \"") + QStringLiteral(STUB_PLAYER) + u'"';
    // The trip blocks this thread, so the 100 ms timer below can fire during it only if the yields
    // process events.
    t.hook = [] { QCoreApplication::processEvents(); };
    bool timerFired = false;
    QTimer::singleShot(100, [&] { timerFired = true; });
    t.select(1);
    t.roundTrip(QStringLiteral("2,1,0.2,E"));
    qunsetenv("STUB_LOG");
    EXPECT_TRUE(timerFired);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<qint64> starts, ends;
    QStringList args;
    for (const QString& line : QString::fromLocal8Bit(f.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("start ")))
            starts << line.mid(6).toLongLong();
        else if (line.startsWith(QStringLiteral("end ")))
            ends << line.mid(4).toLongLong();
        else if (line.startsWith(QStringLiteral("arg ")))
            args << line.mid(4);
    }
    ASSERT_EQ(starts.size(), 2);
    ASSERT_EQ(ends.size(), 2);
    // The stamps are the script's own: the second player may not start before the first has logged
    // its end.
    EXPECT_GE(starts[1], ends[0]);
    EXPECT_EQ(args, (QStringList{t.p(1), t.p(2)}));
    // Two rows with 200 ms after each; these waits pass on the fake clock, while the script sleeps
    // in real time.
    EXPECT_GE(t.bench.fakes().clock.sleptMs(), 400);
}
