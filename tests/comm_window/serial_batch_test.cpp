// A run without a window (the batch runner's loop) on the real timers: a HLT by code while
// CRT waits is held until a transfer arrives, or until CRT's deadline.
#include <QWidget>
#include "comm/serial_frame.h"
#include "comm/serial_words.h"
#include "core/workbench.h"
#include "interp/run.h"
#include "interp/timers.h"
#include "pty_relay.h"
#include "ui/fake_services.h"
#include "ui/qt/qt_services.h"
#include <QWidget>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Runs a program text on a workbench with real Qt clock, yield and timers, its serial device 3
// being the path each test passes in. The services and the temporary folder are declared before
// the workbench, which takes pointers to them, so they are built first and destroyed last.
struct BatchBench {
    QtClock clock;
    QtYield yield;
    QtClipboard clipboard;
    FakeDialogs dialogs;
    QtTimerFactory timers;
    QTemporaryDir tmp;
    Workbench wb{Services{&clock, &yield, &clipboard, &dialogs, nullptr, &timers}};
    explicit BatchBench(const QString& device) {
        wb.programDir = tmp.path();
        wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = tmp.path();
        wb.settings.ini.CmCnt = QStringLiteral("J4,20,0,0,T,BF,100,N,E");
        wb.settings.ini.CmDv[3] = wb.settings.cur.CmDv[3] = device;
        installSerial(wb);
    }
    // The program starts first; the halts and timers it leaves pending are then served here, so
    // the log returned also holds what was printed after a halt.
    QStringList run(const QString& program) {
        wb.f.TFX->setText(program);
        wb.f.TFX->setSelStart(0);
        QmxStVB(wb);
        serveHaltsAndTimers(wb);
        return wb.f.BxPctrF.printLog();
    }
};
}  // namespace

// The single shot can fire only once the run processes events. Its 300 ms lie between the two
// bounds: at least 250 shows the halt was held, under 10000 that the transfer ended it, not the 30
// s deadline.
TEST(SerialBatch, CrtHoldsTheHaltUntilATransferArrives) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    BatchBench b(pty.slavePath());
    QTimer::singleShot(300, [&] { pty.writeMaster(QByteArray("sent later") + QByteArray(1, kEof)); });
    QElapsedTimer t;
    t.start();
    const QStringList printed = b.run(QStringLiteral("%CR 30%CRT , 5'"));
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(printed.contains(u" 5 ")) << printed.join(u'|').toStdString();
    EXPECT_EQ(b.wb.m.MmryJ[4], u"sent later");
}

// Nothing is written to the pty, so only the 1 s deadline can end the wait; the 900 ms bound
// leaves some timer slack.
TEST(SerialBatch, CrtDeadlineReleasesTheHalt) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    BatchBench b(pty.slavePath());
    QElapsedTimer t;
    t.start();
    const QStringList printed = b.run(QStringLiteral("%CR 1%CRT , 6'"));
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_TRUE(printed.contains(u" 6 ")) << printed.join(u'|').toStdString();
    EXPECT_EQ(b.wb.f.Lbl[4].text(), u"None Receive");
}
