// The send machine on a fake line that holds what is written until the test lets it drain:
// a piece goes out only when the line has room, the next one on the line's written signal,
// Esc, CTS, DSR and a closed port stop it at its next piece, and a send the window's event
// loop carries (menus, keys) puts the same bytes in the same pieces as one the language waits for.
#include "comm/send_machine.h"
#include "comm/serial_frame.h"
#include "comm/serial_send.h"
#include "comm_fixture.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Output buffer 512 bytes, pieces of 200 characters, J7 as "TM" with CmTxE and EOF.
constexpr const char* kCnt = "d,1000,0,0,J7,BF,200,T,TE";
constexpr const char* kSet = "3,32500,512,2,19200,N,8,1";
const QString kText = QStringLiteral("0123456789").repeated(65);
const QByteArray kWire = typedHeader(QStringLiteral("TM"), 650) + kText.toLatin1() + "*TxtEnd*" + QByteArray(1, kEof);

struct HeldLine : CommBench {
    HeldLine(const char* cnt = kCnt) : CommBench(QString::fromLatin1(cnt), QString::fromLatin1(kSet)) {
        start();
        line->writes.clear();
        line->holdWrites = true;
        wb().m.MmryJ[7] = kText;
    }
    // The line drains everything; the event loop turns once.
    void drainAll() {
        line->drain(line->queued);
        fakes().advance(0);
    }
    SendMachine::Phase phase() { return state().send ? state().send->phase() : SendMachine::Phase::Ended; }
};

TEST(SerialSendMachine, PiecesGoOutWhenTheLineHasRoomAndOnItsWrittenSignal) {
    HeldLine b;
    startSend(b.wb(), QStringLiteral("T"));
    // Header and first piece are in; the send goes on from the event loop.
    EXPECT_EQ(b.line->written, kWire.left(208));
    EXPECT_EQ(b.state().CmcSndSw, 1);
    const int yields = b.fakes().yield.count();
    b.fakes().advance(1000);   // the second piece; the third would pass the 512-byte buffer
    EXPECT_EQ(b.line->written, kWire.left(408));
    EXPECT_EQ(b.fakes().yield.count(), yields);   // ticks come and go, nothing loops
    // The line takes 100 bytes: room for the next piece at the next turn.
    b.line->drain(100);
    EXPECT_EQ(b.line->written.size(), 408);
    b.fakes().advance(0);
    EXPECT_EQ(b.line->written, kWire.left(608));
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"Send [0] 50[Chrctr]");
    for (int i = 0; i < 10 && b.phase() == SendMachine::Phase::Pieces; ++i)
        b.drainAll();
    EXPECT_EQ(b.line->written, kWire);
    EXPECT_EQ(b.line->writes.size(), 5);   // header and four pieces, the last with both ends
    // Written is not sent: the send ends when the line has emptied, and 100 ms later.
    EXPECT_EQ(b.phase(), SendMachine::Phase::Draining);
    b.fakes().advance(50);
    EXPECT_EQ(b.state().CmcSndSw, 1);
    b.drainAll();
    EXPECT_TRUE(b.wb().f.Lbl[2].text().startsWith(u"Send End(Program) ["));
    EXPECT_TRUE(b.wb().f.Lbl[3].text().endsWith(u"[Sec] (Send)  650[Chrctr] TM"));
    EXPECT_EQ(b.state().CmcSndSw, 1);
    b.fakes().advance(100);
    EXPECT_EQ(b.state().CmcSndSw, 0);
    EXPECT_EQ(b.state().CmcOtBfrCntSw, 1);
    EXPECT_FALSE(b.line->hasWrittenHandler());
}

TEST(SerialSendMachine, SendsCarriedByEventsAndWaitedForPutTheSameBytesInTheSamePieces) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 40; ++i)
            f.write("line of the file\r\n");
    }
    const struct {
        const char* cnt;
        const char* what;
    } rows[] = {{kCnt, "T"}, {"d,1000,0,0,J7,BF,70,N,N", "T"}, {"d,1000,0,0,TF,BF,100,N,E", "T"},
                {"d,1000,0,0,J7,B1,10,N,E", "B"}, {"d,1000,0,0,T,BF,10,N,E", "MdmSndC"}};
    for (const auto& r : rows) {
        QList<QByteArray> pieces[2];
        for (int mode = 0; mode < 2; ++mode) {
            HeldLine b(r.cnt);
            b.wb().m.MmryJ[1] = QStringLiteral("ATDT 0123456789 0123456789");
            b.wb().m.BnryM[1] = {QByteArray("\x00\x0a\x10\xff\x1a\x5a", 6), 6, 1, QStringLiteral("x.bin")};
            b.fakes().dialogs.queueOpenFile(file);
            if (mode == 0) {
                // The language waits; the line drains whenever the window's events run.
                b.fakes().yield.onYield = [&b] {
                    b.line->drain(b.line->queued);
                    b.fakes().timers.fireDue();
                };
                CmmcSndSt(b.wb(), QString::fromLatin1(r.what));
            } else {
                startSend(b.wb(), QString::fromLatin1(r.what));
                for (int i = 0; i < 1000 && b.state().CmcSndSw == 1; ++i) {
                    b.drainAll();
                    b.fakes().advance(10);
                }
            }
            EXPECT_EQ(b.state().CmcSndSw, 0) << r.cnt;
            EXPECT_TRUE(b.wb().f.Lbl[2].text().startsWith(u"Send End(Program) [")) << r.cnt;
            pieces[mode] = b.line->writes;
        }
        EXPECT_EQ(pieces[0], pieces[1]) << r.cnt << " " << r.what;
        EXPECT_GT(pieces[0].size(), 2) << r.cnt;
    }
}

TEST(SerialSendMachine, EscCtsDsrAndAClosedPortStopAtTheNextPiece) {
    {
        // Esc after the first piece: the rest is dropped, the peer gets the abandon message.
        HeldLine b;
        startSend(b.wb(), QStringLiteral("T"));
        b.wb().m.EscSw = 1;
        b.drainAll();
        EXPECT_EQ(b.wb().f.Lbl[3].text(), u"Send Stop");
        EXPECT_EQ(b.line->written, kWire.left(208) + abandonMessage());
        EXPECT_EQ(b.state().CmcSndSw, 0);
        EXPECT_EQ(b.wb().m.EscSw, 0);
        // The next send is whole.
        b.line->holdWrites = false;
        b.line->written.clear();
        CmmcSndSt(b.wb(), QStringLiteral("T"));
        EXPECT_EQ(b.line->written, kWire);
    }
    {
        // CTS low holds the pieces back without giving up.
        HeldLine b;
        startSend(b.wb(), QStringLiteral("T"));
        b.line->ctsHeld = false;
        b.drainAll();
        b.fakes().advance(2000);
        EXPECT_EQ(b.line->written.size(), 208);
        b.line->ctsHeld = true;
        b.fakes().advance(100);
        EXPECT_EQ(b.line->written, kWire);
    }
    {
        // DSR lost: abandoned.
        HeldLine b;
        startSend(b.wb(), QStringLiteral("T"));
        b.line->dsrHeld = false;
        b.drainAll();
        EXPECT_EQ(b.wb().f.Lbl[3].text(), u"Object   None Receive    Send Stop");
        EXPECT_EQ(b.line->written, kWire.left(208) + abandonMessage());
        EXPECT_EQ(b.state().CmcSndSw, 0);
    }
    {
        // The port closed under the send: it ends without a word and lets go of the line.
        HeldLine b;
        startSend(b.wb(), QStringLiteral("T"));
        CmmcOff(b.wb());
        b.fakes().advance(20);
        EXPECT_EQ(b.phase(), SendMachine::Phase::Ended);
        EXPECT_EQ(b.state().CmcSndSw, 0);
        EXPECT_FALSE(b.line->hasWrittenHandler());
        EXPECT_EQ(b.line->written.size(), 208);
    }
}
}  // namespace
