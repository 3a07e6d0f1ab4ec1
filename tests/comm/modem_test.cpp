// Modem commands on a fake line with a scripted modem: refusals outside modem or command
// mode, the receive starts, the guarded escape and its silence, results that move the
// command-mode switch, Line OFF, and the modem command send from J memory 1.
#include "comm/modem.h"
#include "comm/serial_send.h"
#include "comm_fixture.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include <gtest/gtest.h>
#include <map>

namespace {
QByteArray eof() { return QByteArray(1, char(26)); }

// A modem behind the fake line: answers each command line after it was written.
struct ScriptedModem {
    explicit ScriptedModem(CommBench& bench) : b(bench) {
        b.line->onWrite = [this](const QByteArray& bytes) {
            writes.push_back({int64_t(this->b.fakes().clock.msecs()), bytes});
            const auto it = replies.find(bytes);
            if (it != replies.end())
                this->b.line->incoming += it->second;
        };
    }
    CommBench& b;
    std::map<QByteArray, QByteArray> replies = {
        {"+++", "\r\nOK\r\n"},
        {"ATO0\r", "ATO0\r\r\nCONNECT 19200\r\n"},
        {"AT H0\r", "AT H0\r\r\nOK\r\n"},
        {"AT H1\r", "AT H1\r\r\nOK\r\n"},
        {"AT A\r", "\r\nCONNECT 19200\r\n"},
    };
    std::vector<std::pair<int64_t, QByteArray>> writes;
};

class Modem : public ::testing::Test {
protected:
    Modem() : b(QStringLiteral("d,1000,0,0,J1,BF,100,N,E")) {
        b.wb().settings.cur.ATGrd = 200;
        b.wb().settings.cur.ATRpl = 1000;
    }
    CommBench b;
};

TEST_F(Modem, RefusedOutsideModemOrCommandMode) {
    CmmMdmA(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"RS-232C   Non ON");
    b.start();
    CmmMdmA(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"No ModemCommunication");
    EXPECT_TRUE(b.line->written.isEmpty());
    CmmcStrt(b.wb(), 2);
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Receive Start(DataMode)");
    for (auto* command : {&CmmMdmA, &CmmMdmH1, &CmmMdmH0}) {
        command(b.wb());
        EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Non CommandMode");
    }
    EXPECT_TRUE(b.line->written.isEmpty());   // they would have reached the peer
    // A stop in command mode is refused.
    CmmcStrt(b.wb(), 1);
    CmmRcvStp(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Non DataMode");
}

TEST_F(Modem, CommandModeStartAndReopen) {
    b.start();
    ScriptedModem modem(b);
    b.line->written.clear();
    CmmcStrt(b.wb(), 1);
    EXPECT_EQ(b.wb().f.Lbl[2].text(), QStringLiteral("Receive Start(コマンドMode)"));
    EXPECT_TRUE(b.line->written.isEmpty());
    EXPECT_TRUE(b.state().commandMode());
    CmmRcvDtMdRStTr(b.wb());
    EXPECT_EQ(b.line->written, QByteArray("ATO0\r\r\nDataReceive ReOpen\r\n") + eof());
    EXPECT_FALSE(b.state().commandMode());   // the modem said CONNECT
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"DataReceive ReOpen(Modem)");
}

TEST_F(Modem, GuardedEscapeAndItsResult) {
    b.start();
    ScriptedModem modem(b);
    CmmcStrt(b.wb(), 2);
    b.state().CmcMdmRcvJSw = 1;   // CRJ: what the modem says goes to J2
    b.line->incoming = "data";
    b.fakes().clock.advance(50);
    CmmMdmCmnd(b.wb());
    ASSERT_EQ(modem.writes.size(), 1u);
    EXPECT_EQ(modem.writes[0].second, QByteArray("+++"));
    const int64_t sentAt = modem.writes[0].first;
    EXPECT_GE(sentAt, 50 + 200);                        // quiet for the guard time first
    EXPECT_GE(b.fakes().clock.msecs() - sentAt, 200);   // and nothing written for it after
    EXPECT_TRUE(b.state().commandMode());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Modem  OK");
    // What arrived meanwhile reaches the receiver: J2 after a record request.
    CmmcRcvRc(b.wb());
    b.tick();
    EXPECT_TRUE(b.wb().m.MmryJ[2].contains(u"OK"));
    EXPECT_TRUE(b.wb().m.MmryJ[2].startsWith(u"data"));

    // An escape the modem ignores: no answer, still data mode.
    CmmMdmDt(b.wb());
    EXPECT_FALSE(b.state().commandMode());
    modem.replies.erase("+++");
    CmmMdmCmnd(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Modem  No Answer  ( +++ )");
    EXPECT_FALSE(b.state().commandMode());
    // An empty escape setting falls back to "+++".
    b.wb().settings.cur.ATMCM.clear();
    modem.writes.clear();
    CmmMdmCmnd(b.wb());
    EXPECT_EQ(modem.writes.at(0).second, QByteArray("+++"));
}

TEST_F(Modem, ResultsMoveTheSwitch) {
    b.start();
    ScriptedModem modem(b);
    CmmcStrt(b.wb(), 1);
    CmmMdmH1(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Modem  OK");   // the echo is passed over
    modem.replies["AT A\r"] = "\r\nNO CARRIER\r\n";
    CmmMdmA(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Modem  NO CARRIER");
    EXPECT_TRUE(b.state().commandMode());
    modem.replies["AT A\r"] = "\r\n1\r\n";   // numeric result codes
    CmmMdmA(b.wb());
    EXPECT_FALSE(b.state().commandMode());
    CmmcStrt(b.wb(), 1);
    modem.replies["AT H0\r"] = "\r\nERROR\r\n";
    CmmMdmH0(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Modem  ERROR");
    modem.replies.erase("AT H0\r");
    CmmMdmH0(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Modem  No Answer  ( AT H0 )");
    // A carrier drop puts the switch into command mode.
    CmmcStrt(b.wb(), 2);
    b.line->cdHeld = false;
    b.line->events << 5;
    b.tick();
    EXPECT_TRUE(b.state().commandMode());
    EXPECT_EQ(modemResult("CONNECT 115200"), u"CONNECT");
    EXPECT_EQ(modemResult("NO DIAL TONE"), u"NO DIALTONE");
    EXPECT_EQ(modemResult("garbage"), QString());
    EXPECT_EQ(modemResult("3"), u"NO CARRIER");
}

TEST_F(Modem, TheModemsWordsMoveTheSwitchAndStayOutOfData) {
    b.start();
    ScriptedModem modem(b);
    // A dial sent from J1 is answered in the modem text (J2): CONNECT is data mode, NO CARRIER
    // command mode, also with the line cut across polls.
    CmmcStrt(b.wb(), 1);
    b.arrive("ATD5\r\r\nCONN");
    EXPECT_TRUE(b.state().commandMode());
    b.arrive("ECT 19200\r\n");
    EXPECT_FALSE(b.state().commandMode());
    b.arrive("\r\nNO CARRIER\r\n");
    EXPECT_TRUE(b.state().commandMode());
    CmmcRcvRc(b.wb());
    b.tick();
    EXPECT_TRUE(b.wb().m.MmryJ[2].contains(u"NO CARRIER"));
    // Without CRJ the return's echo and CONNECT are the modem's, not the peer's data.
    b.state().CmcMdmRcvJSw = 0;
    CmmMdmDt(b.wb());
    EXPECT_FALSE(b.state().commandMode());
    b.arrive(QByteArray("peer text") + eof());
    b.tick();
    EXPECT_EQ(dataText(b.wb()), u"peer text");
    // Data that merely reads like a result does not move the switch.
    b.arrive(QByteArray("\r\nNO CARRIER\r\n") + eof());
    EXPECT_FALSE(b.state().commandMode());
}

TEST_F(Modem, LineOffFromDataMode) {
    b.start();
    ScriptedModem modem(b);
    CmmcStrt(b.wb(), 2);
    int64_t dtrLow = -1, closed = -1;
    b.line->onDtr = [&](bool on) {
        if (!on && dtrLow < 0)
            dtrLow = b.fakes().clock.msecs();
    };
    b.line->onClose = [&] { closed = b.fakes().clock.msecs(); };
    CmmLineOff(b.wb());
    ASSERT_EQ(modem.writes.size(), 3u);
    EXPECT_EQ(modem.writes[0].second, QByteArray("\r\nLine OFF\r\n") + eof());
    EXPECT_EQ(modem.writes[1].second, QByteArray("+++"));
    EXPECT_EQ(modem.writes[2].second, QByteArray("AT H0\r"));
    EXPECT_GE(modem.writes[1].first - modem.writes[0].first, 200);
    EXPECT_GE(modem.writes[2].first - modem.writes[1].first, 200);
    EXPECT_FALSE(b.line->isOpen());
    EXPECT_GE(closed - dtrLow, 500);
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"[Line OFF] Send  &  RS-232C End");
    EXPECT_EQ(b.wb().f.CmcON, 0);

    // A modem that answers nothing: said so, the port closed all the same.
    b.start();
    CmmcStrt(b.wb(), 2);
    modem.replies.clear();
    CmmLineOff(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"[Line OFF] Send  &  RS-232C End  ( Modem No Answer )");
    EXPECT_FALSE(b.line->isOpen());
}

TEST_F(Modem, CommandSendFromJ1InPieces) {
    b.start();
    CmmcStrt(b.wb(), 1);
    b.line->writes.clear();
    b.wb().m.MmryJ[1] = QString(250, u'a');
    CmmcSndSt(b.wb(), QStringLiteral("MdmSndC"));
    ASSERT_EQ(b.line->writes.size(), 3);
    EXPECT_EQ(b.line->writes[0].size(), 100);
    EXPECT_EQ(b.line->writes[1].size(), 100);
    EXPECT_EQ(b.line->writes[2], QByteArray(50, 'a'));   // no header, no end marks
    EXPECT_EQ(b.wb().f.Lbl[4].text(), u"J1 のData Send");
}
}  // namespace
