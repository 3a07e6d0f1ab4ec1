// Ctrl+left click on a file-path cell: what the path reads as, what each file type opens,
// the run question, and hostile cells given to a real player as exactly one path argument.
#include "cells_fixture.h"
#include "graph/pictures_added.h"
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

namespace {
int engineStarts = 0;
void countEngineStart(Workbench&) { ++engineStarts; }

QString lastStartedPath(const FakeControlDesktop& desktop) {
    return desktop.started.isEmpty() ? QString() : desktop.started.last().arguments.last();
}
}  // namespace

TEST(CellPaths, EmptyMissingAndOddCellsOpenNothing) {
    const QString longName = QString(4000, u'a') + QStringLiteral(".wav");
    Cells t({QVariant(), QString(), QStringLiteral("   "), QStringLiteral("gone.wav"), QStringLiteral("sub"),
             longName, QStringLiteral("C:\\a.wav"), QStringLiteral("\"gone.wav\" ")});
    QDir(t.dir.path()).mkdir(QStringLiteral("sub"));
    const char* expected[] = {"None FileName", "None FileName", "None FileName", "None File",
                              "None File",     "None File",     "None File",     "None File"};
    for (int row = 1; row <= 8; ++row) {
        SCOPED_TRACE(row);
        t.select(row);
        DBDtFlShwOt(t.wb);
        EXPECT_EQ(t.d.LMssg2.text(), QString::fromUtf8(expected[row - 1]));
        EXPECT_EQ(t.wb.m.StopSw, 1);
    }
    EXPECT_TRUE(t.desktop.started.isEmpty());
    EXPECT_TRUE(t.bench.fakes().media.calls.empty());
}

TEST(CellPaths, APathReadsLikeACommandLinePathFromTheDataFolder) {
    Cells t({QStringLiteral(" 'song.wav' "), QStringLiteral("x.txt 2#"), QStringLiteral("../up.wav")});
    const QString song = t.file(QStringLiteral("song.wav"));
    t.file(QStringLiteral("x.txt"), "1+2");
    t.select(1);
    const CellPath cell = DBDtFlShw(t.wb);
    ASSERT_TRUE(cell.ok);
    EXPECT_EQ(cell.path, song);
    EXPECT_EQ(cell.type, -2);
    EXPECT_EQ(t.d.LMssg2.text(), song + QStringLiteral("   [-2]"));
    // A trailing preset mark switches the main window before the file opens.
    t.wb.settings.cur.WndSt = 0;
    t.select(2);
    EXPECT_TRUE(DBDtFlShw(t.wb).ok);
    EXPECT_EQ(t.wb.settings.cur.WndSt, 2);
    // ".." is resolved, not passed on.
    t.select(3);
    const CellPath up = DBDtFlShw(t.wb);
    EXPECT_EQ(up.path, QDir::cleanPath(t.dir.path() + QStringLiteral("/../up.wav")));
    EXPECT_FALSE(up.path.contains(QStringLiteral("..")));
}

TEST(CellPaths, EachFileTypeOpensWhereItBelongs) {
    Cells t({QStringLiteral("a.wav"), QStringLiteral("b.avi"), QStringLiteral("c.txt"), QStringLiteral("d.ini"),
             QStringLiteral("e.lua"), QStringLiteral("f.bmp"), QStringLiteral("g.mp4")});
    const QString wav = t.file(QStringLiteral("a.wav"));
    const QString avi = t.file(QStringLiteral("b.avi"));
    t.file(QStringLiteral("c.txt"), "1+2");
    t.file(QStringLiteral("d.ini"), "[x]");
    t.file(QStringLiteral("e.lua"), "os.exit()");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(t.dir.filePath(QStringLiteral("f.bmp")), "BMP"));
    const QString mp4 = t.file(QStringLiteral("g.mp4"));

    // Sounds and videos go to the outer player: its own arguments, then the path.
    t.wb.f.FDtBsVsbl = 1;
    t.select(1);
    DBDtFlShwOt(t.wb);
    ASSERT_EQ(t.desktop.started.size(), 1);
    EXPECT_EQ(t.desktop.started[0].program, u"player");
    EXPECT_EQ(t.desktop.started[0].arguments, (QStringList{QStringLiteral("--fullscreen"), wav}));
    EXPECT_EQ(t.wb.f.Lbl[4].text(), wav + QStringLiteral("  Playback"));
    t.select(2);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(lastStartedPath(t.desktop), avi);
    t.select(7);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(lastStartedPath(t.desktop), mp4);
    EXPECT_EQ(t.wb.m.StopSw, 0);
    EXPECT_EQ(t.wb.f.FDtBsVsbl, 1);   // the window stays for an outer player

    // A text opens in the program box and the window goes.
    t.select(3);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(t.wb.f.TFX->text(), u"1+2");
    EXPECT_EQ(t.wb.f.FDtBsVsbl, 0);
    EXPECT_FALSE(t.d.Visible);
    EXPECT_EQ(t.wb.m.StopSw, 0);

    // An INI opens nothing; another type is refused.
    t.select(4);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(t.wb.f.TFX->text(), u"1+2");
    EXPECT_EQ(t.wb.m.StopSw, 0);
    t.select(5);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(t.wb.m.StopSw, 1);
    EXPECT_EQ(t.wb.f.Lbl[2].text(), u"Non Process File Type");
    EXPECT_EQ(t.d.LMssg2.text(), u"Non Process File Type");
    EXPECT_EQ(t.desktop.started.size(), 3);

    // A picture becomes the added picture.
    t.select(6);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(t.wb.m.StopSw, 0);
    EXPECT_EQ(t.wb.f.AddPctrFName, QDir::cleanPath(t.dir.filePath(QStringLiteral("f.bmp"))));
    EXPECT_EQ(t.wb.f.BxPctrM.picture().size(), QSize(8, 8));
}

TEST(CellPaths, ARunRequestIsAskedWithTheFileNamedAndNoRunsNothing) {
    Cells t({QStringLiteral("x.txt*"), QStringLiteral("x.txt *")});
    const QString x = t.file(QStringLiteral("x.txt"), "1+2");
    t.wb.QmxStDll = countEngineStart;
    engineStarts = 0;
    auto& dialogs = t.bench.fakes().dialogs;
    dialogs.queueMessage(IDialogs::Answer::No);
    t.select(1);
    DBDtFlShwOt(t.wb);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(x));
    EXPECT_EQ(t.wb.f.TFX->text(), u"1+2");   // opened, not run
    EXPECT_EQ(engineStarts, 0);
    dialogs.queueMessage(IDialogs::Answer::Yes);
    t.select(2);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(engineStarts, 1);
    EXPECT_EQ(t.wb.f.LdDlPgSt, 0);
}

// The real desktop and a player script that records its arguments: each hostile cell reaches
// it as one absolute path after the player's own arguments, and nothing is run by a shell.
TEST(CellPaths, HostileCellsReachARealPlayerAsOnePathArgument) {
    const QStringList names = {QStringLiteral("a b.wav"), QStringLiteral("--script=x.wav"), QStringLiteral("x;touch y.wav"),
                               QStringLiteral("$(touch y).wav"), QStringLiteral("`touch y`.wav")};
    QList<QVariant> cells;
    for (const QString& n : names)
        cells << n;
    Cells t(cells);
    setControlDesktop(t.wb, nullptr);   // the real QProcess start
    const QString log = t.dir.filePath(QStringLiteral("argv.log"));
    qputenv("STUB_LOG", log.toLocal8Bit());
    qputenv("STUB_SLEEP", "0");
    t.wb.settings.cur.MdPyP = QStringLiteral("sh \"") + QStringLiteral(STUB_PLAYER) + QStringLiteral("\" --own \"two words\"");
    for (int row = 1; row <= names.size(); ++row) {
        SCOPED_TRACE(names[row - 1].toStdString());
        const QString path = t.file(names[row - 1]);
        QFile::remove(log);
        t.select(row);
        DBDtFlShwOt(t.wb);
        ASSERT_TRUE(t.d.Trip.player);
        QElapsedTimer timer;
        timer.start();
        while (t.d.Trip.player->isRunning() && timer.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList args;
        for (const QString& line : QString::fromLocal8Bit(f.readAll()).split(u'\n'))
            if (line.startsWith(QStringLiteral("arg ")))
                args << line.mid(4);
        EXPECT_EQ(args, (QStringList{QStringLiteral("--own"), QStringLiteral("two words"), path}));
    }
    EXPECT_FALSE(QFile::exists(t.dir.filePath(QStringLiteral("y"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("y"))));
    qunsetenv("STUB_LOG");
}

TEST(CellPaths, TheCellIsReadThroughTheGridsViewOrderAndColumnMap) {
    Cells t({QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")});
    t.file(QStringLiteral("a.wav"));
    t.file(QStringLiteral("b.wav"));
    const QString c = t.file(QStringLiteral("c.wav"));
    ASSERT_TRUE(t.d.DBGrd.setViewOrder({2, 0, 1}));   // a grid sort shows c, a, b
    t.select(1);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(lastStartedPath(t.desktop), c);
    // Column 2 is the note field: no media file.
    t.select(1, 2);
    DBDtFlShwOt(t.wb);
    EXPECT_EQ(t.d.LMssg2.text(), u"None File");
}
