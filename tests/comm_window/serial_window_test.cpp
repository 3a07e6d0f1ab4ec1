// The serial line in the main window: the menu's captions, Alt+S sending the text source over
// a pty (one piece, many pieces carried by the event loop, Esc stopping it), Shift+Ctrl+0
// stopping the receive, Shift+Ctrl+Space ending it.
#include "app/main_window.h"
#include "comm/comm_state.h"
#include "comm/serial_frame.h"
#include "comm/serial_words.h"
#include "core/workbench.h"
#include "pty_relay.h"
#include "ui/fake_services.h"
#include "ui/qt/qt_services.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {
void sendKey(QWidget* window, int key, Qt::KeyboardModifiers mods) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(target, &press);
    QApplication::processEvents();
}

QStringList captions(QWidget* window, const QString& menuTitle) {
    QStringList out;
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->title() == menuTitle)
            for (QAction* a : menu->actions())
                out << a->text().replace(QStringLiteral("&&"), QStringLiteral("&"));   // a plain "&" is doubled
    return out;
}
// The main window on real Qt services with the serial line on a pty (device 3).
struct SerialWindowBench {
    explicit SerialWindowBench(const char* cmCnt) : wb(Services{&clock, &yield, &clipboard, &dialogs, nullptr, &timers}) {
        wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = tmp.path();
        wb.settings.ini.CmCnt = QString::fromLatin1(cmCnt);
        wb.settings.ini.CmDv[3] = wb.settings.cur.CmDv[3] = pty.slavePath();
        installSerial(wb);
        window.emplace(wb);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }
    PtyPair pty;
    QTemporaryDir tmp;
    QtClock clock;
    QtYield yield;
    QtClipboard clipboard;
    FakeDialogs dialogs;
    QtTimerFactory timers;
    Workbench wb;
    std::optional<MainWindow> window;
};
}  // namespace

TEST(SerialWindow, MenuCaptionsAndKeys) {
    SerialWindowBench bench("d,50,0,0,J3,BF,100,T,E");
    ASSERT_TRUE(bench.pty.ok());
    PtyPair& pty = bench.pty;
    Workbench& wb = bench.wb;
    MainWindow& window = *bench.window;

    const QStringList comm = captions(&window, QStringLiteral("Cmmunicate(&R)"));
    for (const char* c : {"Receive Start  (RS-232C) (&S)  ( Send  Alt+S, Alt+B )", "Receive Data   Record (&K)",
                          "Data Receive   ReOpen  (&R)", "Data Receive   Stop (&Z)   Shift+Ctrl+0",
                          "Cmmunicate End   (&E)  Shift+Ctrl+Space", "Serial Port Select (&P)"})
        EXPECT_TRUE(comm.contains(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(captions(&window, QStringLiteral("InitialSetting(&I)")).contains(u"RS-232C  Initialize (&C)"));

    // Without the port on, Alt+S only says so.
    sendKey(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(wb.f.Lbl[2].text(), u"RS-232C  Non ON");

    for (QAction* a : window.findChildren<QAction*>())
        if (a->text().startsWith(u"Receive Start  (RS-232C)"))
            a->trigger();
    QApplication::processEvents();
    ASSERT_EQ(wb.f.CmcON, 112) << wb.m.TxtM[0].toStdString();
    EXPECT_EQ(pty.readMaster(), receiveStartMessage());

    wb.m.MmryJ[3] = QStringLiteral("hello");
    sendKey(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(pty.readMaster(), QByteArray("|TM|_50_hello") + QByteArray(1, kEof));

    // A send of many pieces: Alt+S returns at once, the window's event loop carries it on
    // (after the end of the last send, which waits 100 ms after its last byte).
    for (int i = 0; i < 50 && commState(wb).CmcSndSw == 1; ++i) {
        QThread::msleep(10);
        QApplication::processEvents();
    }
    ASSERT_EQ(commState(wb).CmcSndSw, 0);
    const QByteArray text = QByteArray("0123456789").repeated(2000);
    wb.m.MmryJ[3] = QString::fromLatin1(text);
    sendKey(&window, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(commState(wb).CmcSndSw, 1);
    QByteArray wire;
    for (int i = 0; i < 500 && commState(wb).CmcSndSw == 1; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        wire += pty.readAvailable();
        QThread::msleep(2);
    }
    wire += pty.readMaster();
    EXPECT_EQ(commState(wb).CmcSndSw, 0);
    EXPECT_EQ(wire, QByteArray("|TM|_24_") + text + QByteArray(1, kEof)) << wb.f.Lbl[2].text().toStdString() << " / " << wb.f.Lbl[3].text().toStdString();

    // Esc while the send waits for room (nobody reads the line): the peer gets the abandon message.
    wb.m.MmryJ[3] = QString::fromLatin1(text.repeated(10));
    for (int i = 0; i < 50 && commState(wb).CmcSndSw == 1; ++i) {
        QThread::msleep(10);
        QApplication::processEvents();
    }
    sendKey(&window, Qt::Key_S, Qt::AltModifier);
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(10);
        QApplication::processEvents();
    }
    EXPECT_EQ(commState(wb).CmcSndSw, 1);
    sendKey(&window, Qt::Key_Escape, Qt::NoModifier);
    for (int i = 0; i < 50 && commState(wb).CmcSndSw == 1; ++i) {
        QThread::msleep(10);
        QApplication::processEvents();
    }
    EXPECT_EQ(commState(wb).CmcSndSw, 0);
    EXPECT_EQ(wb.f.Lbl[3].text(), u"Send Stop");
    const QByteArray stopped = pty.readMaster();
    EXPECT_TRUE(stopped.startsWith("|TM|_25_0123456789")) << stopped.left(20).toStdString();
    EXPECT_TRUE(stopped.endsWith(abandonMessage()));
    EXPECT_LT(stopped.size(), 100000);

    // What the peer sends arrives through Timer1 into the data text box.
    pty.writeMaster(QByteArray("from peer") + QByteArray(1, kEof));
    for (int i = 0; i < 50 && !wb.f.BxTxD->text().contains(u"from peer"); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_TRUE(wb.f.BxTxD->text().contains(u"from peer"));

    sendKey(&window, Qt::Key_ParenRight, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(pty.readMaster(), receiveStopMessage());
    EXPECT_EQ(wb.m.CmcStt, 10);
    sendKey(&window, Qt::Key_Space, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(wb.f.CmcON, 0);
    EXPECT_TRUE(wb.f.BxPctrF.printLog().contains(u"RS-232C End"));
}

// The modem and conversion items, Alt+B sending a binary memory, Alt+Q opening the prompt of
// the scrambled kinds, and the modem keys refused on a direct link.
TEST(SerialWindow, BinaryAndModemKeys) {
    SerialWindowBench bench("d,50,0,0,J3,B1,100,T,E");
    ASSERT_TRUE(bench.pty.ok());
    PtyPair& pty = bench.pty;
    Workbench& wb = bench.wb;
    MainWindow& window = *bench.window;

    const QStringList comm = captions(&window, QStringLiteral("Cmmunicate(&R)"));
    for (const char* c : {"Receive Start  ( CommandMode )  (&M)     ( Send  Alt+M ) ",
                          "Receive Start  ( DataMode )  (&G)     ( Send  Alt+S , Alt+B )",
                          "+++    Send to Modem  (&C)     Shift+Ctrl+C", "ATO0  Send to Modem  (&D)    Shift+Ctrl+D",
                          "ATH1  Send to Modem  (&1)", "ATH0  Send to Modem  (&0)", "ATA   Send to Modem  (&A)",
                          "Line OFF  (&X)     ( \"Line OFF\" Send  &  End )",
                          "Convert   TextFile(DBCS)    &T)    BTxtTmp.TXT", "Convert   BinaryFile(DBCS) (&B)"})
        EXPECT_TRUE(comm.contains(QString::fromLatin1(c))) << c;

    for (QAction* a : window.findChildren<QAction*>())
        if (a->text().startsWith(u"Receive Start  (RS-232C)"))
            a->trigger();
    QApplication::processEvents();
    ASSERT_EQ(wb.f.CmcON, 112);
    pty.readMaster();

    wb.m.BnryM[1].BnryMDt = QByteArray("\x0F", 1);
    wb.m.BnryM[1].BnryMLn = 1;
    wb.m.BnryM[1].BnryMSw = 1;
    wb.m.BnryM[1].BnryMF = QStringLiteral("one.bin");
    sendKey(&window, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(pty.readMaster(), QByteArray("|BM|_20_0FZ|*|\r\n|one.bin|_1B") + QByteArray(1, kEof));

    sendKey(&window, Qt::Key_C, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(wb.f.Lbl[2].text(), u"No ModemCommunication");
    sendKey(&window, Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(wb.f.Lbl[2].text(), u"No ModemCommunication");
    EXPECT_EQ(pty.readMaster(50), QByteArray());

    sendKey(&window, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(wb.f.TInput.TInputSw, u"BnryQ");
    EXPECT_TRUE(wb.f.TInput.box->isVisible());
}
