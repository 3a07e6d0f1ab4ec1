// The receive machine on a fake line: headers and sizes, text ends and limits, pieces cut at
// every offset, the destinations, control messages, the HLT releases and the caps.
#include "comm/serial_frame.h"
#include "comm/serial_send.h"
#include "comm_fixture.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray eof() { return QByteArray(1, kEof); }
QByteArray sjis(const QString& s) { return QStringEncoder("windows-31j").encode(s); }

// A missing file gives a marker text instead of an empty array, so it cannot pass for an empty
// file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A header holds the first digit of the size and the number of digits after it, so 999 becomes 92
// and reads back as 900. Counts above 9 go on as letters: the 11 digits of 12345678901 give 1 and
// A, for 10.
TEST(SerialFrame, HeadersAndSizeTexts) {
    EXPECT_EQ(typedHeader(QStringLiteral("TM"), 3), QByteArray("|TM|_30_"));
    EXPECT_EQ(typedHeader(QStringLiteral("TF"), 999), QByteArray("|TF|_92_"));
    EXPECT_EQ(typedHeader(QStringLiteral("TF"), 1000), QByteArray("|TF|_13_"));
    EXPECT_EQ(typedHeader(QStringLiteral("BF"), 12345678901LL), QByteArray("|BF|_1A_"));
    // The count stops at G: 19 digits would need 18, but G stands for 16 and more, which is why it
    // reads back as "10^16<=".
    EXPECT_EQ(typedHeader(QStringLiteral("BF"), 1234567890123456789LL), QByteArray("|BF|_1G_"));
    const struct {
        const char* header;
        const char* size;
    } rows[] = {{"_70_", "7"}, {"_92_", "900"}, {"_13_", "1K"}, {"_52_", "500"}, {"_34_", "30K"},
                {"_1F_", "1P"}, {"_1G_", "10^16<="}, {"_1x_", "Unidentified"}, {"_1-_", "Unidentified"}};
    // Positions 1 and 2 pick the digit and the zero count out of "_70_". Letters are taken in
    // upper case only, so "1x" is unidentified.
    for (const auto& r : rows)
        EXPECT_EQ(headerSizeText(QChar(r.header[1]), QChar(r.header[2])), QString::fromUtf8(r.size)) << r.header;
    EXPECT_EQ(fileInformation(QByteArray("a.txt"), 7), QByteArray("\r\n|a.txt|_7B"));
    // An empty name is written as one space, so the two bars still enclose something.
    EXPECT_EQ(fileInformation(QByteArray(), 0), QByteArray("\r\n| |_0B"));
}

TEST(SerialReceive, HeaderPieceShowsKindAndSize) {
    CommBench b(QStringLiteral("#1,1000,0,0,T,BF,100,T,E"));
    b.start();
    // The header and all 500 characters come without the EOF, so the labels are checked while the
    // transfer is still open.
    b.arrive("|TM|_52_" + QByteArray(500, 'x'));
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"TM  500[Chrctr](K=1000, M=1000K)");
    EXPECT_EQ(b.wb().f.Lbl[1].text(), u"500[Chrctr]  |TM|_52_");
    b.arrive(eof());
    EXPECT_EQ(b.wb().m.TxtM[1], QString(500, u'x'));   // the header is not part of the text
    EXPECT_EQ(b.wb().m.TxtMF[1], u"TxtM1.TXT");
    EXPECT_TRUE(b.printed().contains(u"ReceiveData TxtMmry1( TxtM1.TXT ) Record"));
}

TEST(SerialReceive, TextEndsMarkersLimitsAndEmptyTransfers) {
    // Each row feeds one wire to a fresh receiver. A 1 in the third CmCnt field switches the end
    // mark on, and the fourth field limits the length, so a 2 turns "abcdef" into "ab". The mark
    // matches in either case, and what follows it is left out. An unknown kind such as |ZZ| is no
    // header and stays in the text.
    const struct {
        const char* cmCnt;
        QByteArray wire;
        const char* recorded;
        const char* status;   // Lbl2 afterwards, or nullptr
    } rows[] = {
        {"#1,1000,1,0,T,BF,100,N,E", "abc*TxtEnd*def", "abc", nullptr},
        {"#1,1000,1,0,T,BF,100,N,E", "abc*txtend*def", "abc", nullptr},
        {"#1,1000,0,2,T,BF,100,N,E", "abcdef", "ab", nullptr},
        {"#1,1000,0,0,T,BF,100,N,E", "hello world" + eof() + "tail", "hello world", nullptr},
        {"#1,1000,0,0,T,BF,100,N,E", eof() + "abc", "", "None ReceiveData"},
        {"#1,1000,0,0,T,BF,100,N,E", "|ZZ|_9G_garbage" + eof(), "|ZZ|_9G_garbage", nullptr},
    };
    for (const auto& r : rows) {
        CommBench b(QString::fromLatin1(r.cmCnt));
        b.start();
        b.arrive(r.wire);
        // One more poll lets the receiver settle and arm itself again before the state is checked.
        b.tick();
        EXPECT_EQ(b.wb().m.TxtM[1], QString::fromUtf8(r.recorded)) << r.wire.toStdString();
        if (r.status)
            EXPECT_EQ(b.wb().f.Lbl[2].text(), QString::fromUtf8(r.status)) << r.wire.toStdString();
        EXPECT_EQ(b.wb().m.CmcStt, 4) << "the receiver is armed again: " << r.wire.toStdString();
    }
}

// The same transfer, cut into two polls at every offset (and three polls in its tail),
// records the same text: a header, a double-byte character, CmTxE and EOF split anywhere.
TEST(SerialReceive, TextCutAtEveryOffsetRecordsTheSameText) {
    const QString text = QStringLiteral("日本語のテキスト abc ｶﾅ");
    const QByteArray body = sjis(text);
    // The header counts characters and not bytes: the text has 15 characters but 23 encoded bytes.
    // With the 8-byte header, the 8-byte end mark and the EOF the wire is 40 bytes long.
    const QByteArray wire = typedHeader(QStringLiteral("TM"), text.size()) + body + "*TxtEnd*" + eof();
    // From 1 to 39, so neither piece is empty.
    for (int cut = 1; cut < wire.size(); ++cut) {
        CommBench b(QStringLiteral("#2,1000,1,0,T,BF,100,T,TE"));
        b.start();
        b.arrive(wire.left(cut));
        b.arrive(wire.mid(cut));
        b.tick();
        EXPECT_EQ(b.wb().m.TxtM[2], text) << "cut at " << cut;
    }
    // Starts where the body ends, at 31, and sends two single bytes between the larger pieces, so
    // the end mark and the EOF are split over several polls. The condition keeps the last piece
    // from being empty.
    for (int cut = body.size() + 8; cut + 2 < wire.size(); ++cut) {
        CommBench b(QStringLiteral("#2,1000,1,0,T,BF,100,T,TE"));
        b.start();
        b.arrive(wire.left(cut));
        b.arrive(wire.mid(cut, 1));
        b.arrive(wire.mid(cut + 1, 1));
        b.arrive(wire.mid(cut + 2));
        EXPECT_EQ(b.wb().m.TxtM[2], text) << "cuts from " << cut;
    }
}

TEST(SerialReceive, FileCutAtEveryOffsetKeepsTheBytes) {
    // The data holds the trailer mark itself and ends in a double-byte character, so the receiver
    // must not take the first "Z|*|" it meets for the end of the file.
    const QByteArray data("Hello\r\nZ|*| inside is data\r\n\x81\x40");
    const QByteArray wire = typedHeader(QStringLiteral("TF"), data.size()) + data + "Z|*|" +
                            fileInformation(QByteArray("a.txt"), data.size()) + eof();
    // Runs from 0 to the full size, so an empty first or second poll is covered too.
    for (int cut = 0; cut <= wire.size(); ++cut) {
        CommBench b;
        b.start();
        b.arrive(wire.left(cut));
        b.arrive(wire.mid(cut));
        b.tick();
        EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/a.txt")), data) << "cut at " << cut;
        // Exactly one file may be left, so a cut must not leave a partial copy or a work file
        // beside it.
        EXPECT_EQ(QDir(b.receiveDir()).entryList(QDir::Files).size(), 1) << "cut at " << cut;
    }
    // Three cuts inside the trailer, the last one just before the EOF.
    CommBench b;
    b.start();
    // The search begins one byte before the end of the data and so passes over the "Z|*|" inside
    // it. The data is 30 bytes, which puts the trailer at 38.
    const qsizetype trailer = wire.indexOf("Z|*|", 8 + data.size() - 1);
    b.arrive(wire.left(trailer + 2));
    b.arrive(wire.mid(trailer + 2, 5));
    // Takes everything from the file name up to but not including the EOF, which then arrives
    // alone.
    b.arrive(wire.mid(trailer + 7, wire.size() - trailer - 8));
    b.arrive(eof());
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/a.txt")), data);
}

TEST(SerialReceive, PeerNamedFilesLandNewAndSafeInTheReceiveFolder) {
    // What is stored for each name a peer may put in the trailer. Folder parts, control characters
    // and a leading dot are taken off; a name that is then empty, too long or not accepted is
    // replaced by TFTmp.TXT. The literals after \x01 and \x1b are split or end so that the hex
    // escapes stay short.
    const struct {
        QByteArray name;
        const char* stored;
    } rows[] = {
        {"../x", "x"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\QMX.INI", "TFTmp.TXT"},
        {QByteArray("a\x01" "b\x1b.txt"), "ab.txt"},
        {QByteArray(101, 'n'), "TFTmp.TXT"},
        {" . ", "TFTmp.TXT"},
        {".bashrc", "bashrc"},
        {"RcvTmp.TXT", "TFTmp.TXT"},
        {"libqmx.so", "TFTmp.TXT"},
        {"../../.config/tovexe/QMX.INI", "TFTmp.TXT"},
    };
    for (const auto& r : rows) {
        CommBench b;
        b.start();
        b.arrive(typedHeader(QStringLiteral("TF"), 2) + "ok" + "Z|*|" + "\r\n|" + r.name + "|_2B" + eof());
        const QString stored = b.receiveDir() + QStringLiteral("/") + QString::fromUtf8(r.stored);
        EXPECT_EQ(readFile(stored), QByteArray("ok")) << r.name.toStdString();
        // No file, hidden ones included, may turn up directly in the bench's temporary folder.
        EXPECT_EQ(QDir(b.tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << r.name.toStdString();
    }
    // An existing name is never overwritten.
    CommBench b;
    b.start();
    // The test writes a file there before the first transfer, so the folder has to exist by now.
    QDir().mkpath(b.receiveDir());
    QFile old(b.receiveDir() + QStringLiteral("/a.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("mine");
    old.close();
    // The same name is sent twice, so the second transfer has to step past both the old file and
    // the first numbered copy.
    for (int i = 0; i < 2; ++i)
        b.arrive(typedHeader(QStringLiteral("TF"), 3) + "new" + "Z|*|" + fileInformation(QByteArray("a.txt"), 3) + eof());
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/a.txt")), QByteArray("mine"));
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/a (1).txt")), QByteArray("new"));
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/a (2).txt")), QByteArray("new"));
    EXPECT_TRUE(b.printed().join(u'|').contains(b.receiveDir() + QStringLiteral("/a (2).txt")));
}

TEST(SerialReceive, FileWithoutTrailerOrEndIsKeptAsIncomplete) {
    CommBench b;
    b.start();
    // The EOF arrives but no trailer came before it, so there is no name to use and the fallback
    // name is taken.
    b.arrive(typedHeader(QStringLiteral("TF"), 5) + "abcde" + eof());
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/TFTmp.TXT")), QByteArray("abcde"));
    EXPECT_TRUE(b.printed().join(u'|').contains(u" (incomplete: None Z|*|)"));
    // A peer that stops mid-file: the record command finishes it with "None EOF".
    b.arrive(typedHeader(QStringLiteral("TF"), 9) + "partial");
    CmmcRcvRc(b.wb());
    b.tick();
    EXPECT_TRUE(b.printed().contains(u"None EOF"));
    // The first file already holds the fallback name, so the second gets a number.
    EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/TFTmp (1).TXT")), QByteArray("partial"));
}

// The first letter of CmCnt chooses where a text goes. Each row gives the code, the name shown in
// the printed line and a function that reads the destination back.
TEST(SerialReceive, Destinations) {
    Workbench* w = nullptr;
    const struct {
        const char* code;
        const char* shown;
        std::function<QString(Workbench&)> value;
    } rows[] = {
        {"#3", "TxtMmry3( TxtM3.TXT ) Record", [](Workbench& wb) { return wb.m.TxtM[3]; }},
        {"+3", "TxtMmry3( TxtM3.TXT ) [ + ] Record", [](Workbench& wb) { return wb.m.TxtM[3]; }},
        {"J5", "J5 Record", [](Workbench& wb) { return wb.m.MmryJ[5]; }},
        {"j5", "j5 Record", [](Workbench& wb) { return wb.m.MmryJ[5]; }},
        {"D", "DtTxtBx Record", [](Workbench& wb) { return dataText(wb); }},
        {"d", "DtTxtBx [ + ] Record", [](Workbench& wb) { return dataText(wb); }},
        {"T", "TxtBx Record", [](Workbench& wb) { return wb.f.TFX->text(); }},
        {"t", "TxtBx [ + ] Record", [](Workbench& wb) { return wb.f.TFX->text(); }},
        {"P", "P Record", [](Workbench& wb) { return wb.f.TFX->text(); }},
    };
    for (const auto& r : rows) {
        CommBench b(QString::fromLatin1(r.code) + QStringLiteral(",1000,0,0,T,BF,100,N,E"));
        // Every destination starts with "old ", which tells replacing from appending. The pointer
        // is set anew in each round because the bench lives only that long.
        w = &b.wb();
        w->m.TxtM[3] = QStringLiteral("old ");
        w->m.MmryJ[5] = QStringLiteral("old ");
        DTxt32Rc(*w, QStringLiteral("old "));
        w->f.TFX->setText(QStringLiteral("old "));
        b.start();
        b.arrive("new text" + eof());
        // Lower case means append, and "+" is the appending form of "#". "+" has no case, so it
        // needs its own test.
        const bool append = QChar(r.code[0]).isLower() || r.code[0] == '+';
        // P leaves the text box as it was, so its row expects the old text and relies on the
        // printed line below.
        const QString expected = r.code[0] == 'P' ? QStringLiteral("old ") : append ? QStringLiteral("old new text")
                                                                                     : QStringLiteral("new text");
        EXPECT_EQ(r.value(*w), expected) << r.code;
        EXPECT_TRUE(b.printed().contains(QStringLiteral("ReceiveData ") + QString::fromUtf8(r.shown))) << r.code;
    }
    // The file destinations write RcvF.TXT in the receive folder.
    CommBench f(QStringLiteral("F,1000,0,0,T,BF,100,N,E"));
    f.start();
    f.arrive("one" + eof());
    f.arrive("two" + eof());   // a second transfer is recorded too: the receiver stays armed
    // F replaces the file with each transfer, while f below adds to it.
    EXPECT_EQ(readFile(f.receiveDir() + QStringLiteral("/RcvF.TXT")), QByteArray("two"));
    CommBench fa(QStringLiteral("f,1000,0,0,T,BF,100,N,E"));
    fa.start();
    fa.arrive("one" + eof());
    fa.arrive("two" + eof());
    EXPECT_EQ(readFile(fa.receiveDir() + QStringLiteral("/RcvF.TXT")), QByteArray("onetwo"));
}

TEST(SerialReceive, JMemoryLimitsAndBadMemoryCodes) {
    CommBench b5(QStringLiteral("J5,1000,0,0,T,BF,100,N,E"));
    b5.start();
    b5.arrive(QByteArray(25000, 'a') + eof());
    EXPECT_EQ(b5.wb().m.MmryJ[5].size(), 25000);
    CommBench b10(QStringLiteral("J10,1000,0,0,T,BF,100,N,E"));
    b10.start();
    b10.arrive(QByteArray(25000, 'a') + eof());
    // J5 takes all 25000 characters but J10 is cut to TxtEx, which the printed line shows as
    // 20100, so 4900 are lost.
    EXPECT_EQ(b10.wb().m.MmryJ[10].size(), b10.wb().settings.cur.TxtEx);
    EXPECT_TRUE(b10.printed().contains(u"ReceiveData J10 (cut to 20100 Chrctr) Record"));
    // Memory codes that cannot be used: an index out of range, a zero, and a letter in place of
    // the number. Each is reported when the data arrives.
    const struct {
        const char* code;
        const char* detail;
    } bad[] = {{"J22001", "Communication"}, {"#0", "CmCnt Set   #_"}, {"+0", "CmCnt Set   +_"}, {"Jx", "CmCnt Set   J_"}};
    for (const auto& r : bad) {
        CommBench b(QString::fromLatin1(r.code) + QStringLiteral(",1000,0,0,T,BF,100,N,E"));
        b.start();
        b.arrive("abc" + eof());
        EXPECT_TRUE(b.errorText().contains(QString::fromUtf8(r.detail))) << r.code << b.errorText().toStdString();
    }
}

TEST(SerialReceive, ControlMessagesAreShownNeverRecorded) {
    // Each message arrives alone and must leave the text as it was. The code is d, which appends,
    // so a recorded message would show up beside "kept".
    for (const QByteArray& message : {receiveStartMessage(), reopenMessage(), receiveStopMessage(), abandonMessage()}) {
        CommBench b(QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
        b.start();
        DTxt32Rc(b.wb(), QStringLiteral("kept"));
        b.arrive(message);
        b.tick();
        EXPECT_EQ(dataText(b.wb()), u"kept") << message.toStdString();
        // The receiver stays armed and records the next real transfer.
        b.arrive("x" + eof());
        EXPECT_EQ(dataText(b.wb()), u"keptx") << message.toStdString();
    }
    // A message and a transfer in one poll: both are seen.
    CommBench b(QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    b.start();
    // Both arrive in one piece, so the receiver has to cut the message off and still treat the
    // rest as a transfer.
    b.arrive(receiveStartMessage() + "payload" + eof());
    b.tick();
    EXPECT_EQ(dataText(b.wb()), u"payload");
}

// The program waits at %CRT and prints 7 or 8 only once it goes on, so the printed number shows
// whether the halt has been released. The wait ends by a complete transfer or after the seconds
// given to %CR.
TEST(SerialReceive, CrtReleasesTheHaltByATransferOrItsDeadline) {
    CommBench b(QStringLiteral("J5,100,0,0,T,BF,100,N,E"));
    b.bench.run(QStringLiteral("%CR 30%CRT , 7'"), false);
    ASSERT_EQ(b.wb().f.HLTON, u"VBCode");
    ASSERT_EQ(b.wb().f.CmcRcvHLTOffSw, 1);
    b.tick();
    // A poll with no data must not release the halt.
    EXPECT_TRUE(b.printed().filter(u" 7 ").isEmpty());
    b.arrive("data" + eof());
    b.tick();
    EXPECT_EQ(b.wb().m.MmryJ[5], u"data");
    EXPECT_FALSE(b.printed().filter(u" 7 ").isEmpty());
    EXPECT_EQ(b.wb().f.PgON, 0);
    // The switch goes back to 0, so a later transfer cannot release another halt by mistake.
    EXPECT_EQ(b.wb().f.CmcRcvHLTOffSw, 0);
    EXPECT_EQ(b.wb().m.CmcStt, 4) << "the receiver listens again";

    // The deadline: nothing arrives in 2 s.
    CommBench d(QStringLiteral("J5,100,0,0,T,BF,100,N,E"));
    d.bench.run(QStringLiteral("%CR 2%CRT , 8'"), false);
    // 1500 ms is still inside the 2 s limit; the 1000 ms added below make 2500 and pass it.
    d.fakes().advance(1500);
    EXPECT_TRUE(d.printed().filter(u" 8 ").isEmpty());
    d.fakes().advance(1000);
    EXPECT_FALSE(d.printed().filter(u" 8 ").isEmpty());
    EXPECT_EQ(d.wb().f.Lbl[4].text(), u"None Receive");
}

// This halt is not one that waits for data, so a plain transfer leaves it alone and only a text
// holding the mark releases it. The interval timer is running throughout and must stay active.
TEST(SerialReceive, HltOffMarkReleasesACodeHaltAndAnIntervalTimerSurvives) {
    CommBench b(QStringLiteral("d,100,0,0,T,BF,100,N,E"));
    b.bench.run(QStringLiteral("%CR 1000T%TwOF , 9'"), false);
    ASSERT_EQ(b.wb().f.HLTON, u"VBCode");
    ASSERT_TRUE(b.wb().timers[2]->isActive());
    // Without the mark the text is recorded and the program stays halted.
    b.arrive("no mark" + eof());
    b.tick();
    EXPECT_TRUE(b.printed().filter(u" 9 ").isEmpty());
    b.arrive("x*hltoff*y" + eof());
    b.tick();
    EXPECT_FALSE(b.printed().filter(u" 9 ").isEmpty());
    EXPECT_TRUE(b.wb().timers[2]->isActive()) << "the armed Tm is not touched";
    // The mark is not taken out of the text, and both transfers are appended.
    EXPECT_EQ(dataText(b.wb()), u"no markx*hltoff*y");
}

TEST(SerialReceive, CapsStopAFlood) {
    CommBench b(QStringLiteral("#1,1000,0,0,T,BF,100,N,E"));
    b.start();
    // Four pieces of 4 MB reach the 16 MB limit exactly. The loop allows a fifth, so a limit that
    // did not work would still end the test, with a larger text.
    const QByteArray chunk(4 * 1024 * 1024, 'z');
    for (int i = 0; i < 5 && b.wb().m.CmcStt == 4; ++i)
        b.arrive(chunk);
    EXPECT_EQ(b.wb().m.TxtM[1].size(), 16 * 1024 * 1024);
    // The state has left 4, so the receiver is no longer armed after the limit.
    EXPECT_EQ(b.wb().m.CmcStt, 10);
    EXPECT_TRUE(b.wb().f.Lbl[2].text().contains(u"Text Limit"));
    b.line->written.clear();
    b.arrive("more");
    EXPECT_TRUE(b.line->written.isEmpty()) << "a cap tells the peer nothing";
}

TEST(SerialReceive, LineEventsAndALostDevice) {
    CommBench b;
    b.start();
    // Events are queued on the fake line and picked up by the next poll.
    b.line->events << 1004;
    b.tick();
    EXPECT_TRUE(b.errorText().contains(u"Frame Error  ( CmSet Set )"));
    EXPECT_EQ(b.wb().m.CmcStt, 9);
    CommBench u;
    u.start();
    // -1 reports a lost device. The line is then closed and CmcON falls back to 0, so the
    // workbench does not go on using a dead port.
    u.line->events << -1;
    u.tick();
    EXPECT_TRUE(u.errorText().contains(u"Port Device Lost"));
    EXPECT_FALSE(u.line->isOpen());
    EXPECT_EQ(u.wb().f.CmcON, 0);
}

TEST(SerialReceive, OpenFailuresNameTheirCause) {
    // Each cause of a failed opening must give its own text, together with the port's number and
    // device path, and leave CmcON at 0.
    const struct {
        OpenFailure why;
        const char* text;
    } rows[] = {{OpenFailure::Missing, "None Device"},
                {OpenFailure::Permission, "Permission Denied  (group dialout)"},
                {OpenFailure::Busy, "Port In Use"}};
    for (const auto& r : rows) {
        CommBench b;
        serialLine(b.wb());
        b.line->openFails = r.why;
        CmmcStrt(b.wb(), 0);
        EXPECT_TRUE(b.errorText().contains(QString::fromUtf8(r.text))) << b.errorText().toStdString();
        EXPECT_TRUE(b.errorText().contains(u"COM3 (/dev/ttyS2)")) << b.errorText().toStdString();
        EXPECT_EQ(b.wb().f.CmcON, 0);
    }
}

TEST(SerialReceive, StopReopenAndEnd) {
    CommBench b(QStringLiteral("d,1000,0,0,T,BF,100,N,E"));
    b.start();
    CmmRcvStp(b.wb());
    EXPECT_EQ(b.line->written, receiveStopMessage());
    EXPECT_TRUE(b.printed().contains(u"DataReceive Stop (Receive ReOpen --> Alt+R, R)"));
    // While reception is stopped the bytes stay in the line unread; they are not thrown away.
    b.arrive("ignored" + eof());
    EXPECT_EQ(dataText(b.wb()), QString());
    b.line->written.clear();
    CmmRcvDtMdRStTr(b.wb());
    EXPECT_EQ(b.line->written, reopenMessage());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"DataReceive ReOpen(RS-232C)");
    b.arrive("seen" + eof());
    // Two transfers are waiting by now, each with its own EOF, so a further poll follows the
    // first.
    b.tick();
    EXPECT_EQ(dataText(b.wb()), u"ignoredseen") << "bytes waiting in the line come with the next transfer";
    CmmEnd(b.wb());
    EXPECT_FALSE(b.line->isOpen());
    EXPECT_TRUE(b.printed().contains(u"RS-232C End"));
    // After the end the record command has no line to work on and only says so.
    CmmcRcvRc(b.wb());
    EXPECT_EQ(b.wb().f.Lbl[2].text(), u"RS-232C   Non ON");
}
}  // namespace

namespace {
// The receive folder setting is pointed at the program folder and then at the settings folder, and
// a peer sends a file named like the settings file. Neither folder may receive anything, whatever
// CmRDr says.
TEST(SerialReceive, ReceiveFolderIsPrivateAndNeverTheProgramOrSettingsFolder) {
    CommBench b;
    QTemporaryDir program, settings;
    b.wb().programDir = program.path();
    b.wb().settingsDir = settings.path();
    QFile ini(settings.filePath(QStringLiteral("QMX.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Known content, compared byte for byte after both rounds.
    ini.write("[Main]\r\nCmSet=3,32500,32500,2,19200,N,8,1\r\n");
    ini.close();
    for (const QString& dir : {program.path(), settings.path()}) {
        b.wb().settings.cur.CmRDr = dir;
        b.start();
        b.arrive(typedHeader(QStringLiteral("TF"), 1) + "x" + "Z|*|" + fileInformation(QByteArray("QMX.INI"), 1) + eof());
        EXPECT_EQ(readFile(b.receiveDir() + QStringLiteral("/TFTmp.TXT")).left(1), QByteArray("x"));
        // The line is closed so that the next round starts with the other folder.
        CmmcOff(b.wb());
    }
    EXPECT_EQ(readFile(settings.filePath(QStringLiteral("QMX.INI"))), QByteArray("[Main]\r\nCmSet=3,32500,32500,2,19200,N,8,1\r\n"));
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    // Masking out the owner's bits must leave nothing: the group and others have no access at all.
    EXPECT_EQ(QFile::permissions(b.receiveDir()) & others, QFile::Permissions());
    // The work file of a transfer lives in the run's scratch folder and goes with the transfer.
    b.start();
    // No trailer or EOF follows, so the transfer is still open when the work file is looked for.
    b.arrive(typedHeader(QStringLiteral("TF"), 4) + "part");
    // Must hold before going on, because scratch is dereferenced below.
    ASSERT_TRUE(b.wb().scratch);
    EXPECT_FALSE(QFile::exists(b.tmp.filePath(QStringLiteral("RcvTmp.TXT"))));
    // Ending the line in mid-transfer must also remove the work file.
    CmmEnd(b.wb());
    EXPECT_FALSE(QFile::exists(QDir(b.wb().scratch->path()).filePath(QStringLiteral("RcvTmp.TXT"))));
}
}  // namespace

namespace {
TEST(SerialSend, PeerWithoutDsrIsAbandonedUnlessModemLinesAreIgnored) {
    CommBench b(QStringLiteral("d,1000,0,0,J7,BF,100,N,E"));
    b.start();
    b.wb().m.MmryJ[7] = QStringLiteral("abc");
    // The fake peer drops DSR, which the sender takes for a peer that is not listening.
    b.line->dsrHeld = false;
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    EXPECT_EQ(b.wb().f.Lbl[3].text(), u"Object   None Receive    Send Stop");
    // Only the abandon message is written; no part of "abc" goes out before the check.
    EXPECT_EQ(b.line->written, abandonMessage());
    EXPECT_EQ(b.state().CmcSndSw, 0);
    // CmMdL 1: the modem lines do not count.
    b.line->written.clear();
    b.wb().settings.cur.CmMdL = 1;
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    EXPECT_EQ(b.line->written, QByteArray("abc") + eof());
    // A device without modem lines sends too.
    b.line->written.clear();
    b.wb().settings.cur.CmMdL = 0;
    // CmMdL is back at 0 and dsrHeld is still false, so only the absence of modem lines lets this
    // send through: lines that do not exist count as held.
    b.line->modemLines = false;
    CmmcSndSt(b.wb(), QStringLiteral("T"));
    EXPECT_EQ(b.line->written, QByteArray("abc") + eof());
}
}  // namespace
