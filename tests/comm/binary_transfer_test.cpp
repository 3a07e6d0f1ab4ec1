// Binary sends and receives on a fake line: the exact bytes of a memory and a file send, the
// refusals before anything is written, and what a received binary transfer becomes (a file
// in the receive folder, BnryM0, the text of a scrambled memory, a kept scrambled file, an
// incomplete file for a transfer cut short).
#include "comm/serial_frame.h"
#include "comm/serial_send.h"
#include "comm/transfer_menu.h"
#include "comm_fixture.h"
#include "core/workbench.h"
#include "text/binary_memories.h"
#include "text/data_text_box.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray eof() { return QByteArray(1, kEof); }
const QByteArray kSix = QByteArray::fromRawData("\x00\x0A\x10\xFF\x1A\x5A", 6);

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(BinarySend, MemoryAndFileKindsOnTheWire) {
    CommBench b(QStringLiteral("d,1000,0,0,T,B2,100,N,E"));
    b.start();
    setBinaryMemory(b.wb(), 2, kSix, QStringLiteral("/data/x.bin"));
    CmmcSndSt(b.wb(), QStringLiteral("B"));
    EXPECT_EQ(b.line->written, QByteArray("|BM|_11_000A10FF1A5AZ|*|\r\n|x.bin|_6B") + eof());
    EXPECT_EQ(b.wb().f.Lbl[3].text().section(u' ', 1), u"(Send)  6[B],  36[B] BM");
    EXPECT_EQ(b.wb().f.Lbl[4].text(), u"x.bin のData Send");

    // A file as QF under the key 1234567890, in pieces of at most 10 characters.
    b.wb().settings.cur.CmcBT = QStringLiteral("1234567890");
    b.wb().settings.cur.CmCnt = QStringLiteral("d,1000,0,0,T,QF,10,N,E");
    ASSERT_TRUE(CmmStINI2(b.wb()));
    b.line->written.clear();
    b.line->writes.clear();
    b.fakes().dialogs.queueOpenFile(writeFile(b.tmp.filePath(QStringLiteral("x.bin")), kSix));
    CmmcSndSt(b.wb(), QStringLiteral("B"));
    EXPECT_EQ(b.line->written, QByteArray("|QF|_11_111D21BB2D6DZ|*|\r\n|x.bin|_6B") + eof());
    for (const QByteArray& w : b.line->writes)
        EXPECT_LE(w.size(), 11);   // a piece, and the EOF after the last one

    // QT: the text box's text in CmCod.
    b.wb().settings.cur.CmCnt = QStringLiteral("d,1000,0,0,T,QD,100,N,E");
    ASSERT_TRUE(CmmStINI2(b.wb()));
    DTxt32Rc(b.wb(), QStringLiteral("あ"));
    b.line->written.clear();
    CmmcSndSt(b.wb(), QStringLiteral("B"));
    EXPECT_EQ(b.line->written, QByteArray("|QM|_40_93D1Z|*|\r\n|QD.TXT|_2B") + eof());
}

TEST(BinarySend, RefusalsWriteNothing) {
    CommBench b(QStringLiteral("d,1000,0,0,T,B1,100,N,E"));
    b.start();
    const struct {
        const char* source;
        std::function<void(CommBench&)> setUp;
        const char* lbl2;
        const char* lbl3;
    } cases[] = {
        {"B1", [](CommBench&) {}, "Send Data  None Record", nullptr},
        {"p", [](CommBench&) {}, "AddPicture  None Display", nullptr},
        {"QT", [](CommBench&) {}, "Send Data  None Record", nullptr},
        {"BF", [](CommBench&) {}, nullptr, "Send Stop"},   // the dialog cancelled
        {"BF", [](CommBench& c) { c.fakes().dialogs.queueOpenFile(writeFile(c.tmp.filePath(QStringLiteral("e.bin")), {})); },
         "Send Data  None Record", nullptr},
        {"BF", [](CommBench& c) { c.fakes().dialogs.queueOpenFile(c.tmp.filePath(QStringLiteral("missing.bin"))); },
         "None File", nullptr},
        {"BF",
         [](CommBench& c) {
             c.fakes().dialogs.queueOpenFile(writeFile(c.tmp.filePath(QStringLiteral("big.bin")), QByteArray(5000, 'x')));
             c.fakes().yield.onYield = [&c] { c.wb().m.EscSw = 1; };
         },
         nullptr, "Send Prepare Stop"},
    };
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        b.wb().settings.cur.CmCnt = QStringLiteral("d,1000,0,0,T,%1,100,N,E").arg(QString::fromLatin1(c.source));
        ASSERT_TRUE(CmmStINI2(b.wb()));
        c.setUp(b);
        b.line->written.clear();
        CmmcSndSt(b.wb(), QStringLiteral("B"));
        b.fakes().yield.onYield = nullptr;
        EXPECT_EQ(b.line->written, QByteArray()) << n;
        if (c.lbl2)
            EXPECT_EQ(b.wb().f.Lbl[2].text(), QString::fromUtf8(c.lbl2)) << n;
        if (c.lbl3)
            EXPECT_EQ(b.wb().f.Lbl[3].text(), QString::fromUtf8(c.lbl3)) << n;
        EXPECT_EQ(b.state().CmcSndSw, 0) << n;
    }
}

TEST(BinarySend, TheOwnTransferTextThroughALinkIsRefused) {
    CommBench b(QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    b.start();
    b.fakes().dialogs.queueOpenFile(writeFile(b.tmp.filePath(QStringLiteral("x.bin")), kSix));
    CmmcSndSt(b.wb(), QStringLiteral("B"));
    ASSERT_FALSE(b.line->written.isEmpty());
    // The transfer text of that send lies in the scratch folder; a link to it is the same file.
    QString own;
    for (const QFileInfo& d : QDir(b.tmp.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (QFile::exists(d.filePath() + QStringLiteral("/BTxtTmp.TXT")))
            own = d.filePath() + QStringLiteral("/BTxtTmp.TXT");
    ASSERT_FALSE(own.isEmpty());
    const QString link = b.tmp.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(own, link));
    b.line->written.clear();
    b.fakes().dialogs.queueOpenFile(link);
    CmmcSndSt(b.wb(), QStringLiteral("B"));
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"FileName Same");
    EXPECT_TRUE(b.line->written.isEmpty());
}

TEST(BinaryReceive, WhatEachKindBecomes) {
    CommBench b(QStringLiteral("#2,1000,0,0,T,BF,100,N,E"));
    b.wb().settings.cur.CmcBT = QStringLiteral("1234567890");
    b.start();
    // BF: a file in the receive folder, never over an existing one.
    b.arrive("|BF|_11_000A10FF1A5AZ|*|\r\n|x.bin|_6B" + eof());
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/x.bin")), kSix);
    writeFile(b.receiveDir() + QStringLiteral("/x.bin"), "old");
    b.arrive("|BF|_11_000A10FF1A5AZ|*|\r\n|x.bin|_6B" + eof());
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/x (1).bin")), kSix);
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/x.bin")), QByteArray("old"));
    EXPECT_EQ(b.wb().f.Lbl[4].text(), b.receiveDir() + QStringLiteral("/x (1).bin Record"));
    // BM: into BnryM0.
    b.arrive("|BM|_11_000A10FF1A5AZ|*|\r\n|m.bin|_6B" + eof());
    EXPECT_EQ(b.wb().m.BnryM[0].BnryMDt.left(6), kSix);
    EXPECT_EQ(b.wb().m.BnryM[0].BnryMLn, 6);
    // QM under QON: the text goes to the destination (TxtM2), the bytes file is gone.
    b.state().CmcRcvQSw = 1;
    b.arrive("|QM|_40_93D1Z|*|\r\n|QT.TXT|_2B" + eof());
    EXPECT_EQ(b.wb().m.TxtM[2], QStringLiteral("あ"));
    EXPECT_FALSE(QFile::exists(b.receiveDir() + QStringLiteral("/QT.TXT")));
    // QF under QOF: kept as it came, said so.
    b.state().CmcRcvQSw = 0;
    b.arrive("|QF|_11_111D21BB2D6DZ|*|\r\n|q.bin|_6B" + eof());
    EXPECT_TRUE(b.wb().f.Lbl[2].text().startsWith(u"Scrambled Data Kept  "));
    EXPECT_TRUE(readFile(b.receiveDir() + QStringLiteral("/q.bin.txt")).startsWith("|QF|_11_111D21BB2D6D"));
    EXPECT_FALSE(QFile::exists(b.receiveDir() + QStringLiteral("/q.bin")));
    // SM is no kind the converter knows.
    b.arrive("|SM|_11_000A10FF1A5AZ|*|\r\n|s.wav|_6B" + eof());
    EXPECT_TRUE(b.printed().contains(u"BinaryDataTextでない"));
    EXPECT_FALSE(QFile::exists(b.receiveDir() + QStringLiteral("/s.wav")));
}

TEST(BinaryReceive, ATransferCutShortIsKeptIncomplete) {
    CommBench b(QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    b.start();
    b.arrive("|BF|_11_000A10F");
    CmmcRcvRc(b.wb());
    b.tick();
    EXPECT_TRUE(b.printed().contains(u"None EOF"));
    EXPECT_TRUE(b.printed().contains(u"BinaryFile Convert  Error  ( None ZEnd )"));
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/BFTmp.Bnr.incomplete")), QByteArray::fromRawData("\x00\x0A\x10", 3));
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"BinaryFile Convert  Error");
    // A count that does not match the bytes.
    b.arrive("|BF|_11_000A10FF1A5AZ|*|\r\n|y.bin|_7B" + eof());
    EXPECT_TRUE(QFile::exists(b.receiveDir() + QStringLiteral("/y.bin.incomplete")));
    EXPECT_FALSE(QFile::exists(b.receiveDir() + QStringLiteral("/y.bin")));
}

TEST(BinaryReceive, AVoidTransferKeepsItsTextInTheReceiveFolder) {
    CommBench b(QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    b.start();
    const QString dir = b.receiveDir();
    // Nothing after the header, then a body without its trailer; an unknown kind too.
    const struct {
        QByteArray wire;
        const char* kept;
    } rows[] = {{"|BF|_11_", "BFTmp.Bnr.txt"}, {"|BM|_11_000A10", "BMTmp.Bnr.txt"},
                {"|BF|_11_0A0B", "BFTmp.Bnr (1).txt"}, {"|SM|_11_0A", "SMTmp.txt"}};
    for (const auto& r : rows) {
        b.arrive(r.wire + eof());
        const QString path = dir + u'/' + QString::fromLatin1(r.kept);
        EXPECT_EQ(readFile(path), r.wire) << r.kept;
        EXPECT_EQ(b.wb().f.Lbl[2].text(), QStringLiteral("None Z|*|  Data Kept  ") + path);
        EXPECT_EQ(b.state().CmcRcvSw, 0);   // listening for the next transfer
    }
    EXPECT_EQ(b.wb().m.BnryM[0].BnryMSw, 0);   // nothing recorded
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 4);
}
}  // namespace
