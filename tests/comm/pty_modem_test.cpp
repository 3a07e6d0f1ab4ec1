// Modem commands over real ports: two workbenches on the real timers, each on a scripted modem
// of one telephone line; one dials from J1, the other answers; text passes; the guarded escape,
// the return to data mode, Line OFF; modems that answer ERROR, say nothing, ignore the escape;
// and a carrier that drops in the middle of a file.
#include <QWidget>
#include "comm/comm_state.h"
#include "comm/modem.h"
#include "comm/serial_frame.h"
#include "comm/serial_receive.h"
#include "comm/serial_send.h"
#include "comm/serial_words.h"
#include "core/workbench.h"
#include "pty_modem.h"
#include "ui/fake_services.h"
#include "ui/qt/qt_services.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {
constexpr int kGuard = 250;        // ATGrd of both workbenches
constexpr int kModemGuard = 200;   // S12 of the modems: the program's guard must cover it

// The desktop both workbenches share: one clock, one event loop, real timers.
struct Desk {
    QtClock clock;
    QtYield yield;
    QtClipboard clipboard;
    QtTimerFactory timers;
};

struct ModemBench {
    ModemBench(Desk& desk, const QString& device, const QString& cmCnt)
        : wb(Services{&desk.clock, &desk.yield, &desk.clipboard, &dialogs, nullptr, &desk.timers}) {
        wb.programDir = tmp.path();
        Settings& s = wb.settings;
        s.ini.TmpDr = s.cur.TmpDr = tmp.path();
        s.ini.CmCnt = s.cur.CmCnt = cmCnt;
        s.ini.CmDv[3] = s.cur.CmDv[3] = device;
        s.ini.ATGrd = s.cur.ATGrd = kGuard;
        s.ini.ATRpl = s.cur.ATRpl = 1500;
        installSerial(wb);
    }
    CommState& state() { return commState(wb); }
    QString lbl2() { return wb.f.Lbl[2].text(); }
    QString receiveDir() { return tmp.path() + QStringLiteral("/received"); }

    QTemporaryDir tmp;
    FakeDialogs dialogs;
    Workbench wb;
};

// Lets the event loop run until `done` holds or `ms` pass.
bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done())
            return true;
        QThread::msleep(2);
    }
    return done();
}

void pumpFor(int ms) {
    pumpUntil([] { return false; }, ms);
}

// A telephone line with a workbench on each modem: W1 calls, W2 answers.
class Call : public ::testing::Test {
protected:
    Call()
        : w1(desk, line.a.devicePath(), QStringLiteral("J6,50,0,0,J3,BF,1000,T,E")),
          w2(desk, line.b.devicePath(), QStringLiteral("J5,50,0,0,J4,BF,1000,N,E")) {
        line.a.guardMs = line.b.guardMs = kModemGuard;
        line.start();
    }
    ~Call() override {
        CmmcOff(w1.wb);
        CmmcOff(w2.wb);
        line.stop();
    }
    QByteArray receivedA() {
        auto hold = line.lock();
        return line.a.received();
    }
    // Whether the modem has written `text` to its workbench.
    bool modemSaid(PtyModem& m, const QByteArray& text) {
        auto hold = line.lock();
        QByteArray said;
        for (const PtyModem::Entry& e : m.entries())
            if (!e.fromDte)
                said += e.bytes;
        return said.contains(text);
    }
    std::string transcripts() {
        auto hold = line.lock();
        return ("A:\n" + line.a.transcript() + "B:\n" + line.b.transcript()).toStdString();
    }
    // Both in command mode; W1 dials from J1, W2 answers when its modem rings; each records
    // the modem's words into J2, then receives data normally (CR0).
    void connect() {
        CmmcStrt(w1.wb, 1);
        CmmcStrt(w2.wb, 1);
        ASSERT_EQ(w1.wb.f.CmcON, 112);
        ASSERT_EQ(w2.wb.f.CmcON, 112);
        w1.wb.m.MmryJ[1] = QStringLiteral("ATD5\r");
        CmmcSndSt(w1.wb, QStringLiteral("MdmSndC"));
        ASSERT_TRUE(pumpUntil([&] { return modemSaid(line.b, "RING"); })) << transcripts();
        CmmMdmA(w2.wb);
        ASSERT_EQ(w2.lbl2(), u"Modem  CONNECT 19200") << transcripts();
        EXPECT_FALSE(w2.state().commandMode());
        CmmcRcvRc(w2.wb);
        ASSERT_TRUE(pumpUntil([&] { return w2.wb.m.MmryJ[2].contains(u"CONNECT 19200"); })) << transcripts();
        // W1 learns of the connection from the modem text it receives.
        ASSERT_TRUE(pumpUntil([&] { return !w1.state().commandMode(); })) << transcripts();
        CmmcRcvRc(w1.wb);
        ASSERT_TRUE(pumpUntil([&] { return w1.wb.m.MmryJ[2].contains(u"CONNECT 19200"); })) << transcripts();
        w1.state().CmcMdmRcvJSw = 0;   // CR0
        w2.state().CmcMdmRcvJSw = 0;
    }

    ModemLine line;
    Desk desk;
    ModemBench w1, w2;
};

TEST_F(Call, DialAnswerTalkEscapeReturnAndLineOff) {
    ASSERT_TRUE(line.ok());
    // A direct RS-232C link: the modem commands refuse and write nothing.
    CmmcStrt(w1.wb, 0);
    ASSERT_TRUE(pumpUntil([&] { return receivedA() == receiveStartMessage(); })) << transcripts();
    CmmMdmA(w1.wb);
    EXPECT_EQ(w1.lbl2(), u"No ModemCommunication");
    CmmcStrt(w1.wb, 1);
    EXPECT_EQ(w1.lbl2(), QStringLiteral("Receive Start(コマンドMode)"));
    pumpFor(100);
    EXPECT_EQ(receivedA(), receiveStartMessage());   // nothing more: the modem would act on it

    connect();
    if (HasFatalFailure())
        return;
    // Data mode: a text passes; commands for command mode are refused unsent.
    w1.wb.m.MmryJ[3] = QStringLiteral("hello through the modems");
    CmmcSndSt(w1.wb, QStringLiteral("T"));
    EXPECT_TRUE(pumpUntil([&] { return w2.wb.m.MmryJ[5] == u"hello through the modems"; })) << transcripts();
    const QByteArray before = receivedA();
    CmmMdmH0(w1.wb);
    EXPECT_EQ(w1.lbl2(), u"Non CommandMode");
    pumpFor(50);
    EXPECT_EQ(receivedA(), before);

    // The escape, guarded on both sides as the modem needs; its OK goes to J2 under CRJ.
    w1.state().CmcMdmRcvJSw = 1;
    CmmMdmCmnd(w1.wb);
    EXPECT_EQ(w1.lbl2(), u"Modem  OK") << transcripts();
    EXPECT_TRUE(w1.state().commandMode());
    {
        auto hold = line.lock();
        EXPECT_FALSE(line.a.online());
        EXPECT_GE(line.a.quietBefore("+++"), kModemGuard);
    }
    CmmcRcvRc(w1.wb);
    EXPECT_TRUE(pumpUntil([&] { return w1.wb.m.MmryJ[2].contains(u"OK"); })) << transcripts();

    // ReOpen without CRJ: back to data mode first, then the reopen message reaches the other
    // side; the modem's words stay out of what W1 receives next.
    w1.state().CmcMdmRcvJSw = 0;
    const qsizetype mark = receivedA().size();
    CmmcStrt(w1.wb, 3);
    EXPECT_EQ(w1.lbl2(), u"DataReceive ReOpen(Modem)");
    EXPECT_FALSE(w1.state().commandMode());
    EXPECT_TRUE(pumpUntil([&] { return receivedA().size() >= mark + 5 + reopenMessage().size(); }));
    EXPECT_EQ(receivedA().mid(mark), QByteArray("ATO0\r") + reopenMessage());
    {
        auto hold = line.lock();
        EXPECT_GE(line.a.quietAfter("+++"), kModemGuard);
    }
    EXPECT_TRUE(pumpUntil([&] { return modemSaid(line.b, reopenMessage()); })) << transcripts();
    w2.wb.m.MmryJ[4] = QStringLiteral("a plain reply");
    CmmcSndSt(w2.wb, QStringLiteral("T"));
    EXPECT_TRUE(pumpUntil([&] { return !w1.wb.m.MmryJ[6].isEmpty(); })) << transcripts();
    EXPECT_EQ(w1.wb.m.MmryJ[6], u"a plain reply");

    // Line OFF from data mode: the message, the escape, the hang-up; the port closes.
    const qsizetype offMark = receivedA().size();
    CmmLineOff(w1.wb);
    EXPECT_EQ(w1.lbl2(), u"[Line OFF] Send  &  RS-232C End") << transcripts();
    EXPECT_EQ(w1.wb.f.CmcON, 0);
    EXPECT_FALSE(w1.state().line->isOpen());
    EXPECT_EQ(receivedA().mid(offMark), QByteArray("\r\nLine OFF\r\n\x1A+++AT H0\r"));
    {
        auto hold = line.lock();
        EXPECT_EQ(line.a.call(), PtyModem::Call::Idle);
        EXPECT_EQ(line.b.call(), PtyModem::Call::Idle);
    }
    EXPECT_TRUE(modemSaid(line.b, "NO CARRIER"));   // the other side was told
}

TEST_F(Call, ModemsThatMisbehave) {
    ASSERT_TRUE(line.ok());
    CmmcStrt(w1.wb, 1);
    ASSERT_EQ(w1.wb.f.CmcON, 112);
    const struct {
        std::function<void(PtyModem&)> script;
        const char* lbl2;
    } rows[] = {
        {[](PtyModem&) {}, "Modem  OK"},   // the echo is passed over
        {[](PtyModem& m) { m.answerError = true; }, "Modem  ERROR"},
        {[](PtyModem& m) { m.silent = true; }, "Modem  No Answer  ( AT H1 )"},
    };
    for (const auto& r : rows) {
        {
            auto hold = line.lock();
            line.a.answerError = line.a.silent = false;
            r.script(line.a);
        }
        CmmMdmH1(w1.wb);
        EXPECT_EQ(w1.lbl2(), QString::fromUtf8(r.lbl2));
        EXPECT_TRUE(w1.state().commandMode());
    }
    {
        auto hold = line.lock();
        line.a.answerError = line.a.silent = false;
    }
    // Garbage and an unasked RING in command mode: modem text in J2, the mode unchanged.
    {
        auto hold = line.lock();
        line.a.say(QByteArray("\x01\xfegarbage\r\n\r\nRING\r\n"), line.nowMs());
    }
    pumpFor(150);
    CmmcRcvRc(w1.wb);
    EXPECT_TRUE(pumpUntil([&] { return w1.wb.m.MmryJ[2].contains(u"RING"); })) << transcripts();
    EXPECT_TRUE(w1.state().commandMode());

    // A modem that takes the escape for data: no answer, still data mode.
    CmmcStrt(w2.wb, 1);
    w1.wb.m.MmryJ[1] = QStringLiteral("ATD5\r");
    CmmcSndSt(w1.wb, QStringLiteral("MdmSndC"));
    ASSERT_TRUE(pumpUntil([&] { return modemSaid(line.b, "RING"); })) << transcripts();
    CmmMdmA(w2.wb);
    ASSERT_TRUE(pumpUntil([&] { return !w1.state().commandMode(); })) << transcripts();
    {
        auto hold = line.lock();
        line.a.ignoreEscape = true;
    }
    CmmMdmCmnd(w1.wb);
    EXPECT_EQ(w1.lbl2(), u"Modem  No Answer  ( +++ )");
    EXPECT_FALSE(w1.state().commandMode());
    // Line OFF with a modem that answers nothing says so and closes the port all the same.
    {
        auto hold = line.lock();
        line.a.silent = true;
    }
    CmmLineOff(w1.wb);
    EXPECT_EQ(w1.lbl2(), u"[Line OFF] Send  &  RS-232C End  ( Modem No Answer )");
    EXPECT_EQ(w1.wb.f.CmcON, 0);
}

TEST_F(Call, CarrierDropInTheMiddleOfAFileKeepsOnlyWhatArrived) {
    ASSERT_TRUE(line.ok());
    connect();
    if (HasFatalFailure())
        return;
    QByteArray data(20000, Qt::Uninitialized);
    QRandomGenerator gen(22);
    gen.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    const QString file = w1.tmp.filePath(QStringLiteral("x.bin"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    {
        auto hold = line.lock();
        line.a.dropAfterBytes = 15000;   // of the 40,000 characters of transfer text
    }
    w1.state().CmcMdmRcvJSw = 1;   // what the modem says goes to J2
    w1.dialogs.queueOpenFile(file);
    CmmcSndSt(w1.wb, QStringLiteral("B"));
    // The modem's NO CARRIER puts W1 into command mode.
    EXPECT_TRUE(pumpUntil([&] { return w1.state().commandMode(); })) << transcripts();
    ASSERT_TRUE(pumpUntil([&] { return modemSaid(line.b, "NO CARRIER"); })) << transcripts();
    pumpFor(200);

    // W2 records what it has: only the bytes that arrived, kept as incomplete.
    CmmcRcvRc(w2.wb);
    const QString kept = w2.receiveDir() + QStringLiteral("/BFTmp.Bnr.incomplete");
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(kept); })) << w2.wb.f.BxPctrF.printLog().join(u'|').toStdString();
    QFile got(kept);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    const QByteArray part = got.readAll();
    EXPECT_GT(part.size(), 5000);
    EXPECT_LT(part.size(), 7500);
    EXPECT_TRUE(data.startsWith(part));
    EXPECT_FALSE(QFile::exists(w2.receiveDir() + QStringLiteral("/x.bin")));
    EXPECT_TRUE(w2.wb.f.BxPctrF.printLog().join(u'|').contains(u"BinaryFile Convert  Error  ("));

    // Line OFF in command mode: no Line OFF message and no escape, only the hang-up; the
    // send's work file goes with the port.
    ASSERT_TRUE(w1.wb.scratch);
    const QString work = QDir(w1.wb.scratch->path()).filePath(QStringLiteral("BTxtTmp.TXT"));
    EXPECT_TRUE(QFile::exists(work));
    const qsizetype mark = receivedA().size();
    CmmLineOff(w1.wb);
    EXPECT_EQ(w1.lbl2(), u"[Line OFF] Send  &  RS-232C End") << transcripts();
    EXPECT_EQ(receivedA().mid(mark), QByteArray("AT H0\r"));
    EXPECT_FALSE(QFile::exists(work));
}
}  // namespace
