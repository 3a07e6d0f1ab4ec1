// Runs in the real main window (offscreen): a stop from the menu ends a run whatever started
// it, a key that a menu or a dialog takes never reaches the run, and a close during a run
// stops it and closes the window only after the step loop has returned (both interpreters).
#include "app/main_window.h"
#include "core/workbench.h"
#include "host/engine_host.h"
#include "ui/fake_services.h"
#include "ui/qt/qt_services.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A program that never ends by itself: 7 printed once, then a counting loop.
const QString kEndless = QStringLiteral("7' 0m1 :L1 MI1 M1 G1");

// A workbench on the real clock and event loop, its window, and the real engine.
struct WindowBench {
    WindowBench() {
        installEngineHost(wb);
        QString error;
        wb.SbDlEntry = loadEngineFrom({qEnvironmentVariable("TOVEXE_QMX")}, error);
        EXPECT_NE(wb.SbDlEntry, nullptr) << error.toStdString();
        QApplication::setQuitOnLastWindowClosed(false);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
        tfx->setFocus();
    }
    QAction* action(const char* id) { return window.findChild<QAction*>(QString::fromLatin1(id)); }
    // A key pressed in the focused control, as the window system delivers it (sendEvent
    // lets it travel to the parents when the control does not take it).
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(target, &e);
    }
    // Calls what at the first yield of the run that follows, and stops from the menu every
    // run still active after a grace time, so that a run the window failed to stop still ends.
    void duringRun(std::function<void()> what, int graceMs = 1500) {
        QTimer::singleShot(0, &window, std::move(what));
        QObject::connect(&grace, &QTimer::timeout, &window, [this] {
            if (wb.f.PgON != 0) {
                gaveUp = true;
                action("PgOff")->trigger();
            }
        });
        grace.start(graceMs);
    }
    // Another window takes the focus, as a menu's popup does while it is open.
    void focusElsewhere() {
        other.show();
        other.activateWindow();
        QApplication::processEvents();
    }

    QtClock clock;
    QtYield yield;
    QtClipboard clipboard;
    FakeDialogs dialogs;
    QtTimerFactory timers;
    Workbench wb{Services{&clock, &yield, &clipboard, &dialogs, nullptr, &timers}};
    MainWindow window{wb};
    QPlainTextEdit* tfx = nullptr;
    QWidget other;
    QTimer grace;
    bool gaveUp = false;
};

struct StartKey {
    int key;
    const char* interpreter;
};
const StartKey kStarts[] = {{Qt::Key_F11, "VB"}, {Qt::Key_F12, "DLL"}};
}  // namespace

TEST(WindowRun, MenuStopEndsARunStartedByTheKey) {
    for (const StartKey& start : kStarts) {
        SCOPED_TRACE(start.interpreter);
        WindowBench b;
        b.tfx->setPlainText(kEndless);
        int stops = 0;
        // The stop from the menu, whose popup has the focus at that moment.
        QTimer repeat;
        QObject::connect(&repeat, &QTimer::timeout, [&] {
            if (b.wb.f.PgON == 0)
                return;
            ++stops;
            b.focusElsewhere();
            b.action("PgOff")->trigger();
        });
        repeat.start(50);
        b.press(start.key);
        repeat.stop();
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(b.wb.f.BxPctrF.printLog(), QStringList{QStringLiteral(" 7 ")});
        EXPECT_EQ(b.wb.f.PgON, 0);
        EXPECT_EQ(b.wb.f.Lbl[2].text(), QStringLiteral("Program Off"));
        EXPECT_TRUE(b.wb.f.Lbl[3].text().startsWith(QStringLiteral("PgOFF (%1)  ").arg(QLatin1String(start.interpreter))))
            << b.wb.f.Lbl[3].text().toStdString();
    }
}

TEST(WindowRun, KeysOfAMenuOrADialogNeverReachTheRun) {
    // Esc closes an open menu or a dialog; Shift+Ctrl+Alt+S and F11 pressed in a dialog are
    // the dialog's. The run goes on until the menu stops it.
    struct Case {
        const char* name;
        bool menu;
        int key;
        Qt::KeyboardModifiers mods;
    };
    const Case cases[] = {
        {"Esc in the menu", true, Qt::Key_Escape, Qt::NoModifier},
        {"Esc in a dialog", false, Qt::Key_Escape, Qt::NoModifier},
        {"stop chord in a dialog", false, Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier},
        {"F11 in a dialog", false, Qt::Key_F11, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowBench b;
        b.tfx->setPlainText(kEndless);
        QString stateAfterKey;
        b.duringRun([&] {
            QWidget* owner = nullptr;
            QDialog dialog(&b.window);
            if (c.menu) {
                QMenu* menu = b.window.menuBar()->actions().first()->menu();
                menu->popup(b.window.mapToGlobal(QPoint(10, 10)));
                owner = menu;
            } else {
                dialog.show();
                dialog.activateWindow();
                owner = &dialog;
            }
            QApplication::processEvents();
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : owner;
            if (QWidget* popup = QApplication::activePopupWidget())
                target = popup;
            QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
            QCoreApplication::sendEvent(target, &e);
            stateAfterKey = QStringLiteral("PgON=%1 HLTON=%2").arg(b.wb.f.PgON).arg(b.wb.f.HLTON);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            b.action("PgOff")->trigger();
        });
        b.press(Qt::Key_F11);
        EXPECT_EQ(stateAfterKey, QStringLiteral("PgON=1 HLTON=0"));
        EXPECT_FALSE(b.gaveUp);
        EXPECT_TRUE(b.wb.f.Lbl[3].text().startsWith(QStringLiteral("PgOFF (VB)"))) << b.wb.f.Lbl[3].text().toStdString();
        EXPECT_EQ(b.wb.f.BxPctrF.printLog(), QStringList{QStringLiteral(" 7 ")});
    }
}

TEST(WindowRun, CloseDuringARunStopsItAndClosesAfterTheLoop) {
    for (const StartKey& start : kStarts) {
        SCOPED_TRACE(start.interpreter);
        WindowBench b;
        b.tfx->setPlainText(kEndless);
        b.dialogs.queueMessage(IDialogs::Answer::No);   // the typed program is discarded
        bool visibleAfterClose = false;
        int loopsAtClose = -1;
        b.duringRun([&] {
            loopsAtClose = b.wb.f.StepLoops;
            b.window.close();
            visibleAfterClose = b.window.isVisible();
        });
        b.press(start.key);
        EXPECT_GT(loopsAtClose, 0);
        EXPECT_TRUE(visibleAfterClose);   // never closed under the running loop
        EXPECT_FALSE(b.gaveUp);
        EXPECT_EQ(b.wb.f.PgON, 0);
        EXPECT_TRUE(b.wb.f.Lbl[3].text().startsWith(QStringLiteral("PgOFF (%1)  ").arg(QLatin1String(start.interpreter))))
            << b.wb.f.Lbl[3].text().toStdString();
        // Back in the event loop, the window closes.
        QElapsedTimer t;
        t.start();
        while (b.window.isVisible() && t.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(b.window.isVisible());
        EXPECT_EQ(b.dialogs.asked().size(), 1u);   // asked once the loop had returned
    }
}

TEST(WindowRun, CloseWhileHaltedClosesAtOnce) {
    WindowBench b;
    b.tfx->setPlainText(QStringLiteral("1, 2"));
    b.press(Qt::Key_F11);
    ASSERT_EQ(b.wb.f.HLTON, QStringLiteral("VBCode"));
    b.dialogs.queueMessage(IDialogs::Answer::No);
    EXPECT_TRUE(b.window.close());
    EXPECT_FALSE(b.window.isVisible());
}
