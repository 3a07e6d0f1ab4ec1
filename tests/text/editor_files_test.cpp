// The program box's files: F5 and "Text Save (Ovrwrt)" round trips in every encoding and
// line-end style, the steps of an open, bad input that changes nothing, saves that cannot be
// written, the question before edits are replaced, and the outer editor's command line.
#include "support/test_bench.h"
#include "core/errors.h"
#include "interp/control_words_desktop.h"
#include "text/outer_editor.h"
#include "text/paged_text.h"
#include "text/recent_files.h"
#include "text/text_files.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "text/file_bench.h"
#include <gtest/gtest.h>

namespace {
// Runs the open, save and outer-editor commands on real files in a temporary folder, with fake
// dialogs and a fake desktop giving the answers and recording what would be started. An answer has
// to be queued before the command that asks for it. Line ends inside the box are CR LF whatever
// the file uses, so expected box texts carry CR LF and expected file bytes carry the file's own
// ends. Results show in the bytes on disk, in the box with its name and marks, and in the status
// label or the error print.
struct EditorFiles : FileBench {
    // The program box after a person typed into it.
    void type(const QString& text) {
        // An empty selection at the end turns the replacement below into an append, and it marks
        // the box as edited. It reaches the end of the shown page only, which is the end of the
        // text for the one-page files used here.
        wb.f.TFX->setSelStart(wb.f.TFX->length());
        wb.f.TFX->setSelText(text);
    }
    // The error report printed in the picture box, its lines joined with "|".
    QString errorLine() const { return wb.f.BxPctrF.printLog().join(u'|'); }
};

QByteArray withEnds(QByteArray text, const char* end) {
    // The replacement is not searched again, so "\n" can become "\r\n" without running on.
    // Multi-byte codes are untouched, as no byte of あ or い equals LF in either encoding.
    text.replace("\n", end);
    return text;
}
}  // namespace

TEST_F(EditorFiles, RoundTripsThroughOpenAndOverwrite) {
    // Rows whose codes have no twins: an edited row changes only its own bytes.
    const QByteArray sjis("row one\n\x82\xA0\x82\xA2 two\nthree\n", 23);
    const QByteArray utf8 = QString::fromUtf16(u"row one\n\u3042\u3044 two\nthree\n").toUtf8();
    const struct { const char* name; QByteArray bytes; } encodings[] = {
        {"windows-31j", sjis}, {"utf8", utf8}, {"utf8 bom", "\xEF\xBB\xBF" + utf8},
    };
    // Nine rounds reuse the same file name. Each ends with a save that clears the edited mark, so
    // the next open has no question to ask.
    for (const auto& e : encodings) {
        for (const char* end : {"\r\n", "\n", "\r"}) {
            const QByteArray bytes = withEnds(e.bytes, end);
            write(QStringLiteral("in.txt"), bytes);
            ASSERT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("in.txt")))) << e.name;
            TxtFSvOvrwrt_Click(wb);
            // The box held CR LF for all three styles, so equal bytes mean that the save went back
            // to the encoding, the byte order mark and the line ends found at the open.
            EXPECT_EQ(read(QStringLiteral("in.txt")), bytes) << e.name << " unedited";
            EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Save ") + path(QStringLiteral("in.txt")));

            // One row edited: only its bytes differ.
            wb.f.TFX->setSelStart(0);
            wb.f.TFX->setSelLength(3);
            wb.f.TFX->setSelText(QStringLiteral("ROW"));
            TxtFSvOvrwrt_Click(wb);
            // The expectation is built from the encoded bytes and not from the box. "row one"
            // occurs once, so any other changed byte makes the comparison fail.
            QByteArray expected = bytes;
            expected.replace("row one", "ROW one");
            EXPECT_EQ(read(QStringLiteral("in.txt")), expected) << e.name << " edited";
            EXPECT_FALSE(wb.f.TFX->isEdited());
        }
    }
}

TEST_F(EditorFiles, OpeningTakesEveryStep) {
    write(QStringLiteral("calc.txt"), "12+3\n4\n");
    // These three start away from the values a fresh open leaves, so the checks below can tell a
    // reset from a field nobody touched.
    wb.f.FSrch.FChN = 40;
    wb.f.FSrch.SrchLblShwSw = 1;
    wb.f.editor.InsrtKy = 1;
    dialogs.queueOpenFile(path(QStringLiteral("calc.txt")));
    TxtFOpnTx_Click(wb);
    const QString full = path(QStringLiteral("calc.txt"));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("12+3\r\n4\r\n"));
    EXPECT_EQ(wb.f.TFXFNm, full);
    EXPECT_EQ(wb.f.editor.LstFlPth, full);
    EXPECT_EQ(wb.f.Lbl[2].text(), full);
    EXPECT_EQ(wb.f.editor.TxBxFNm, QStringLiteral("calc.txt"));
    EXPECT_EQ(wb.f.dirs.TxtBoxFDr, dir.path() + u'/');
    EXPECT_EQ(wb.f.dirs.TxFOpnDr, dir.path() + u'/');
    EXPECT_EQ(wb.f.dirs.TxFOpnNm, QStringLiteral("calc.txt"));
    // A text of this size is also copied to memory 0 together with its file name. The large text
    // further down has no such copy.
    EXPECT_EQ(wb.m.TxtM[0], QStringLiteral("12+3\r\n4\r\n"));
    EXPECT_EQ(wb.m.TxtMF[0], full);
    EXPECT_EQ(wb.f.FSrch.FChN, 1);
    EXPECT_EQ(wb.f.FSrch.SrchLblShwSw, 0);
    EXPECT_EQ(wb.f.Lbl[5].text(), QStringLiteral("Ovrwrt"));
    EXPECT_EQ(recentEntries(wb), QStringList{QStringLiteral("0 ") + full + QStringLiteral("  T")});
    EXPECT_EQ(wb.f.Lbl[1].text(), QStringLiteral("1[Chrctr]  1[Row]  1[Column]  1/1[P]"));
    EXPECT_FALSE(wb.f.TFX->isModified());

    // F7 remembers its own folder; a cancelled dialog empties Lbl2 and sets StopSw.
    dialogs.queueOpenFile(QString());
    // The empty name queued above plays the cancelled dialog. The name of the open file must
    // survive it.
    TxtFOpnPg_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
    EXPECT_EQ(wb.m.StopSw, rt::Cancelled);
    EXPECT_EQ(wb.f.TFXFNm, full);
}

TEST_F(EditorFiles, BadInputChangesNothing) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The length is given because the plain constructor would stop at the NUL and write only "ab",
    // which is a valid text.
    write(QStringLiteral("nul"), QByteArray("ab\0cd", 5));
    // These bytes are neither UTF-8 nor Windows-31J: 0xE9 opens a multi-byte code in both, and the
    // blank after it cannot continue one.
    write(QStringLiteral("latin1"), "caf\xE9 \xFF\xFE\xFD");
    write(QStringLiteral("kept.txt"), "kept\n");
    ASSERT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("kept.txt"))));
    // Taken after kept.txt was opened, so the list already has its entry and a failed open must
    // neither add to it nor reorder it.
    const QStringList recent = recentEntries(wb);
    const struct { const char* name; bool notText; } cases[] = {
        {"nul", true}, {"latin1", true}, {"folder", false}, {"missing", false},
    };
    for (const auto& c : cases) {
        // The log and the stop switch are reset for each case, so a report left by the case before
        // cannot satisfy the check.
        wb.f.BxPctrF.takePrintLog();
        wb.m.StopSw = 0;
        EXPECT_FALSE(TxtFOpnTr(wb, path(QString::fromLatin1(c.name)))) << c.name;
        // Two kinds of failure are told apart: content that is no text is reported in the picture
        // box, while a folder or a missing file only sets the status label.
        if (c.notText)
            EXPECT_TRUE(errorLine().contains(QStringLiteral("標準のTextFileでない"))) << c.name << errorLine().toStdString();
        else
            EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("None File")) << c.name;
        EXPECT_EQ(wholeProgramText(wb), QStringLiteral("kept\r\n")) << c.name;
        EXPECT_EQ(wb.f.TFXFNm, path(QStringLiteral("kept.txt"))) << c.name;
        EXPECT_EQ(recentEntries(wb), recent) << c.name;
    }
    // While a program runs the open is refused.
    wb.f.PgON = 1;
    // kept.txt opened without trouble above, so the refusal can only come from the running
    // program.
    EXPECT_FALSE(TxtFOpnTr(wb, path(QStringLiteral("kept.txt"))));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program End Need"));
    wb.f.PgON = 0;
}

TEST_F(EditorFiles, LargeTextsOpenPagedWithoutTheMemoryCopy) {
    QByteArray big;
    const QByteArray row = "0123456789012345678901234567890123456789012345678\n";   // 50 bytes
    // The bound is worked out from left to right: 2000000 / 50 is 40,000, times 11 is 440,000
    // rows. At 50 bytes a row the file has 22,000,000 bytes.
    for (int i = 0; i < 2000000 / 50 * 11; ++i)   // 2.2 MB, over 1,000,000 characters
        big += row;
    write(QStringLiteral("big.txt"), big);
    // A marker that an open with the memory copy would overwrite, as the small file in the test
    // before does.
    wb.m.TxtM[0] = QStringLiteral("before");
    ASSERT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("big.txt"))));
    EXPECT_EQ(wb.m.TxtM[0], QStringLiteral("before"));
    EXPECT_GT(wb.f.T32PgCnt, 1);
    EXPECT_EQ(wb.f.T32PgNo, 1);
}

TEST_F(EditorFiles, SavesThatCannotBeWrittenKeepTheFileAndTheMark) {
    write(QStringLiteral("plain"), "old");
    write(QStringLiteral("mine.txt"), "mine\n");
    ASSERT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("mine.txt"))));
    type(QStringLiteral("more"));
    // The first target treats the regular file "plain" as a folder, the second lies in /proc,
    // where Linux lets no ordinary file be created. Both fail whatever the rights of the user are,
    // root included.
    for (const QString& target : {path(QStringLiteral("plain/x.txt")), QStringLiteral("/proc/tovexe-editor.txt")}) {
        wb.f.BxPctrF.takePrintLog();
        wb.m.StopSw = 0;
        // The overwrite command saves to whatever name this field holds, so changing it redirects
        // the save without a dialog.
        wb.f.TFXFNm = target;
        TxtFSvOvrwrt_Click(wb);
        EXPECT_TRUE(errorLine().contains(QStringLiteral("ErrNmbr = 75"))) << errorLine().toStdString();
        // Both marks have to outlive the failed save; without them the next open would replace the
        // typed text unasked.
        EXPECT_TRUE(wb.f.TFX->isEdited());
        EXPECT_TRUE(wb.f.TFX->isModified());
    }
    EXPECT_EQ(read(QStringLiteral("plain")), QByteArray("old"));
    EXPECT_EQ(read(QStringLiteral("mine.txt")), QByteArray("mine\n"));

    // No file name: "None FileName"; a work name without a folder asks for a file.
    wb.f.TFXFNm.clear();
    wb.f.BxPctrF.takePrintLog();
    TxtFSvOvrwrt_Click(wb);
    EXPECT_TRUE(errorLine().contains(QStringLiteral("None FileName"))) << errorLine().toStdString();
    // A bare name does not say where to write, so the command takes the dialog's answer and keeps
    // it as the new name.
    wb.f.TFXFNm = QStringLiteral("Clpbrd.TXT");
    dialogs.queueSaveFile(path(QStringLiteral("named.txt")));
    TxtFSvOvrwrt_Click(wb);
    // The box holds "mine\r\nmore", but the new file gets LF: the format found when mine.txt was
    // opened still applies under the new name.
    EXPECT_EQ(read(QStringLiteral("named.txt")), QByteArray("mine\nmore"));
    EXPECT_EQ(wb.f.TFXFNm, path(QStringLiteral("named.txt")));
}

TEST_F(EditorFiles, AnEmptyTextIsConfirmedBeforeItIsSaved) {
    write(QStringLiteral("x.txt"), "x");
    setWholeProgramText(wb, QString());
    dialogs.queueMessage(IDialogs::Answer::Cancel);
    // The cancel must come back as its own result and leave the old byte in the file.
    EXPECT_EQ(TxtFSvTr(wb, path(QStringLiteral("x.txt"))), TextSave::Cancelled);
    EXPECT_EQ(read(QStringLiteral("x.txt")), QByteArray("x"));
    EXPECT_EQ(dialogs.asked().back().text, QStringLiteral("TextBox   None Data  --> Save "));
    dialogs.queueMessage(IDialogs::Answer::Ok);
    EXPECT_EQ(TxtFSvTr(wb, path(QStringLiteral("x.txt"))), TextSave::Saved);
    EXPECT_EQ(read(QStringLiteral("x.txt")), QByteArray());
}

TEST_F(EditorFiles, EditsAreAskedForBeforeAnotherFileReplacesThem) {
    write(QStringLiteral("a.txt"), "a\n");
    write(QStringLiteral("b.txt"), "b\n");
    ASSERT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("a.txt"))));
    type(QStringLiteral("edit"));
    dialogs.queueMessage(IDialogs::Answer::Cancel);
    // Cancel makes the open itself return false, and both the old text and the typed word stay in
    // the box.
    EXPECT_FALSE(TxtFOpnTr(wb, path(QStringLiteral("b.txt"))));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("a\r\nedit"));
    dialogs.queueMessage(IDialogs::Answer::Yes);   // Save, then open
    EXPECT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("b.txt"))));
    // The save goes to the old name, a.txt, before b.txt takes its place, and the typed word lands
    // after the file's own LF.
    EXPECT_EQ(read(QStringLiteral("a.txt")), QByteArray("a\nedit"));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("b\r\n"));
    type(QStringLiteral("gone"));
    dialogs.queueMessage(IDialogs::Answer::No);    // Discard
    EXPECT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("a.txt"))));
    EXPECT_EQ(read(QStringLiteral("b.txt")), QByteArray("b\n"));
    EXPECT_EQ(dialogs.unexpectedCount(), 0);
    // Without edits nothing is asked.
    EXPECT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("b.txt"))));
    // No answer was queued for the last open, so a count still at 0 shows that no question came
    // up.
    EXPECT_EQ(dialogs.unexpectedCount(), 0);
}

TEST_F(EditorFiles, OuterEditorGetsExactlyTheFile) {
    FakeControlDesktop desktop;
    // The workbench gets a pointer to a local object, while the bench belongs to the fixture and
    // lives longer. The last statement of the test takes the pointer back before desktop is
    // destroyed.
    setControlDesktop(wb, &desktop);
    auto& s = wb.settings.cur;
    s.EdtrP.clear();
    EDIT_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("None EditorPath"));
    EXPECT_EQ(wb.f.Lbl[2].colour(), wb.f.Lbl2Clr);
    EXPECT_TRUE(desktop.started.isEmpty());

    // A path with blanks and quotes is one argument; the window digit picks the style.
    const QString odd = QStringLiteral("it's a \"file\".txt");
    write(odd, "text\n");
    ASSERT_TRUE(TxtFOpnTr(wb, path(odd)));
    // A number followed by # at the end of the setting is the window style: 1 starts minimised, 3
    // maximised, and none gives a normal window. The quotes keep a program path with a blank in
    // one piece.
    const struct { const char* setting; WindowStyle style; } styles[] = {
        {"\"/opt/my editor/ed\" -n 1#", WindowStyle::Minimised}, {"ed 3#", WindowStyle::Maximised},
        {"ed", WindowStyle::Normal},
    };
    for (const auto& c : styles) {
        // Emptied in each round, so that entry 0 is the start made by this setting.
        desktop.started.clear();
        s.EdtrP = QString::fromUtf8(c.setting);
        EDIT_Click(wb);
        ASSERT_EQ(desktop.started.size(), 1) << c.setting;
        EXPECT_EQ(desktop.started[0].arguments.last(), path(odd)) << c.setting;
        EXPECT_EQ(int(desktop.started[0].style), int(c.style)) << c.setting;
    }
    // Still the start made by the last setting, plain "ed": no options and no style, so the file
    // path is the only argument.
    EXPECT_EQ(desktop.started[0].program, QStringLiteral("ed"));
    EXPECT_EQ(desktop.started[0].arguments, QStringList{path(odd)});

    // With edits: Cancel starts nothing, Save writes first.
    type(QStringLiteral("more"));
    desktop.started.clear();
    dialogs.queueMessage(IDialogs::Answer::Cancel);
    EDIT_Click(wb);
    EXPECT_TRUE(desktop.started.isEmpty());
    dialogs.queueMessage(IDialogs::Answer::Yes);
    EDIT_Click(wb);
    // The editor reads the file from disk, so the edits have to be there before it starts.
    EXPECT_EQ(read(odd), QByteArray("text\nmore"));
    ASSERT_EQ(desktop.started.size(), 1);

    // No file: the whole text goes to EdtrTemp.TXT in the scratch folder.
    desktop.started.clear();
    setWholeProgramText(wb, QStringLiteral("scratch text"));
    wb.f.TFXFNm.clear();
    EDIT_Click(wb);
    ASSERT_EQ(desktop.started.size(), 1);
    const QString temp = desktop.started[0].arguments.last();
    EXPECT_TRUE(temp.endsWith(QStringLiteral("/EdtrTemp.TXT")));
    // Opened directly because path() is meant for names inside the test folder, and this one is
    // already a full path.
    QFile f(temp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("scratch text"));

    // An editor that cannot start: failure 53 under EDIT_Click.
    desktop.startSucceeds = false;
    wb.f.BxPctrF.takePrintLog();
    EDIT_Click(wb);
    EXPECT_TRUE(errorLine().contains(QStringLiteral("ErrNmbr = 53"))) << errorLine().toStdString();
    // Detached here because desktop ends with this function.
    setControlDesktop(wb, nullptr);
}
