// File-path cells in the database window on the offscreen platform: a plain click marks the
// cell, Ctrl and a left click opens its file, Ctrl and a right click prepares the round trip,
// and Enter runs it with a real player script while the window keeps processing its events.
#include "app/main_window.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/cell_paths.h"
#include "db/db_window.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db_fixture.h"
#include "interp/control_words_desktop.h"
#include "ui/fake_services.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct Window {
    FakeServices fakes;
    QTemporaryDir dir;
    QString path;
    Workbench wb{fakes.services()};
    MainWindow main{wb};
    DbWindow* db = nullptr;
    FakeControlDesktop desktop;

    // `rows` cells "r1.wav", "r2.wav", ... naming files of the data folder.
    explicit Window(int rows = 3) {
        QStringList values;
        for (int i = 1; i <= rows; ++i) {
            values << QStringLiteral("('r%1.wav')").arg(i);
            QFile f(dir.filePath(QStringLiteral("r%1.wav").arg(i)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QStringList schema = {QStringLiteral("CREATE TABLE p (f TEXT)"),
                              QStringLiteral("INSERT INTO p VALUES ") + values.join(u',')};
        path = makeFixture(dir, QStringLiteral("cells.sqlite"), schema);
        wb.settings.cur.DtBDr = dir.path();
        wb.settings.cur.MdPyP = QStringLiteral("player");
        deriveFolders(wb);
        setControlDesktop(wb, &desktop);
        // A yield of the round trip processes the window's events, as the real one does.
        auto timers = fakes.yield.onYield;
        fakes.yield.onYield = [timers] {
            if (timers)
                timers();
            QApplication::processEvents();
        };
        main.show();
        db = main.findChild<DbWindow*>();
        fakes.dialogs.queueOpenFile(path);
        main.findChild<QAction*>(QStringLiteral("DataBase"))->trigger();
        QApplication::processEvents();
        enter(db->tableCombo(), QStringLiteral("p"));
        enter(db->fieldCombo(), QStringLiteral("*"));
    }
    ~Window() { setControlDesktop(wb, nullptr); }
    static void enter(QComboBox* box, const QString& text) {
        box->setEditText(text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    void click(int row, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
        QTableView* grid = db->grid();
        const QRect r = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), button, mods, r.center());
        QApplication::processEvents();
    }
    QString p(int row) { return QDir::cleanPath(dir.filePath(QStringLiteral("r%1.wav").arg(row))); }
};
}  // namespace

TEST(CellsWindow, CtrlLeftClickOpensTheClickedCellsFile) {
    Window t;
    ASSERT_TRUE(t.db->grid()->isVisible());
    t.click(2, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(t.desktop.started.size(), 1);
    EXPECT_EQ(t.desktop.started[0].arguments, QStringList{t.p(2)});
    EXPECT_EQ(t.wb.f.Lbl[4].text(), t.p(2) + QStringLiteral("  Playback"));
}

TEST(CellsWindow, ARoundTripNeedsAClickedCellAndRunsWhileEventsGoOn) {
    Window t;
    t.click(1, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(dtbsOf(t.wb).LMssg2.text(), u"Cell  None Select");
    EXPECT_FALSE(t.db->inputBox()->isVisible());

    t.click(2, Qt::LeftButton, Qt::NoModifier);
    t.click(2, Qt::RightButton, Qt::ControlModifier);
    QLineEdit* input = t.db->inputBox();
    ASSERT_TRUE(input->isVisible());
    EXPECT_EQ(input->text(), u"3,3,3,t");

    setControlDesktop(t.wb, nullptr);
    const QString log = t.dir.filePath(QStringLiteral("player.log"));
    qputenv("STUB_LOG", log.toLocal8Bit());
    qputenv("STUB_SLEEP", "0.3");
    t.wb.settings.cur.MdPyP = QStringLiteral("sh \"") + QStringLiteral(STUB_PLAYER) + u'"';
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, QStringLiteral("3,1,0.1,E"));
    QTest::keyClick(input, Qt::Key_Return);
    qunsetenv("STUB_LOG");
    EXPECT_GE(ticks, 10);   // 0.6 s of players: the window's timers ran meanwhile
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(f.readAll());
    EXPECT_EQ(text.count(QStringLiteral("start ")), 2);
    EXPECT_TRUE(text.contains(t.p(2)));
    EXPECT_TRUE(text.contains(t.p(3)));
    EXPECT_EQ(t.wb.f.Lbl[1].text(), QStringLiteral("1time  LastRow [3]  ") + t.p(3));
    EXPECT_EQ(t.wb.f.Lbl[4].text(), u"RoundTrip TimesNumber[1]");
}

TEST(CellsWindow, TheGridShowsTheRowTheRoundTripIsAt) {
    Window t;
    QTableView* grid = t.db->grid();
    // The current and selected cell of the grid, seen at every yield of the round trip.
    QList<int> rows;
    auto process = t.fakes.yield.onYield;
    t.fakes.yield.onYield = [&] {
        process();
        const QModelIndex at = grid->currentIndex();
        const int row = at.isValid() && grid->selectionModel()->isSelected(at) ? at.row() + 1 : -1;
        if (rows.isEmpty() || rows.back() != row)
            rows << row;
    };
    t.click(1, Qt::LeftButton, Qt::NoModifier);
    t.click(1, Qt::RightButton, Qt::ControlModifier);
    QLineEdit* input = t.db->inputBox();
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, QStringLiteral("3,1,0,T"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_EQ(t.desktop.started.size(), 3);
    EXPECT_EQ(rows, (QList<int>{1, 2, 3}));
    // Back at the first row when the pass has ended, and only that cell selected.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->currentIndex()});
    EXPECT_EQ(dtbsOf(t.wb).DBGrd.row, 1);
}

TEST(CellsWindow, TheGridScrollsToTheRoundTripsRow) {
    Window t(200);
    QTableView* grid = t.db->grid();
    // At every yield: the current row, and whether its cell is inside the visible area.
    int lastRow = 0, hidden = 0;
    auto process = t.fakes.yield.onYield;
    t.fakes.yield.onYield = [&] {
        process();
        const QModelIndex at = grid->currentIndex();
        lastRow = std::max(lastRow, at.row() + 1);
        if (!grid->viewport()->rect().contains(grid->visualRect(at)))
            ++hidden;
    };
    t.click(1, Qt::LeftButton, Qt::NoModifier);
    t.click(1, Qt::RightButton, Qt::ControlModifier);
    QLineEdit* input = t.db->inputBox();
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, QStringLiteral("0,1,0,T"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(t.desktop.started.size(), 200);
    EXPECT_EQ(lastRow, 200);
    EXPECT_EQ(hidden, 0);
}
