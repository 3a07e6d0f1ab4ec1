// The converters between binary files and transfer text files: the exact text of a small
// file, round trips that never replace a file, bad transfer texts (each with its message and
// nothing changed outside the two folders), scrambled kinds behind their gate, Esc.
#include "app/menu_table.h"
#include "comm/transfer_files.h"
#include "comm/transfer_menu.h"
#include "comm_fixture.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened gives a marker, so a missing file is not mistaken for an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The assertion needs a function that returns void. When it fails it leaves this helper only, and
// the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QByteArray kSix = QByteArray::fromRawData("\x00\x0A\x10\xFF\x1A\x5A", 6);

// Each test gets a new fixture, and with it its own bench. toText and fromText both work in the
// bench's temporary folder, so one test can feed the output of the first to the second and then
// list what was left behind.
class TransferFiles : public ::testing::Test {
protected:
    // Converts bytes of a named source into the text file of the temporary folder.
    QByteArray toText(const QByteArray& bytes, const QString& kind, const QString& name, int* done = nullptr) {
        QByteArray copy = bytes;
        QBuffer buf(&copy);
        buf.open(QIODevice::ReadOnly);
        // The text file has one fixed name, so a finished conversion replaces the text of the one
        // before; tests that need the earlier text keep the returned bytes.
        const QString out = b.tmp.filePath(QStringLiteral("BTxtTmp.TXT"));
        const int r = CmmcBDtBFTF(b.wb(), BinarySource{&buf, copy.size(), kind, name, name}, out);
        if (done)
            *done = r;
        return readAll(out);
    }
    // Mode 0 takes the plain kinds only; the scrambled ones need mode 10. The input is written as
    // in.txt beside the results, so it also appears in tmpFiles.
    BinaryResult fromText(const QByteArray& text, int mode = 0) {
        const QString in = b.tmp.filePath(QStringLiteral("in.txt"));
        writeFile(in, text);
        return CmmcBDtTFBF(b.wb(), mode, in);
    }
    // Hidden files are listed too, so a leftover under a dot name would be noticed.
    QStringList tmpFiles() { return QDir(b.tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    CommBench b;
};

TEST_F(TransferFiles, ExactTextOfASmallFile) {
    // The text is a header with the kind, the body, the end mark Z|*|, a line break, the name
    // between bars and the byte count, here 6 as _6B.
    EXPECT_EQ(toText(kSix, QStringLiteral("BF"), QStringLiteral("x.bin")), QByteArray("|BF|_11_000A10FF1A5AZ|*|\r\n|x.bin|_6B"));
    b.wb().settings.cur.CmcBT = QStringLiteral("1234567890");
    // Only the last part of a path travels, so the receiver learns nothing of the folder.
    EXPECT_EQ(toText(kSix, QStringLiteral("QF"), QStringLiteral("/some/dir/x.bin")),
              QByteArray("|QF|_11_111D21BB2D6DZ|*|\r\n|x.bin|_6B"));
    // Names that cannot travel go as a blank.
    for (const QString& name : {QStringLiteral("a|b"), QString(101, u'n'), QStringLiteral("a\tb"), QString()})
        EXPECT_TRUE(toText(kSix, QStringLiteral("BF"), name).endsWith("Z|*|\r\n| |_6B")) << name.toStdString();
    int done = -1;
    toText(QByteArray(), QStringLiteral("BF"), QStringLiteral("e.bin"), &done);
    // An empty source is reported as 2, which sets it apart from 1, the result after Esc.
    EXPECT_EQ(done, 2);
    const QStringList printed = b.printed();
    EXPECT_TRUE(printed.contains(QStringLiteral("Binary --> Text  ( Stop --> EscKey )")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Text File Convert")));
}

TEST_F(TransferFiles, RoundTripNeverReplacesAFile) {
    QByteArray data(3000, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char& ch : data)
        ch = char(gen.bounded(256));
    const QByteArray text = toText(data, QStringLiteral("BF"), QStringLiteral("x.bin"));
    // The transfer text names x.bin, so a file of that name is put in the way first.
    writeFile(b.tmp.filePath(QStringLiteral("x.bin")), "keep me");
    const BinaryResult r = fromText(text);
    EXPECT_EQ(r.EscSw, 0);
    // The name gets the first free number before its extension; converting the same text again
    // therefore gives x (2).bin.
    EXPECT_EQ(r.output, b.tmp.filePath(QStringLiteral("x (1).bin")));
    EXPECT_EQ(readAll(r.output), data);
    EXPECT_EQ(readAll(b.tmp.filePath(QStringLiteral("x.bin"))), QByteArray("keep me"));
    EXPECT_EQ(b.printed().last(), QStringLiteral("BinaryFile Convert"));
    EXPECT_EQ(fromText(text).output, b.tmp.filePath(QStringLiteral("x (2).bin")));
}

TEST_F(TransferFiles, BadTransferTexts) {
    const QByteArray good = toText(kSix, QStringLiteral("BF"), QStringLiteral("x.bin"));
    // The result tells how far a conversion got. With 2 the text was refused at its header and no
    // file was made. With 3 it failed later, and the bytes stay under a name ending in
    // .incomplete. That name is BFTmp.Bnr when the text ends before its name field. With 0 the
    // file is complete: a name that climbs folders falls back to BFTmp.Bnr, while /etc/passwd is
    // cut to its last part and stays in the temporary folder.
    const struct {
        QByteArray text;
        int esc;
        const char* last;     // the last printed line
        const char* output;   // the file made, "" none
    } cases[] = {
        {"", 2, "BinaryDataTextでない", ""},
        {"|TF|_11_000A10FF1A5AZ|*|\r\n|x.bin|_6B", 2, "BinaryDataTextでない", ""},
        {"|SM|_11_000A10FF1A5AZ|*|\r\n|x.bin|_6B", 2, "BinaryDataTextでない", ""},
        {"|BF|_11_", 3, "BinaryFile Convert  Error  ( None ZEnd )", "BFTmp.Bnr.incomplete"},
        {"|BF|_11_000A10F", 3, "BinaryFile Convert  Error  ( None ZEnd )", "BFTmp.Bnr.incomplete"},
        {"|BF|_11_000a10FF1A5AZ|*|\r\n|x.bin|_6B", 3, "BinaryFile Convert  Error  ( Data Error )", "x.bin.incomplete"},
        {"|BF|_11_000A10FF1A5Z|*|\r\n|x.bin|_6B", 3, "BinaryFile Convert  Error  ( Data Error )", "x.bin.incomplete"},
        {"|BF|_11_000A10FF1A5AZ|*|\r\n|x.bin|_7B", 3, "BinaryFile Convert  Error  ( ByteNumber Incorrect )", "x.bin.incomplete"},
        {"|BF|_11_000A10FF1A5AZ|*|\r\n|x.bin|_1234567890123456789012345B", 3,
         "BinaryFile Convert  Error  ( None ByteNumber )", "x.bin.incomplete"},
        {"|BF|_21_000A10FF1A5AZ|*|\r\n|x.bin|_6B", 3, "BinaryFile Convert  Error  ( Header Incorrect )", "x.bin.incomplete"},
        {"|BF|_11_000A10FF1A5AZ|*|\r\n|../../QMX.INI|_6B", 0, "BinaryFile Convert", "BFTmp.Bnr"},
        {"|BF|_11_000A10FF1A5AZ|*|\r\n|/etc/passwd|_6B", 0, "BinaryFile Convert", "passwd"},
        {good + QByteArray(1, '\0'), 0, "BinaryFile Convert", "x.bin"},
    };
    for (const auto& c : cases) {
        // The folder is emptied before each case, so the listing below shows only what this case
        // made. It also removes the text file that toText left.
        QDir(b.tmp.path()).removeRecursively();
        QDir().mkpath(b.tmp.path());
        const BinaryResult r = fromText(c.text);
        EXPECT_EQ(r.EscSw, c.esc) << c.text.toStdString();
        EXPECT_EQ(b.printed().last(), QString::fromUtf8(c.last)) << c.text.toStdString();
        // The input file is in the folder in all cases, since fromText writes it there. The list
        // is sorted to match the name order of tmpFiles.
        QStringList expected = {QStringLiteral("in.txt")};
        if (*c.output)
            expected << QString::fromUtf8(c.output);
        expected.sort();
        EXPECT_EQ(tmpFiles(), expected) << c.text.toStdString();
    }
}

TEST_F(TransferFiles, ScrambledKindsNeedTheirGate) {
    b.wb().settings.cur.CmcBT = QStringLiteral("1234567890");
    const QByteArray text = toText(kSix, QStringLiteral("QF"), QStringLiteral("x.bin"));
    // Mode 0 refuses the scrambled kind before decoding and prints where the gate is; the same
    // text passes in mode 10.
    BinaryResult r = fromText(text, 0);
    EXPECT_EQ(r.EscSw, 2);
    EXPECT_EQ(b.printed().last(), QStringLiteral("Scrambled Kind : Alt+Q  [ , QTF"));
    r = fromText(text, 10);
    EXPECT_EQ(r.EscSw, 0);
    EXPECT_EQ(readAll(r.output), kSix);
    // Another key gives other bytes, without an error.
    b.wb().settings.cur.CmcBT = QStringLiteral("0123456789");
    // The text does not say which key made it, and the byte count still agrees, so the conversion
    // ends normally with wrong content.
    r = fromText(text, 10);
    EXPECT_EQ(r.EscSw, 0);
    EXPECT_NE(readAll(r.output), kSix);
}

TEST_F(TransferFiles, EscLeavesNothingBehind) {
    const QByteArray text = toText(QByteArray(5000, 'a'), QStringLiteral("BF"), QStringLiteral("x.bin"));
    // Esc is set from inside the conversion, at its first yield, so the stop comes in the middle
    // of the work. The source has 5000 bytes so that the conversion yields before it is done.
    b.fakes().yield.onYield = [this] { b.wb().m.EscSw = 1; };
    const BinaryResult r = fromText(text);
    EXPECT_EQ(r.EscSw, 1);
    EXPECT_EQ(b.wb().f.Lbl[1].text(), QStringLiteral("Process Stop"));
    // Unlike a data error, Esc leaves no .incomplete file: only the two text files remain.
    EXPECT_EQ(tmpFiles(), QStringList({QStringLiteral("BTxtTmp.TXT"), QStringLiteral("in.txt")}));
    // The switch is cleared for the second half, but the hook stays in place and stops the other
    // direction as well.
    b.wb().m.EscSw = 0;
    int done = -1;
    // Read before the second conversion, whose output would go to the same file name.
    const QByteArray before = readAll(b.tmp.filePath(QStringLiteral("BTxtTmp.TXT")));
    toText(QByteArray(5000, 'b'), QStringLiteral("BF"), QStringLiteral("y.bin"), &done);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(b.wb().f.Lbl[1].text(), QStringLiteral("Transaction Stop"));
    EXPECT_EQ(readAll(b.tmp.filePath(QStringLiteral("BTxtTmp.TXT"))), before);   // the old text stays whole
}
}  // namespace

// Scrambling is no encryption: no text the user sees may suggest it is.
TEST(ScrambleWording, NoTextPromisesSecrecy) {
    QStringList texts = scrambleHelpLines();
    for (const MenuItem& item : menuTable())
        if (QString::fromUtf8(item.menu) == u"Cmmunicate(&R)")
            texts << QString::fromUtf8(item.caption);
    // The help gives 27 lines, so more than 30 texts means that menu captions were found too.
    // Without this check a renamed menu would drop out of the test unnoticed.
    ASSERT_GT(texts.size(), 30);
    for (const QString& t : texts)
        for (const char* word : {"Crypt", "ipher", "ecure", "Difficult"})
            EXPECT_FALSE(t.contains(QLatin1String(word))) << t.toStdString();
    EXPECT_TRUE(scrambleHelpLines().contains(u"Scramble Only : NOT Encryption  ( anyone can undo it )"));
    EXPECT_EQ(scrambleHelpLines().size(), 27);
}

// The Alt+Q prompt: the scrambled codes need "[" first; the plain codes never do; QON and
// QOF; FQT and QTF through the dialog; the program's own text file refused through a link.
TEST_F(TransferFiles, ScramblePromptCommands) {
    Workbench& w = b.wb();
    CommState& c = b.state();
    const struct {
        const char* text;
        const char* lbl2;
    } before[] = {{"QF", "ScrambleCommunication Prepare   Non ON"}, {"QON", "ScrambleCommunication Prepare   Non ON"},
                  {"FQT", "ScrambleCommunication Prepare   Non ON"}, {"B2", "CmCnt [6]  B2 Convert"},
                  {"nonsense", ""}};
    // These commands run before "[" has been given. The scrambled ones are refused with the same
    // caption, B2 works at once, and an unknown word leaves the caption empty.
    for (const auto& r : before) {
        BnryQShw(w, QString::fromLatin1(r.text));
        EXPECT_EQ(w.f.Lbl[2].text(), QString::fromLatin1(r.lbl2)) << r.text;
    }
    // B2 was not the last command, so this also shows that the unknown word after it left the
    // chosen kind alone.
    EXPECT_EQ(c.CmcSndBDt, u"B2");
    BnryQShw(w, QStringLiteral("["));
    EXPECT_EQ(c.CmcQSw, 1);
    EXPECT_EQ(w.f.Lbl[2].text(), u"ScrambleCommunication Prepare  ( Not Encryption )");
    // The help is printed by "[" itself, so it makes up the last 27 printed lines.
    EXPECT_EQ(b.printed().mid(b.printed().size() - 27), scrambleHelpLines());
    BnryQShw(w, QStringLiteral("QF"));
    EXPECT_EQ(c.CmcSndBDt, u"QF");
    // Choosing a kind replaces the sixth field of the transfer settings and leaves the others as
    // they were.
    EXPECT_EQ(w.f.Lbl[4].text(), u"d,1000,0,0,T,QF,100,N,E");
    BnryQShw(w, QStringLiteral("QON"));
    EXPECT_EQ(c.CmcRcvQSw, 1);
    EXPECT_EQ(w.f.Lbl[2].text(), u"Original Data Convert");
    BnryQShw(w, QStringLiteral("QOF"));
    EXPECT_EQ(c.CmcRcvQSw, 0);

    // FQT: a file to scrambled text in the temporary folder; QTF: back.
    w.settings.cur.CmcBT = QStringLiteral("1234567890");
    QFile src(b.tmp.filePath(QStringLiteral("x.bin")));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write(kSix);
    // Closed before the conversion, so that the bytes are in the file when it is read.
    src.close();
    // The answer to the file dialog is queued before the command that opens the dialog.
    b.fakes().dialogs.queueOpenFile(src.fileName());
    BnryQShw(w, QStringLiteral("FQT"));
    const QString text = b.tmp.filePath(QStringLiteral("BTxtTmp.TXT"));
    EXPECT_EQ(readAll(text), QByteArray("|QF|_11_111D21BB2D6DZ|*|\r\n|x.bin|_6B"));
    b.fakes().dialogs.queueOpenFile(text);
    BnryQShw(w, QStringLiteral("QTF"));
    // The source x.bin is still in the folder, so the way back makes x (1).bin.
    EXPECT_EQ(readAll(b.tmp.filePath(QStringLiteral("x (1).bin"))), kSix);
    // The program's own text file, named through a link, is never a source.
    const QString link = b.tmp.filePath(QStringLiteral("link.txt"));
    // The link has another name but leads to the file the conversion would write. Comparing names
    // alone would miss that, and the source would be overwritten while it is read.
    ASSERT_TRUE(QFile::link(text, link));
    b.fakes().dialogs.queueOpenFile(link);
    BnryQShw(w, QStringLiteral("FQT"));
    EXPECT_EQ(w.f.Lbl[2].text(), u"Error   FileName Same");
    // Loading the settings ends the preparation.
    INICmmc(w);
    EXPECT_EQ(c.CmcQSw, 0);
}

// CTF and CBF take the path from J memory tmp; the program's own text file and a bad
// transfer text stop the run with a message, an empty file only says so.
TEST_F(TransferFiles, LanguageWordsCtfAndCbf) {
    Workbench& w = b.wb();
    QFile src(b.tmp.filePath(QStringLiteral("w.bin")));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write(kSix);
    src.close();
    const QString text = b.tmp.filePath(QStringLiteral("BTxtTmp.TXT"));
    w.m.MmryJ[5] = src.fileName();
    // TmpD[0] holds the number of the J memory, and that memory holds the path.
    w.m.TmpD[0] = 5;
    CTFTr(w);
    EXPECT_EQ(readAll(text), QByteArray("|BF|_11_000A10FF1A5AZ|*|\r\n|w.bin|_6B"));
    w.m.MmryJ[6] = text;
    w.m.TmpD[0] = 6;
    CBFTr(w);
    EXPECT_EQ(w.m.StopSw, 0);
    EXPECT_EQ(readAll(b.tmp.filePath(QStringLiteral("w (1).bin"))), kSix);
    // TmpD[0] is still 6, so the source is the text file that CTF itself would write.
    CTFTr(w);   // the program's own text file
    EXPECT_NE(w.m.StopSw, 0);
    EXPECT_TRUE(b.errorText().contains(u"Error   FileName Same")) << b.errorText().toStdString();
    // Each refusal leaves StopSw set, so it is cleared before the next check relies on it.
    w.m.StopSw = 0;
    QFile empty(b.tmp.filePath(QStringLiteral("empty.txt")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    w.m.MmryJ[7] = empty.fileName();
    w.m.TmpD[0] = 7;
    // An empty file is reported on the label only and the run goes on, unlike a file with the
    // wrong content.
    CBFTr(w);
    EXPECT_EQ(w.f.Lbl[2].text(), u"Data  None Record");
    EXPECT_EQ(w.m.StopSw, 0);
    // This is the binary source itself; it starts with a zero byte and has no header, so it is
    // refused.
    w.m.MmryJ[7] = src.fileName();   // not transfer text
    CBFTr(w);
    EXPECT_NE(w.m.StopSw, 0);
    w.m.StopSw = 0;
    // The memory number is checked as well: 22001 must stop the run.
    w.m.TmpD[0] = 22001;
    CBFTr(w);
    EXPECT_NE(w.m.StopSw, 0);
}
