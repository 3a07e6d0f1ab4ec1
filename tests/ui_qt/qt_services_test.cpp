// The Qt services where they carry logic: the yield guard, timers that delete themselves,
// the busy cursor and the clipboard.
#include "ui/qt/qt_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QMessageBox>
#include <QTimer>

TEST(QtYield, ProcessesEventsAndANestedYieldReturnsAtOnce) {
    QtYield yield;
    // innerDepth starts at -1 so that a second handler that never ran cannot pass for one that ran
    // at depth 0.
    int depth = 0, runs = 0, innerDepth = -1;
    // A handler that yields again, as a timer callback inside a HLT wait would; the second
    // handler it posts must not run from inside it.
    QTimer::singleShot(0, [&] {
        ++depth;
        QTimer::singleShot(0, [&] {
            innerDepth = depth;
            ++runs;
        });
        // Must return without handling events. If it ran the second handler here, that one would
        // record depth 1, because the decrement comes after this call.
        yield.yield();
        --depth;
        ++runs;
    });
    // The second handler may need another pass, so the loop yields until both have run, with 100
    // rounds as the limit. qSleep handles no events, so the handlers run only through yield().
    for (int i = 0; i < 100 && runs < 2; ++i) {
        yield.yield();
        if (runs < 2) QTest::qSleep(1);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(innerDepth, 0);
}

TEST(QtTimers, RepeatAndMayBeDestroyedFromTheirOwnCallback) {
    QtTimerFactory factory;
    std::unique_ptr<ITimer> timer = factory.create();
    int ticks = 0;
    timer->setCallback([&] {
        // Destroys the timer, and with it the owner of this running callback, so nothing may be
        // touched after the reset.
        if (++ticks == 3) timer.reset();
    });
    timer->start(1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1);
    for (int i = 0; i < 200 && timer; ++i) QTest::qWait(2);
    EXPECT_FALSE(timer);
    // Ten times the interval: a tick still on its way after the destruction would push the count
    // past 3.
    QTest::qWait(10);
    EXPECT_EQ(ticks, 3);
}

TEST(QtWindowAndClipboard, BusyCursorIsBalancedAndTextRoundTrips) {
    {
        QtWindow window(nullptr);
        window.setBusyCursor(true);
        // Qt keeps override cursors on a stack, so a second push would need a second pop. The
        // repeated call checks that the window leaves none behind.
        window.setBusyCursor(true);
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(window.isMinimised());
        window.showWindow();   // no window: nothing happens
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a busy cursor never outlives its window";

    QtClipboard clipboard;
    clipboard.setText(QStringLiteral("日本 1.5"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("日本 1.5"));
    clipboard.clear();
    EXPECT_EQ(clipboard.text(), QString());

    QtClock clock;
    const int64_t before = clock.msecs();
    clock.sleep(20);
    // Both readings are whole milliseconds, so rounding can make a sleep of 20 look like 19.
    EXPECT_GE(clock.msecs() - before, 19);
}

TEST(QtDialogs, MessageBoxesShowPlainTextAndEscapeGivesTheCancelAnswer) {
    QtDialogs dialogs;
    const struct { IDialogs::Buttons buttons; IDialogs::Answer escape; } cases[] = {
        {IDialogs::Buttons::Ok, IDialogs::Answer::Ok},
        {IDialogs::Buttons::OkCancel, IDialogs::Answer::Cancel},
        {IDialogs::Buttons::YesNo, IDialogs::Answer::No},
        {IDialogs::Buttons::YesNoCancel, IDialogs::Answer::Cancel},
    };
    for (const auto& c : cases) {
        Qt::TextFormat format = Qt::AutoText;
        // message() blocks until the box closes, so the key press is queued beforehand and runs
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
            ASSERT_NE(box, nullptr);
            format = box->textFormat();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Under Qt::AutoText this string would count as rich text and lose its tags.
        EXPECT_EQ(dialogs.message(QStringLiteral("t"), QStringLiteral("<b>x</b>"), c.buttons), c.escape);
        EXPECT_EQ(format, Qt::PlainText);
    }
}
