// The real line (QSerialPort) over pseudo-terminals: the exact bytes each send and control
// message puts on the wire, transfers between two workbenches through a relay that cuts them
// where the test says, and a pty's missing modem lines counting as held.
#include "comm/serial_frame.h"
#include "comm/serial_send.h"
#include "comm_fixture.h"
#include "pty_relay.h"
#include "relay_pair.h"
#include "text/data_text_box.h"
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
QByteArray eof() { return QByteArray(1, kEof); }

// One open line is used for four sends under changing settings. Each readMaster empties the wire
// before the next step, so every comparison sees the bytes of one action alone.
TEST(SerialPty, ExactBytesOfSendsAndControlMessages) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    CommBench b(QStringLiteral("d,1000,0,0,J7,BF,100,T,TE"), QString(), pty.slavePath());
    CmmcStrt(b.wb(), 0);
    ASSERT_EQ(b.wb().f.CmcON, 112) << b.errorText().toStdString();
    // Opening the line already puts a message on the wire; it has to be read here or it would
    // stand in front of the first send.
    EXPECT_EQ(pty.readMaster(), receiveStartMessage());

    b.wb().m.MmryJ[7] = QStringLiteral("abc");
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    // With T and TE at the end of CmCnt the text goes out framed. The header's 30 is the digit 3
    // followed by no zeros, for three characters, and the end mark comes before the EOF.
    EXPECT_EQ(pty.readMaster(), QByteArray("|TM|_30_abc*TxtEnd*") + eof());
    EXPECT_TRUE(b.wb().f.Lbl[2].text().startsWith(u"Send End(Program) ["));

    b.wb().settings.cur.CmCnt = QStringLiteral("d,1000,0,0,J7,BF,100,N,N");
    ASSERT_TRUE(CmmStINI2(b.wb()));
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    // With N and N the same memory goes out bare, without header, end mark or EOF.
    EXPECT_EQ(pty.readMaster(), QByteArray("abc"));

    const QString file = b.tmp.filePath(QStringLiteral("a.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Hello\r\n");
    f.close();
    b.wb().settings.cur.CmCnt = QStringLiteral("d,1000,0,0,TF,BF,100,N,N");
    ASSERT_TRUE(CmmStINI2(b.wb()));
    b.fakes().dialogs.queueOpenFile(file);
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    // A file keeps its header, trailer and EOF even under N,N. "Hello" and its line end make 7
    // bytes, which gives 70 in the header and 7B in the trailer.
    EXPECT_EQ(pty.readMaster(), QByteArray("|TF|_70_Hello\r\nZ|*|\r\n|a.txt|_7B") + eof());
    // The part before the first space is left out of the comparison.
    EXPECT_EQ(b.wb().f.Lbl[3].text().section(u' ', 1), u"(Send)  7[B] TF");

    CmmRcvStp(b.wb());
    EXPECT_EQ(pty.readMaster(), receiveStopMessage());
    CmmEnd(b.wb());
}

// CmCnt sets pieces of 2 here, so "abcdef" needs three of them and the stop falls between pieces.
// The yield callback plays both the reader of the wire and the user at the keyboard.
TEST(SerialPty, EscAfterOnePieceStopsAndSendsTheAbandonMessage) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    CommBench b(QStringLiteral("d,1000,0,0,J7,BF,2,N,E"), QString(), pty.slavePath());
    CmmcStrt(b.wb(), 0);
    pty.readMaster();
    b.wb().m.MmryJ[7] = QStringLiteral("abcdef");
    QByteArray wire;
    int yields = 0;
    b.fakes().yield.onYield = [&] {
        wire += pty.readMaster(20);
        if (++yields == 3)
            b.wb().m.EscSw = 1;   // Esc pressed while the second piece waits
    };
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    // A callback left in place would go on collecting into wire, and the last readMaster below
    // would miss those bytes.
    b.fakes().yield.onYield = nullptr;
    wire += pty.readMaster();
    EXPECT_EQ(b.wb().f.Lbl[3].text(), u"Send Stop");
    // Only the first piece went out, and the abandon message stands where the rest and the EOF
    // would have been.
    EXPECT_EQ(wire, QByteArray("ab") + abandonMessage());
    EXPECT_EQ(b.state().CmcSndSw, 0);
    // The next send is clean and complete.
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    // The test does not clear EscSw itself, so this also shows that an old Esc does not stop a new
    // send.
    EXPECT_EQ(pty.readMaster(), QByteArray("abcdef") + eof());
}

TEST(SerialPty, RefusedTextsSendNothing) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    CommBench b(QStringLiteral("d,1000,0,0,J7,BF,100,N,E"), QString(), pty.slavePath());
    CmmcStrt(b.wb(), 0);
    pty.readMaster();
    // An empty memory, characters the code in force cannot hold, and the EOF character inside the
    // text. The last literal is split because "\x1ab" would be read as one hex escape.
    const struct {
        QString text;
        const char* status;
    } rows[] = {{QString(), "Send Data  None Record"},
                {QStringLiteral("caf\u00e9 \u20ac"), "Send Data  Character Code Incorrect  ( CmCod )"},
                {QStringLiteral("a\x1a" "b"), "Send Data  Character 26  ( Send as BF )"}};
    for (const auto& r : rows) {
        b.wb().m.MmryJ[7] = r.text;
        CmmcSndSt(b.wb(), QStringLiteral("T"));
        EXPECT_EQ(b.wb().f.Lbl[2].text(), QString::fromUtf8(r.status));
        // Refusal comes before the first byte: no header, EOF or abandon message reaches the wire.
        EXPECT_EQ(pty.readMaster(50), QByteArray());
    }
    // UTF-8 holds every character.
    b.wb().settings.cur.CmCod = QStringLiteral("UTF-8");
    b.wb().m.MmryJ[7] = QStringLiteral("caf\u00e9 \u20ac");
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    EXPECT_EQ(pty.readMaster(), QStringLiteral("caf\u00e9 \u20ac").toUtf8() + eof());
}

TEST(SerialPty, RelayedTransfersCutAnywhereLoseNothing) {
    const QString text = QStringLiteral("日本語 text ｶﾅ");
    QStringEncoder enc("windows-31j");
    // Counted in encoded bytes, since a kanji takes two bytes and a half-width kana one. The
    // header is 8 bytes, so a cut at 9 splits the first kanji, 8 + 3 splits the second, and 8 +
    // body + 8 falls between the end mark and the EOF.
    const qsizetype body = QByteArray(enc.encode(text)).size();
    // Offsets inside the header, inside a double-byte character, inside CmTxE, before EOF.
    const std::vector<std::vector<qsizetype>> cutSets = {{3}, {9}, {8 + 3}, {8 + body + 4}, {8 + body + 8},
                                                         {2, 9, 8 + body + 2}};
    for (const auto& cuts : cutSets) {
        RelayPair p(QStringLiteral("d,1000,0,0,J1,BF,100,T,TE"), QStringLiteral("J5,1000,1,0,T,BF,100,N,E"));
        ASSERT_TRUE(p.relay.ok());
        p.sender.wb().m.MmryJ[1] = text;
        p.deliver(cuts);
        // The receiver has the end mark switched on by the 1 in its third field, so the text must
        // come out without it.
        EXPECT_EQ(p.receiver.wb().m.MmryJ[5], text) << "first cut " << cuts.front();
        EXPECT_EQ(p.receiver.wb().m.CmcStt, 4);
    }
}

TEST(SerialPty, RelayedFileCutInItsTrailerKeepsItsBytes) {
    const QByteArray data("line 1\r\nline 2\r\n");
    RelayPair p(QStringLiteral("d,1000,0,0,TF,BF,5,N,E"), QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    ASSERT_TRUE(p.relay.ok());
    const QString file = p.sender.tmp.filePath(QStringLiteral("notes.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    p.sender.fakes().dialogs.queueOpenFile(file);
    // The data is 16 bytes, so the trailer starts at 24. The first cuts fall after "Z", after
    // "Z|*" and two letters into the file name. The sender's own pieces are 5 bytes and do not
    // line up with them.
    const qsizetype trailer = 8 + data.size();
    p.deliver({trailer + 1, trailer + 3, trailer + 9, trailer + 20});
    QFile got(p.receiver.receiveDir() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), data);
}

TEST(SerialPty, RelayedBinaryKindsArriveIdentical) {
    QByteArray data(1 << 20, Qt::Uninitialized);
    QRandomGenerator gen(3);
    // The buffer starts uninitialised, but 262144 words of 4 bytes cover it completely. The fixed
    // seed gives the same data in each run.
    gen.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    {
        // A 1 MB file: the sender's waits for room move the bytes on.
        RelayPair p(QStringLiteral("d,1000,0,0,T,BF,32500,N,E"), QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
        ASSERT_TRUE(p.relay.ok());
        // The transfer takes many pumps, and a sleep in each would add up.
        p.relay.settleMs = 0;
        const QString file = p.sender.tmp.filePath(QStringLiteral("big.bin"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        p.sender.fakes().dialogs.queueOpenFile(file);
        // Sender, relay and receiver share one thread, so while the sender waits for room this
        // callback is what empties its line.
        p.sender.fakes().yield.onYield = [&p] {
            p.relay.pump(PtyRelay::AtoB);
            p.receiver.tick();
        };
        p.deliver({}, QStringLiteral("B"));
        p.sender.fakes().yield.onYield = nullptr;
        // What the relay still holds (the receiving side's buffer is small) follows.
        const QString out = p.receiver.receiveDir() + QStringLiteral("/big.bin");
        // The bound ends the test if the file does not come.
        for (int i = 0; i < 5000 && !QFile::exists(out); ++i) {
            p.relay.pump(PtyRelay::AtoB);
            p.receiver.tick();
        }
        QFile got(out);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << p.receiver.wb().f.Lbl[2].text().toStdString();
        // Compared as a plain truth value, so a failure does not print a megabyte of binary.
        EXPECT_TRUE(got.readAll() == data);
    }
    {
        // A binary memory into BnryM0, and the text box as QM into a text memory under QON.
        RelayPair p(QStringLiteral("d,1000,0,0,T,B1,1000,N,E"), QStringLiteral("#3,1000,0,0,T,BF,100,N,E"));
        ASSERT_TRUE(p.relay.ok());
        p.sender.wb().m.BnryM[1] = {data.left(5000), 5000, 1, QStringLiteral("m.bin")};
        p.deliver({100, 3001, 5000}, QStringLiteral("B"));
        EXPECT_EQ(p.receiver.wb().m.BnryM[0].BnryMDt.left(5000), data.left(5000));
        // Under QON the scrambled text is turned back into TxtM[3]; under QOF it would be kept as
        // a file.
        p.receiver.state().CmcRcvQSw = 1;
        p.sender.wb().settings.cur.CmCnt = QStringLiteral("d,1000,0,0,T,QD,1000,N,E");
        ASSERT_TRUE(CmmStINI2(p.sender.wb()));
        DTxt32Rc(p.sender.wb(), QStringLiteral("秘密ではない text"));
        p.deliver({9}, QStringLiteral("B"));
        EXPECT_EQ(p.receiver.wb().m.TxtM[3], QStringLiteral("秘密ではない text"));
    }
    {
        // Cut in the middle and recorded: what arrived is kept as incomplete, named by its kind.
        RelayPair p(QStringLiteral("d,1000,0,0,T,B1,1000,N,E"), QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
        ASSERT_TRUE(p.relay.ok());
        p.sender.wb().m.BnryM[1] = {data.left(3000), 3000, 1, QStringLiteral("m.bin")};
        CmmcSndSt(p.sender.wb(), QStringLiteral("B"));
        // Of the 2001 bytes 8 are header, which leaves 1993 characters of body at two to a byte.
        p.relay.pump(PtyRelay::AtoB, 2001);
        p.receiver.tick();
        // No EOF will come, so the record command has to finish the transfer.
        CmmcRcvRc(p.receiver.wb());
        p.receiver.tick();
        QFile got(p.receiver.receiveDir() + QStringLiteral("/BMTmp.Bnr.incomplete"));
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        EXPECT_EQ(got.readAll(), data.left(996));   // 1993 body characters: 996 bytes and a half
    }
}

TEST(SerialPty, CorruptedHeaderByteGivesPlainText) {
    RelayPair p(QStringLiteral("d,1000,0,0,J1,BF,100,T,E"), QStringLiteral("D,1000,0,0,T,BF,100,N,E"));
    ASSERT_TRUE(p.relay.ok());
    // corruptAt counts from the first byte of the direction, and sent0 skips what went over before
    // this transfer. The "_" (0x5F) becomes 0x05, so the header no longer matches.
    p.relay.corruptAt = p.sent0 + 4;   // the "_" after "|TM|"
    p.sender.wb().m.MmryJ[1] = QStringLiteral("payload");
    p.deliver({});
    // The broken header stays in the text as ordinary characters, so only the end is compared.
    EXPECT_TRUE(dataText(p.receiver.wb()).endsWith(u"payload"));
    EXPECT_EQ(p.receiver.state().CmcRcvDtSrt, QString());   // finished and re-armed
}
}  // namespace
