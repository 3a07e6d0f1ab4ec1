// The main window's keys reach the dispatcher: Esc during a running loop halts it after
// the current command, and F11 resumes it.
#include "app/main_window.h"
#include "core/workbench.h"
#include "support/test_bench.h"
#include "ui/qt/qt_services.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
QString longSum(int n) {
    QString p = QStringLiteral("1");
    for (int i = 1; i < n; ++i)
        p += QStringLiteral("+1");
    return p + QStringLiteral("= '");
}

void sendKey(QWidget* window, int key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}
}  // namespace

TEST(WindowKeys, EscHaltsARunningLoopAndF11ResumesIt) {
    QtClock clock;
    QtYield yield;
    QtClipboard clipboard;
    FakeDialogs dialogs;
    QtTimerFactory timers;
    Workbench wb(Services{&clock, &yield, &clipboard, &dialogs, nullptr, &timers});
    MainWindow window(wb);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    wb.f.TFX->setText(longSum(30000));

    // The Esc waits in the event queue until the run lets events run.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    sendKey(&window, Qt::Key_F11);
    EXPECT_EQ(wb.f.HLTON, QStringLiteral("FrmKey"));
    EXPECT_EQ(wb.f.PgON, 1);
    EXPECT_TRUE(wb.f.Lbl[2].text().endsWith(QLatin1String("  ReOpen --> F11, F12"))) << wb.f.Lbl[2].text().toStdString();
    EXPECT_TRUE(wb.f.BxPctrF.printLog().isEmpty());

    sendKey(&window, Qt::Key_F11);
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|'), QStringLiteral(" 30000 | 30000 "));
}
