// Text and binary memories, the data text box and the program-box commands: what each
// procedure moves, its status line, and what stays when it cannot work.
#include "support/test_bench.h"
#include "core/file_names.h"
#include "interp/control_words_desktop.h"
#include "interp/run.h"
#include "text/binary_memories.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "text/text_box_commands.h"
#include "text/text_memories.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Moves texts and bytes between the program box, the data text box, the clipboard and the numbered
// memories, and checks the status line of each command. Long texts live in pieces: the program box
// shows one page of several, and the data box shows the first part while DtAft holds the rest. The
// commands must therefore work on the joined text, which the tests read through wholeProgramText()
// and dataText(). File names and text formats travel with the texts. A command that cannot work
// has to leave its target as it was.
struct Memories : ::testing::Test {
    // Declared above bench so that it is destroyed after it: members go in reverse order, and
    // TmpDr points the workbench at this folder.
    QTemporaryDir dir;
    TestBench bench;
    Workbench& wb = bench.wb();
    Memories() {
        // A small page length, so that a text of 2500 characters is already split into three
        // pages.
        wb.settings.cur.TxtEx = 1000;
        wb.settings.cur.TmpDr = dir.path();
    }
    // The CR LF pairs sit at indexes 849 and 1899, so page 2 starts at index 851 and page 3 at
    // 1901. The text is only built here; the caller decides which box or memory gets it.
    QString threePages() {
        QString t(2500, QChar(u'x'));
        t.replace(849, 2, QStringLiteral("\r\n"));
        t.replace(1899, 2, QStringLiteral("\r\n"));
        return t;
    }
    QByteArray readFile(const QString& p) {
        QFile f(p);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};
}  // namespace

TEST_F(Memories, RecordingTheProgramBoxTakesEveryPage) {
    const QString t = threePages();
    setWholeProgramText(wb, t);
    showPage(wb, 2);
    // Position 0 of the box is the start of page 2, not of the text.
    wb.f.TFX->setSelStart(0);
    wb.f.TFX->setSelText(QStringLiteral("E"));   // an edit on page 2 is recorded too
    MRcTxt(wb, 1);
    QString edited = t;
    // Page 1 covers 851 characters, indexes 0 to 850 with its CR LF, so the typed E belongs at
    // index 851 of the whole text.
    edited.insert(851, u'E');
    EXPECT_EQ(wb.m.TxtM[1], edited);
    // No file name was set, so the memory gets one made from its own number.
    EXPECT_EQ(wb.m.TxtMF[1], QStringLiteral("Tmp1.TXT"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("TxtM1 = Tmp1.TXT"));
    // With a file name, the name and its format go along.
    wb.f.TFXFNm = QStringLiteral("/a/b.txt");
    wb.f.TFXFmt.encoding = TextEncoding::Windows31J;
    MRcTxt(wb, 2);
    EXPECT_EQ(wb.m.TxtMF[2], QStringLiteral("/a/b.txt"));
    EXPECT_EQ(wb.m.TxtMFmt[2].encoding, TextEncoding::Windows31J);
}

TEST_F(Memories, CopiesFromTheDataTextAndTheClipboard) {
    // A data text longer than a page: DtAft starts with the CR LF of the cut.
    const QString data = QString(995, QChar(u'a')) + QStringLiteral("\r\n") + QString(50, QChar(u'b'));
    // The text has 995 + 2 + 50 = 1047 characters, more than the limit of 1000, so it is cut at
    // the end of row 1. The CR LF stays at the head of DtAft and is not dropped.
    DTxt32Rc(wb, data);
    ASSERT_TRUE(wb.f.DtAft.startsWith(QStringLiteral("\r\n")));
    wb.m.TxtM[1] = QStringLiteral("head ");
    MAddDtTxt(wb, 1);
    // The parts have to be joined exactly as they are. An added line end would double the one
    // DtAft starts with, and a skipped DtAft would lose the b row.
    EXPECT_EQ(wb.m.TxtM[1], QStringLiteral("head ") + data);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("[DtTxtBx]  TxtM1  Add"));
    MCpyDtTxt(wb, 2);
    EXPECT_EQ(wb.m.TxtM[2], data);
    EXPECT_EQ(wb.m.TxtMF[2], QStringLiteral("DtTxtBxCpy.TXT"));
    // Clipboard text from other programs has LF line ends: the memory gets CR LF.
    bench.fakes().clipboard.setText(QStringLiteral("one\ntwo"));
    MCpyClpb(wb, 3);
    EXPECT_EQ(wb.m.TxtM[3], QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(wb.m.TxtMF[3], QStringLiteral("ClpbrdCpy.TXT"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("[Clipboard]  TxtM3 Copy"));
    MAddClpb(wb, 3);
    // Adding puts no line end between the old and the new text, so "two" runs straight into "one".
    EXPECT_EQ(wb.m.TxtM[3], QStringLiteral("one\r\ntwoone\r\ntwo"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("[Clipboard]  TxtM3 Add"));
    ClpbCpyM(wb, 2);
    EXPECT_EQ(bench.fakes().clipboard.text(), data);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("[TxtM2]    Clipboard Copy"));
    // TxtM0: copied with its name, or "None Data" when empty.
    TxtM0Cpy(wb, 1);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("TxtM0  None Data"));
    // With memory 0 empty the target keeps its text; the copy does not clear it.
    EXPECT_EQ(wb.m.TxtM[1], QStringLiteral("head ") + data);
    wb.m.TxtM[0] = QStringLiteral("err");
    wb.m.TxtMF[0] = QStringLiteral("M0Er.TXT");
    TxtM0Cpy(wb, 1);
    EXPECT_EQ(wb.m.TxtM[1], QStringLiteral("err"));
    EXPECT_EQ(wb.m.TxtMF[1], QStringLiteral("M0Er.TXT"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("TxtM1 = TxtM0"));
}

TEST_F(Memories, ShowingAMemoryInTheBoxes) {
    wb.m.TxtM[2] = threePages();
    wb.m.TxtMF[2] = QStringLiteral("/t/long.txt");
    // A count and a search position left from an earlier text. They mean nothing in the new one,
    // so showing a memory has to set them back to 0 and 1.
    wb.f.FSrch.FndCnt = 5;
    wb.f.FSrch.ChNCrPt = 77;
    MShwTxt(wb, 2);
    EXPECT_EQ(wb.f.T32PgNo, 1);
    EXPECT_EQ(wb.f.T32PgCnt, 3);
    EXPECT_EQ(wholeProgramText(wb), wb.m.TxtM[2]);
    EXPECT_EQ(wb.f.TFXFNm, QStringLiteral("/t/long.txt"));
    EXPECT_EQ(wb.f.FlTyp, ftype::Txt);
    EXPECT_EQ(wb.f.FSrch.FndCnt, 0);
    EXPECT_EQ(wb.f.FSrch.ChNCrPt, 1);
    EXPECT_FALSE(wb.f.TFX->isModified());
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("/t/long.txt  ( TxtM2 )"));
    // The busy switch must be off again when the command returns.
    EXPECT_EQ(wb.m.BsySw, 0);
    MShwDTxt(wb, 2);
    // The text is longer than the data box takes, so equality needs DtAft as well.
    EXPECT_EQ(dataText(wb), wb.m.TxtM[2]);
    EXPECT_EQ(wb.f.DtFNm, QStringLiteral("/t/long.txt"));
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("/t/long.txt (DtTxtBx)"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("[TxtM2]  DtTxtBx  Copy"));
    // While a program runs the program box is left alone.
    wb.f.PgON = 1;
    wb.m.TxtM[1] = QStringLiteral("other");
    // Memory 1 holds another text than the box, so a command that ignored PgON would show in the
    // last check.
    MShwTxt(wb, 1);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program End Need"));
    EXPECT_EQ(wholeProgramText(wb), wb.m.TxtM[2]);
}

TEST_F(Memories, ExchangingTwiceRestoresBothBoxes) {
    setWholeProgramText(wb, threePages());
    wb.f.TFXFNm = QStringLiteral("/p/prog.txt");
    wb.f.TFXFmt.encoding = TextEncoding::Windows31J;
    DTxt32Rc(wb, QStringLiteral("1\r\n2\r\n3"));
    wb.f.DtFNm = QStringLiteral("/d/data.txt");
    // Character 1200 lies on page 2, so the number kept below must count from the start of the
    // text and not from the start of the page.
    placeCursor(wb, 1200);
    TxtChng(wb);
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("1\r\n2\r\n3"));
    EXPECT_EQ(dataText(wb), threePages());
    EXPECT_EQ(wb.f.TFXFNm, QStringLiteral("/d/data.txt"));
    EXPECT_EQ(wb.f.DtFNm, QStringLiteral("/p/prog.txt"));
    EXPECT_EQ(wb.f.DtFmt.encoding, TextEncoding::Windows31J);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("/d/data.txt"));
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("/p/prog.txt"));
    // The exchange remembers where the cursor stood in the text that leaves the program box.
    EXPECT_EQ(wb.f.CrsrTBxDTBx1, 1200);
    TxtChng(wb);
    EXPECT_EQ(wholeProgramText(wb), threePages());
    EXPECT_EQ(dataText(wb), QStringLiteral("1\r\n2\r\n3"));
    EXPECT_EQ(wb.f.TFXFNm, QStringLiteral("/p/prog.txt"));
    EXPECT_EQ(wb.f.TFXFmt.encoding, TextEncoding::Windows31J);
    EXPECT_EQ(wb.f.DtFNm, QStringLiteral("/d/data.txt"));
    // The second exchange hands the older value on: 1200 moves to CrsrTBxDTBx2, and CrsrTBxDTBx1
    // takes the 1 at which the cursor stood in the short text. CrsrTBxDTBx2 thus holds the cursor
    // of the text that has just come back.
    EXPECT_EQ(wb.f.CrsrTBxDTBx1, 1);
    EXPECT_EQ(wb.f.CrsrTBxDTBx2, 1200);
    // The short text had made the box a single page, so the pages had to be formed again when the
    // long one returned.
    EXPECT_EQ(wb.f.T32PgCnt, 3);
}

TEST_F(Memories, ClearingAndTheClipboardInTheProgramBox) {
    setWholeProgramText(wb, threePages());
    wb.f.TFXFNm = QStringLiteral("/p/x.txt");
    wb.f.Lbl[1].setText(QStringLiteral("c"));
    TxtBxClr(wb);
    EXPECT_EQ(wholeProgramText(wb), QString());
    // An emptied box has page number -1 but still counts one page, so code that uses the page
    // number as an index has to allow for this state.
    EXPECT_EQ(wb.f.T32PgNo, -1);
    EXPECT_EQ(wb.f.T32PgCnt, 1);
    EXPECT_TRUE(wb.f.TFXFNm.isEmpty());
    EXPECT_TRUE(wb.f.Lbl[1].text().isEmpty());
    // The clipboard in: "Clpbrd.TXT", CR LF, paged.
    bench.fakes().clipboard.setText(QString(1500, QChar(u'y')) + QStringLiteral("\n") + QString(900, QChar(u'z')));
    ClpbTxtBxCpy(wb);
    EXPECT_EQ(wb.f.TFXFNm, QStringLiteral("Clpbrd.TXT"));
    // The LF becomes CR LF, so there are 1500 + 2 + 900 = 2402 characters. The first row alone is
    // longer than a page of 1000.
    EXPECT_EQ(wb.f.T32PgCnt, 3);
    EXPECT_TRUE(wholeProgramText(wb).contains(QStringLiteral("y\r\nz")));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Clipboard    TxBx Copy"));
    // The whole text out, whichever page is shown.
    showPage(wb, 3);
    TxtBxClpbCpy(wb);
    // Page 3 is the one shown, so a copy of the visible box alone would lack the first two pages.
    EXPECT_EQ(bench.fakes().clipboard.text(), wholeProgramText(wb));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("TxBx   Clipboard Copy"));
    // The data text: cleared with its name; the status only while the box is hidden.
    DTxt32Rc(wb, QStringLiteral("d"));
    wb.f.DtFNm = QStringLiteral("d.txt");
    // Hidden first, because only then does the clear report itself in Lbl2.
    wb.f.BxTxD->setVisible(false);
    clearDataText(wb);
    EXPECT_EQ(dataText(wb), QString());
    EXPECT_TRUE(wb.f.DtFNm.isEmpty());
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("DtTxtBx Clear"));
}

TEST_F(Memories, AppendingToAFullDataBoxLeavesTheBoxAlone) {
    // Each line has six digits, and with CR LF between them 400 lines come to 400 * 8 - 2 = 3198
    // characters. That is past the limit of 1000, so the later lines are in DtAft.
    for (int i = 0; i < 400; ++i)
        appendDataLine(wb, QString::number(100000 + i));
    ASSERT_FALSE(wb.f.DtAft.isEmpty());
    const QString shown = wb.f.BxTxD->text();
    // Cleared so that a write to the visible box can be noticed even if it puts back the same
    // text. The new line has to go to DtAft alone.
    wb.f.BxTxD->setModified(false);
    appendDataLine(wb, QStringLiteral("last"));
    EXPECT_FALSE(wb.f.BxTxD->isModified());
    EXPECT_EQ(wb.f.BxTxD->text(), shown);
    QStringList lines = dataText(wb).split(QStringLiteral("\r\n"));
    // 401 parts mean that there is no line end after the last line and no extra one where the box
    // and DtAft meet.
    ASSERT_EQ(lines.size(), 401);
    EXPECT_EQ(lines.first(), QStringLiteral("100000"));
    EXPECT_EQ(lines.last(), QStringLiteral("last"));
}

TEST_F(Memories, BinaryFilesCopiesAndClearing) {
    const QString bin = dir.filePath(QStringLiteral("a.b.bin"));
    QFile f(bin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is needed because the data starts with a NUL, at which a plain string would end.
    f.write(QByteArray("\x00\x01\x02", 3));
    // QFile buffers its writes, so the file is closed before the command reads it by name.
    f.close();
    ASSERT_EQ(BnryFOpnTr(wb, 0, bin), FileOutcome::Done);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("3[B]  ") + bin);
    EXPECT_EQ(wb.f.Lbl[4].text(), bin + QStringLiteral(" (BnryM0)"));
    EXPECT_EQ(wb.f.dirs.BnryMFDr, dir.path() + QStringLiteral("/"));
    // A missing file has a result of its own, and the memory it was meant for stays unfilled.
    EXPECT_EQ(BnryFOpnTr(wb, 1, dir.filePath(QStringLiteral("missing"))), FileOutcome::NoFile);
    EXPECT_EQ(wb.m.BnryM[1].BnryMSw, 0);
    // Outside the memories of the model.
    EXPECT_EQ(BnryFOpnTr(wb, 8, bin), FileOutcome::Reported);
    EXPECT_TRUE(wb.f.BxPctrF.printLog().value(0).startsWith(QStringLiteral("Memory No. 0 ~ 7 ")));
    wb.m.StopSw = 0;
    BnryM0Cpy(wb, 3);
    // The bytes are compared at their full length, so a copy that stopped at the leading NUL would
    // fail.
    EXPECT_EQ(wb.m.BnryM[3].BnryMDt, QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(wb.m.BnryM[3].BnryMF, bin);
    BnryM0Cpy(wb, 5);   // a print-preview memory: kept by the clears below
    // Program Initialize empties BnryM0..BnryM4 as the clear command does.
    PgINI(wb);
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(wb.m.BnryM[size_t(n)].BnryMSw, 0) << n;
    EXPECT_EQ(wb.m.BnryM[5].BnryMSw, 1);
    // Memory 0, the source, was emptied just above, so the copy can only report that there is
    // nothing to take.
    BnryM0Cpy(wb, 2);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("BnryM0  None Data"));
}

TEST_F(Memories, BinaryDisplayByFileType) {
    FakeControlDesktop desktop;
    setControlDesktop(wb, &desktop);
    // The quotes keep the blank inside the program name; what follows them becomes separate
    // arguments.
    wb.settings.cur.MdPyP = QStringLiteral("\"my player\" --quiet");
    // Fills a memory as a loaded file would: bytes, size, the switch that marks it as filled, and
    // the source name. Only the ending of that name matters here, as the content comes from the
    // bytes.
    auto put = [&](int n, const QString& name, const QByteArray& bytes) {
        wb.m.BnryM[size_t(n)] = Module::BinaryMemory{bytes, double(bytes.size()), 1, QStringLiteral("/src/") + name};
    };
    // Not displayed: the type has no staging name.
    put(1, QStringLiteral("data.bin"), "x");
    BnryMmryShw(wb, 1);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Non Process File Type  /src/data.bin"));
    // A text: a byte-identical staging file in the private scratch folder, its text in DtAll.
    const QByteArray sjis("a\x82\xA0\r\nb", 6);
    // The mixed case of the ending checks that the type is found without regard to case. The six
    // bytes are a, the two of あ, CR, LF and b.
    put(2, QStringLiteral("x.TxT"), sjis);
    BnryMmryShw(wb, 2);
    // Memory 4 receives the name of the staging file, so the display uses it up and a test must
    // not keep its own data there.
    const QString staging = wb.m.BnryM[4].BnryMF;
    EXPECT_TRUE(staging.endsWith(QStringLiteral("/BnryTemp.TXT"))) << staging.toStdString();
    EXPECT_NE(QFileInfo(staging).absolutePath(), QDir(dir.path()).absolutePath());   // not TmpDr itself
    EXPECT_TRUE(QFileInfo(staging).absolutePath().startsWith(dir.path()));
    // The mask covers the group and other bits of Qt's permission flags, so nobody but the owner
    // may have any right on the folder.
    EXPECT_EQ(QFile(QFileInfo(staging).absolutePath()).permissions() & 0x0077, 0);
    EXPECT_EQ(readFile(staging), sjis);
    // The staging file keeps the Windows-31J bytes, while the data box gets the decoded text.
    EXPECT_EQ(dataText(wb), QString::fromUtf16(u"a\u3042\r\nb"));
    EXPECT_EQ(wb.f.DtFNm, staging);
    EXPECT_TRUE(wb.f.BxTxD->isVisible());
    // Media inside the program: MP3 is not played inside; WAV and pictures wait for their players.
    put(3, QStringLiteral("song.mp3"), "ID3");
    BnryMmryShw(wb, 3);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Non Process File Type"));
    // With BnryOtSw still off, no outer program may be started for the MP3.
    EXPECT_TRUE(desktop.started.isEmpty());
    put(0, QStringLiteral("s.wav"), "RIFF");
    BnryMmryShw(wb, 0);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("InnerMediaPlayer  Not Available Yet"));
    put(0, QStringLiteral("p.jpeg"), "JFIF");
    BnryMmryShw(wb, 0);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("AddPicture  Not Available Yet"));
    // Outside: the outer player with the staging path as one argument of its own.
    wb.f.BnryOtSw = 1;
    BnryMmryShw(wb, 3);
    ASSERT_EQ(desktop.started.size(), 1);
    EXPECT_EQ(desktop.started[0].program, QStringLiteral("my player"));
    // Read after the display, because each staged file puts its own name into memory 4 and
    // replaces the one of the text file.
    const QString mp3 = wb.m.BnryM[4].BnryMF;
    EXPECT_TRUE(mp3.endsWith(QStringLiteral("/BnryTemp.MP3")));
    // The whole list is compared, so a path split at a blank or an extra argument would be
    // noticed.
    EXPECT_EQ(desktop.started[0].arguments, (QStringList{QStringLiteral("--quiet"), mp3}));
    EXPECT_EQ(readFile(mp3), QByteArray("ID3"));
    // An empty memory.
    wb.m.BnryM[2] = Module::BinaryMemory{};
    // Memory 2 still held the text shown earlier, so it is replaced by a default one to make it
    // empty.
    BnryMmryShw(wb, 2);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("BnryM2 None Data"));
    // Checked last, after displays that worked and displays that were refused, since either way
    // the busy switch has to be released.
    EXPECT_EQ(wb.m.BsySw, 0);
    setControlDesktop(wb, nullptr);
}
