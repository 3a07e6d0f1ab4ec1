// The database window on the offscreen platform, opened from the main window's "DataBase"
// command with the file dialog answered by the fake: combos, views, keys, buttons and the
// error display. A watchdog fails the test when a real modal dialog shows up.
#include "app/main_window.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/db_command.h"
#include "db/db_install.h"
#include "db/db_frame_layout.h"
#include "db/db_window.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db_fixture.h"
#include "interp/control_words_desktop.h"
#include "text/binary_memories.h"
#include "ui/fake_services.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Fails the running test when a modal dialog opens, and closes it so the test can go on.
class ModalWatchdog {
public:
    ModalWatchdog() {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected modal dialog: " << w->windowTitle().toStdString();
                w->close();
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods);
    QApplication::sendEvent(w, &release);
}

void enterIn(QComboBox* box, const QString& text) {
    box->setEditText(text);
    key(box->lineEdit(), Qt::Key_Return);
}

struct Fixture {
    ModalWatchdog watchdog;
    FakeServices fakes;
    QTemporaryDir dir;
    QString path;
    Workbench wb{fakes.services()};
    MainWindow main{wb};
    DbWindow* db = nullptr;

    Fixture() {
        QStringList schema = fixtureSchema();
        schema << QStringLiteral("CREATE TABLE f (i INTEGER, b BLOB, s TEXT, k BOOLEAN)")
               << QStringLiteral("INSERT INTO f VALUES (1, x'0001020304', 'one', 1), (2, NULL, 'two', 0), (3, NULL, '1/2/0.5', 0)")
               << QStringLiteral("CREATE TABLE e (k INTEGER)");
        path = makeFixture(dir, QStringLiteral("w.sqlite"), schema);
        wb.settings.cur.DtBDr = dir.path();
        deriveFolders(wb);
        main.show();
        db = main.findChild<DbWindow*>();
    }
    FDtBs& d() { return dtbsOf(wb); }
    void openWindow() {
        fakes.dialogs.queueOpenFile(path);
        main.findChild<QAction*>(QStringLiteral("DataBase"))->trigger();
        QApplication::processEvents();
    }
    QAction* action(const char* id) { return db->findChild<QAction*>(QString::fromLatin1(id)); }
};
}  // namespace

TEST(DbWindow, OpensFromTheMainWindowAndShowsTablesFieldsAndRecords) {
    Fixture t;
    ASSERT_NE(t.db, nullptr);
    QAction* open = t.main.findChild<QAction*>(QStringLiteral("DataBase"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    t.openWindow();
    EXPECT_TRUE(t.db->isVisible());
    EXPECT_EQ(t.wb.f.FDtBsEnbl, 1);
    EXPECT_EQ(t.wb.f.LstFrm, u"FDtBs");
    EXPECT_EQ(t.db->tableCombo()->count(), 5);
    EXPECT_EQ(t.db->tableCombo()->currentText(), u"e");
    // A second DataBase command only points at the window keys.
    open->trigger();
    EXPECT_EQ(t.wb.f.Lbl[2].text(), u"F2  or  Ctrl + F2");

    enterIn(t.db->tableCombo(), QStringLiteral("f"));
    EXPECT_EQ(t.db->fieldCombo()->count(), 5);   // four fields and "*"
    enterIn(t.db->fieldCombo(), QStringLiteral("*"));
    QTableView* grid = t.db->grid();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->model()->columnCount(), 3);  // the BLOB is left out
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), u"s");   // column 2: field 3
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), u"one");
    // F4 in the grid takes the column's field.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    key(grid, Qt::Key_F4);
    EXPECT_EQ(t.db->fieldCombo()->currentText(), u"s");
    EXPECT_EQ(t.d().RcrdSum, 3);
}

TEST(DbWindow, TextViewNavigationAndTheBinaryMemory) {
    Fixture t;
    t.openWindow();
    enterIn(t.db->tableCombo(), QStringLiteral("f"));
    t.action("TxtVw")->trigger();
    EXPECT_FALSE(t.db->grid()->isVisible());
    QPushButton* next = t.db->button("BNxt");
    ASSERT_TRUE(next->isVisible());
    enterIn(t.db->fieldCombo(), QStringLiteral("b"));
    EXPECT_EQ(t.wb.m.BnryM[0].BnryMDt, QByteArray("\x00\x01\x02\x03\x04", 5));
    enterIn(t.db->fieldCombo(), QStringLiteral("s"));
    next->click();                               // shows the data text box only
    EXPECT_TRUE(t.wb.f.BxTxD->isVisible());
    EXPECT_EQ(t.wb.f.BxTxD->text(), u"one");
    next->click();
    EXPECT_EQ(t.wb.f.BxTxD->text(), u"two");
    t.db->button("BLst")->click();
    EXPECT_EQ(t.d().RcrdCnt, 3);
    next->click();
    EXPECT_EQ(t.d().RcrdCnt, 3);
    t.db->button("BFrst")->click();
    t.db->button("BPrvs")->click();
    EXPECT_EQ(t.d().RcrdCnt, 1);
    // Back to the grid.
    t.action("GrdVw")->trigger();
    EXPECT_TRUE(t.db->grid()->isVisible());
    EXPECT_FALSE(next->isVisible());
}

TEST(DbWindow, ColumnWidthsAndCancel) {
    Fixture t;
    t.openWindow();
    enterIn(t.db->tableCombo(), QStringLiteral("f"));
    enterIn(t.db->fieldCombo(), QStringLiteral("*"));
    t.action("GrdColEach")->trigger();
    QLineEdit* input = t.db->inputBox();
    ASSERT_TRUE(input->isVisible());
    input->setText(QStringLiteral("20000"));
    emit input->textEdited(input->text());
    key(input, Qt::Key_Return);
    EXPECT_EQ(t.d().DBGrd.columnWidth(1), 100000);
    const double px = t.db->logicalDpiX() / 1440.0;
    EXPECT_EQ(t.db->grid()->columnWidth(0), int(100000 * px));
    t.db->button("BCncl")->click();
    EXPECT_FALSE(input->isVisible());
    // Ctrl+G: the last row holds "1/2/0.5" in column 2.
    t.action("GrdColAll")->trigger();
    EXPECT_EQ(t.d().DBGrd.columnWidth(1), 500);
    EXPECT_EQ(t.d().DBGrd.columnWidth(2), 1000);
    EXPECT_EQ(t.d().DBGrd.columnWidth(3), 250);
}

TEST(DbWindow, ErrorsGoToTheMainWindowsErrorDisplay) {
    Fixture t;
    t.openWindow();
    enterIn(t.db->tableCombo(), QStringLiteral("e"));
    t.action("TxtVw")->trigger();
    enterIn(t.db->fieldCombo(), QStringLiteral("k"));
    t.wb.f.BxPctrF.takePrintLog();
    t.db->button("BNxt")->click();               // no records: "None Record" (focus 0)
    const QStringList log = t.wb.f.BxPctrF.printLog();
    EXPECT_TRUE(log.join(u'|').contains(QStringLiteral("None Record"))) << log.join(u'|').toStdString();
    EXPECT_EQ(t.wb.m.TxtMF[0], u"M0Er.TXT");
    EXPECT_EQ(t.d().LMssg2.text(), QStringLiteral("None Record\r\n"));
}

TEST(DbWindow, ExitUnloadsTheWindow) {
    Fixture t;
    t.openWindow();
    t.db->button("BEnd")->click();
    EXPECT_FALSE(t.db->isVisible());
    EXPECT_EQ(t.wb.f.FDtBsEnbl, 0);
    EXPECT_FALSE(t.d().DBCnnctn);
}

TEST(DbWindow, AnOuterMediaDisplayMinimisesItWithTheMainWindow) {
    Fixture t;
    installDatabase(t.wb);
    t.openWindow();
    ASSERT_TRUE(t.db->isVisible());
    FakeControlDesktop desktop;
    setControlDesktop(t.wb, &desktop);
    t.wb.settings.cur.MdPyP = QStringLiteral("player");
    t.wb.settings.cur.TmpDr = t.dir.path();
    deriveFolders(t.wb);
    setBinaryMemory(t.wb, 1, QByteArray("ID3"), QStringLiteral("/src/song.mp3"));
    t.wb.f.BnryOtSw = 1;
    BnryMmryShw(t.wb, 1);
    QApplication::processEvents();
    EXPECT_EQ(desktop.started.size(), 1);
    EXPECT_EQ(desktop.hides, 1);
    EXPECT_TRUE(t.db->isMinimized());
    setControlDesktop(t.wb, nullptr);
}

TEST(DbWindow, SearchFromTheComboWithItsHistory) {
    Fixture t;
    t.openWindow();
    enterIn(t.db->tableCombo(), QStringLiteral("f"));
    enterIn(t.db->fieldCombo(), QStringLiteral("*"));
    ASSERT_NE(t.action("SrchChr"), nullptr);
    EXPECT_EQ(t.action("SrchChr")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    t.action("SrchFld")->trigger();
    QComboBox* search = t.db->findChild<QComboBox*>(QStringLiteral("CmbSrch"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->currentText(), u"[]");
    enterIn(search, QStringLiteral("1[>1]"));
    EXPECT_EQ(t.db->grid()->model()->rowCount(), 2);
    EXPECT_EQ(t.db->grid()->model()->index(0, 1).data().toString(), u"two");
    t.action("SrchChr")->trigger();
    enterIn(search, QStringLiteral("%o%"));
    EXPECT_EQ(t.db->grid()->model()->rowCount(), 2);   // "one", "two"
    EXPECT_EQ(search->count(), 2);
    // Shift+Del takes the shown text out of the list.
    search->setEditText(QStringLiteral("1[>1]"));
    key(search->lineEdit(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(search->count(), 1);
    EXPECT_EQ(search->itemText(0), u"%o%");
    EXPECT_EQ(t.d().LMssg2.text(), u"1[>1]  Delete from List");
}

TEST(DbWindow, TheEnterRightAfterADropDownChoiceRunsNothing) {
    Fixture t;
    t.openWindow();
    enterIn(t.db->tableCombo(), QStringLiteral("f"));
    enterIn(t.db->fieldCombo(), QStringLiteral("*"));
    t.action("SrchChr")->trigger();
    QComboBox* search = t.db->findChild<QComboBox*>(QStringLiteral("CmbSrch"));
    enterIn(search, QStringLiteral("%w%"));
    enterIn(search, QStringLiteral("%ne%"));
    auto shown = [&] { return t.db->grid()->model()->index(0, 1).data().toString(); };
    ASSERT_EQ(shown(), u"one");
    ASSERT_EQ(search->itemText(1), u"%w%");
    // "%w%" chosen in the open list with the keyboard, and an Enter at once: nothing runs.
    search->showPopup();
    QAbstractItemView* list = search->view();
    list->setCurrentIndex(list->model()->index(1, 0));
    key(list, Qt::Key_Return);
    EXPECT_EQ(search->currentText(), u"%w%");
    key(search->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(shown(), u"one");
    // Once the choice's events have run, Enter searches for it.
    QApplication::processEvents();
    key(search->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(shown(), u"two");
}

TEST(DbWindow, TheTwoViewsApplyTheirPresetsInTwips) {
    Fixture t;
    t.openWindow();
    enterIn(t.db->tableCombo(), QStringLiteral("f"));
    enterIn(t.db->fieldCombo(), QStringLiteral("*"));
    auto pixels = [](const TwipRect& r) {
        return QRect(int(std::lround(r.left / 15)), int(std::lround(r.top / 15)), int(std::lround(r.width / 15)),
                     int(std::lround(r.height / 15)));
    };
    auto offset = [&] {
        return double(t.db->geometry().top() - t.db->frameGeometry().top()) + t.db->menuBar()->height();
    };
    const QRect screen = t.db->screen()->availableGeometry();
    const TwipRect screenTw{screen.x() * 15.0, screen.y() * 15.0, screen.width() * 15.0, screen.height() * 15.0};
    // The grid view: maximised, the grid below the messages, "Exit" and "Cancel" from the right.
    ASSERT_TRUE(t.db->isMaximized());
    QApplication::processEvents();
    const QRect frame = t.db->frameGeometry();
    DbFramePlaces p = dbFrameLayout(2, offset(), screenTw, frame.width() * 15.0, frame.height() * 15.0);
    EXPECT_EQ(t.db->grid()->geometry(), pixels(p[DbCtl::DBGrd]));
    EXPECT_EQ(t.db->button("BEnd")->geometry(), pixels(p[DbCtl::BEnd]));
    EXPECT_EQ(t.db->button("BCncl")->geometry(), pixels(p[DbCtl::BCncl]));
    EXPECT_EQ(t.db->searchCombo()->geometry(), pixels(p[DbCtl::CmbSrch]));
    // The text view: the strip of 750 pixels at the top of the screen, centred.
    t.action("TxtVw")->trigger();
    QApplication::processEvents();
    p = dbFrameLayout(0, offset(), screenTw, 0, 0);
    EXPECT_FALSE(t.db->isMaximized());
    EXPECT_EQ(t.db->frameGeometry(), pixels(p.window));
    EXPECT_EQ(t.db->frameGeometry().width(), 750);
    EXPECT_EQ(t.db->frameGeometry().top(), screen.top());
    EXPECT_EQ(t.db->button("BNxt")->geometry(), pixels(p[DbCtl::BNxt]));
    EXPECT_EQ(t.db->inputBox()->geometry().left(), 300);   // 0.4 of the width
    // Back to the grid view.
    t.action("GrdVw")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(t.db->isMaximized());
    EXPECT_EQ(t.db->grid()->geometry().left(), 12);
}

namespace {
// Runs only until a cancel stops it.
const QString kEndless = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");

// Serves the events until `done` holds or two seconds have gone.
template <class F>
bool within2s(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Starts the endless statement from the search combo and calls `during` from the events served
// while it waits (once, a little after it started). A stop that never comes ends it after a
// few seconds, as a failure.
void whileAStatementWaits(Fixture& t, const std::function<void()>& during) {
    t.wb.settings.cur.TmpDr = t.dir.path();   // the result's scratch file
    deriveFolders(t.wb);
    enterIn(t.db->tableCombo(), QStringLiteral("t1"));
    enterIn(t.db->fieldCombo(), QStringLiteral("*"));
    t.action("SrchSql")->trigger();
    int yields = 0;
    t.fakes.yield.onYield = [&] {
        ++yields;
        if (yields == 3)
            during();
        if (yields == 300) {
            ADD_FAILURE() << "the statement was not stopped";
            dbCancelRequest(t.wb);
        }
    };
    enterIn(t.db->searchCombo(), kEndless);
    t.fakes.yield.onYield = nullptr;
    EXPECT_GE(yields, 3) << t.d().LMssg2.text().toStdString() << " label " << t.d().LblSrch.text().toStdString();
    EXPECT_LT(yields, 300);
}
}  // namespace

// While a statement waits the window's menus, keys and buttons do nothing; Exit and the
// window's close stop the statement and unload the window once it has returned.
TEST(DbWindow, ExitOrCloseDuringAStatementStopsItAndThenUnloads) {
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "window closed" : "Exit clicked");
        Fixture t;
        t.openWindow();
        bool stillShown = false, gridStayed = false;
        whileAStatementWaits(t, [&] {
            t.action("TxtVw")->trigger();        // refused: the view stays as it is
            gridStayed = t.d().GrdVsbl;
            if (byClose)
                t.db->close();
            else
                t.db->button("BEnd")->click();
            stillShown = t.db->isVisible() && t.d().DBCnnctn != nullptr;
        });
        EXPECT_TRUE(gridStayed);
        EXPECT_TRUE(stillShown);   // the connection stays while the request under it runs
        EXPECT_TRUE(within2s([&] { return !t.db->isVisible(); }));
        EXPECT_EQ(t.wb.f.FDtBsEnbl, 0);
        EXPECT_FALSE(t.d().DBCnnctn);
    }
}

// Closing the main window while a statement of the database window waits stops it, and the
// main window then closes instead of waiting for the statement's end.
TEST(DbWindow, ClosingTheMainWindowStopsTheStatementUnderIt) {
    Fixture t;
    t.openWindow();
    whileAStatementWaits(t, [&] { t.main.close(); });
    EXPECT_TRUE(within2s([&] { return !t.main.isVisible(); }));
}
