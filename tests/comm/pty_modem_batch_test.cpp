// Two `tovexe --batch` processes over two joined scripted modems: one answers, the other dials
// from J1, sends a text memory as TM and a binary file's transfer text, escapes and hangs up;
// the answering one prints what it received and keeps the file.
#include "pty_modem.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray iniText(const QString& tmpDir, const QString& device, const char* cmCnt, const char* extra) {
    return "[Main]\r\nTmpDr=" + tmpDir.toUtf8() + "\r\nCmCnt=" + cmCnt + "\r\nCmDv3=" + device.toUtf8() +
           "\r\nATGrd=300\r\nATRpl=2000\r\n" + extra + "[Comment]\r\n";
}

QStringList batchArgs(const QString& ini, const QString& program) {
    return {QStringLiteral("--batch"), QStringLiteral("--verbose"), QStringLiteral("--ini"), ini, program};
}
}  // namespace

TEST(ModemBatchProcesses, DialAnswerSendTextAndFileThenHangUp) {
    ModemLine line;
    ASSERT_TRUE(line.ok());
    line.a.guardMs = line.b.guardMs = 250;
    line.b.waitCarrierMs = 30000;
    line.start();
    QTemporaryDir dir;
    const QString answerDir = dir.filePath(QStringLiteral("answer"));
    const QString dialDir = dir.filePath(QStringLiteral("dial"));
    QDir().mkpath(answerDir);
    QDir().mkpath(dialDir);
    QByteArray data(3000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i % 256);   // every byte value, code 26 and "+" included
    const QString dataFile = writeFile(dir.filePath(QStringLiteral("data.bin")), data);

    // The answering side: AT A, the modem's words into J2 for a second, then data.
    const QString answerIni = writeFile(dir.filePath(QStringLiteral("answer.ini")),
                                        iniText(answerDir, line.b.devicePath(), "J5,50,0,0,T,BF,100,N,E", ""));
    const QString answerProgram = writeFile(dir.filePath(QStringLiteral("answer.qmx")),
                                            "%MRC %MA 1%CRT , 2J' %CR0 30%CRT , 5J' 30%CRT , %CE ");
    // The calling side: ATD from J1, its result read into J2 while the call is set up; a TM
    // from J3; the file converted to transfer text (CTF), loaded into TxtM1 and sent as it
    // stands; then the escape (ATMCM left empty: "+++"), back to data mode, the escape
    // again and the hang-up.
    const QString dialIni = writeFile(dir.filePath(QStringLiteral("dial.ini")),
                                      iniText(dialDir, line.a.devicePath(), "J2,50,0,0,J3,BF,1000,T,E", "ATMCM=\r\n"));
    const QString dialProgram = writeFile(
        dir.filePath(QStringLiteral("dial.qmx")),
        "%MRC 1j[ATD5]1jR+ %MCS 4%CRT , 2J' %MRD 3j[hello over the modems] %CTS #CmCnt[J2,50,0,0,#1,BF,1000,N,E] 7j[" +
            dataFile.toUtf8() + "] 7%CTF 8j[" + dialDir.toUtf8() + "/BTxtTmp.TXT] %JFL8T1 %CTS %MCM %MDM %MCM %MH0 %CE ");

    const QString program = qEnvironmentVariable("TOVEXE_BIN");
    QProcess answer, dial;
    answer.start(program, batchArgs(answerIni, answerProgram));
    ASSERT_TRUE(answer.waitForStarted());
    // The call is placed once the other side waits for it.
    for (int i = 0; i < 1000; ++i) {
        {
            auto hold = line.lock();
            if (line.b.received().contains("AT A\r"))
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    dial.start(program, batchArgs(dialIni, dialProgram));
    ASSERT_TRUE(dial.waitForFinished(40000));
    ASSERT_TRUE(answer.waitForFinished(40000));
    line.stop();

    const QString answerOut = QString::fromUtf8(answer.readAllStandardOutput());
    const QString answerErr = QString::fromUtf8(answer.readAllStandardError());
    const QString dialOut = QString::fromUtf8(dial.readAllStandardOutput());
    const QString dialErr = QString::fromUtf8(dial.readAllStandardError());
    const std::string why = ("answer:\n" + answerOut + answerErr + "\ndial:\n" + dialOut + dialErr + "\nA:\n" +
                             line.a.transcript() + "B:\n" + line.b.transcript())
                                .toStdString();
    EXPECT_EQ(answer.exitCode(), 0) << why;
    EXPECT_EQ(dial.exitCode(), 0) << why;
    // Both saw the connection: the answer's wait, and the dial's result in J2.
    EXPECT_TRUE(answerErr.contains(u"Modem  CONNECT 19200")) << why;
    EXPECT_TRUE(dialOut.contains(u"CONNECT 19200")) << why;
    EXPECT_TRUE(answerOut.contains(u"hello over the modems")) << why;
    QFile got(answerDir + QStringLiteral("/received/data.bin"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << why;
    EXPECT_TRUE(got.readAll() == data) << why;
    // The escape was guarded as the modem needs, answered OK, and the hang-up followed.
    const qsizetype escape = dialErr.indexOf(u"Modem  +++  Send");
    const qsizetype hangUp = dialErr.indexOf(u"Modem  AT H0  Send  (Line Connect OFF)");
    ASSERT_GE(escape, 0) << why;
    ASSERT_GT(hangUp, escape) << why;
    EXPECT_TRUE(dialErr.mid(escape, hangUp - escape).contains(u"Modem  OK")) << why;
    EXPECT_TRUE(dialErr.mid(hangUp).contains(u"Modem  OK")) << why;
    EXPECT_GE(line.a.quietBefore("+++"), 250) << why;
    EXPECT_GE(line.a.quietAfter("+++"), 250) << why;
    const QByteArray fromDial = line.a.received();
    EXPECT_TRUE(fromDial.startsWith("ATD5\r")) << why;
    EXPECT_TRUE(fromDial.endsWith("+++ATO0\r+++AT H0\r")) << why;
    EXPECT_TRUE(dialErr.mid(escape, hangUp - escape).contains(u"Modem  ATO0  Send")) << why;
    EXPECT_EQ(line.a.call(), PtyModem::Call::Idle);
    EXPECT_EQ(line.b.call(), PtyModem::Call::Idle);
}
