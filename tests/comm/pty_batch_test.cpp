// Two `tovexe --batch` processes over the relay: one sends a J memory as "TM", the other
// receives it under CRT, prints it and exits 0.
#include "pty_relay.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// Both processes get the same TmpDr, since each call passes the same dir. The two ini files differ
// only in the device, which is one end of the relay each, and in the CmCnt text.
QString iniFor(const QTemporaryDir& dir, const QString& name, const QString& device, const char* cmCnt) {
    return writeFile(dir, name,
                     "[Main]\r\nTmpDr=" + dir.path().toUtf8() + "\r\nCmCnt=" + cmCnt + "\r\nCmDv3=" + device.toUtf8() +
                         "\r\n[Comment]\r\n");
}
}  // namespace

TEST(SerialBatchProcesses, OneSendsTheOtherReceivesUnderCrt) {
    PtyRelay relay;
    ASSERT_TRUE(relay.ok());
    relay.settleMs = 0;
    // Written by the test thread and read by the pump thread, hence atomic.
    std::atomic<bool> stop{false};
    // The test thread blocks in waitForFinished below, so a second thread has to carry the bytes
    // both ways while the two processes talk.
    std::thread pump([&] {
        while (!stop) {
            relay.pump(PtyRelay::AtoB);
            relay.pump(PtyRelay::BtoA);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    QTemporaryDir dir;
    const QString receiverIni = iniFor(dir, QStringLiteral("receiver.ini"), relay.pathB(), "J5,20,0,0,T,BF,100,N,E");
    const QString senderIni = iniFor(dir, QStringLiteral("sender.ini"), relay.pathA(), "d,20,0,0,J1,BF,100,T,E");
    const QString receiverProgram = writeFile(dir, QStringLiteral("receive.qmx"), "%CR 20%CRT , 5J' ");
    const QString senderProgram = writeFile(dir, QStringLiteral("send.qmx"), "%CR 1j[hello over the wire] %CTS ");

    QProcess receiver, sender;
    receiver.start(qEnvironmentVariable("TOVEXE_BIN"),
                   {QStringLiteral("--batch"), QStringLiteral("--ini"), receiverIni, receiverProgram});
    ASSERT_TRUE(receiver.waitForStarted());
    // waitForStarted only tells that the process runs, not that its port is open. The pause gives
    // the receiver time to listen before the sender writes.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    sender.start(qEnvironmentVariable("TOVEXE_BIN"),
                 {QStringLiteral("--batch"), QStringLiteral("--ini"), senderIni, senderProgram});
    ASSERT_TRUE(sender.waitForFinished(20000));
    ASSERT_TRUE(receiver.waitForFinished(30000));
    // The flag has to be set before the join, or the pump loop would never end.
    stop = true;
    pump.join();
    const QString out = QString::fromUtf8(receiver.readAllStandardOutput());
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
    EXPECT_EQ(receiver.exitCode(), 0) << receiver.readAllStandardError().toStdString();
    // The words stand only in the sender's program, so finding them in the receiver's output shows
    // that they crossed the line. The exit codes alone would not.
    EXPECT_TRUE(out.contains(u"hello over the wire")) << out.toStdString();
}
