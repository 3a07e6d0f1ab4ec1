// The menu commands of the memories through fake dialogs: byte-identical round trips, the
// proposed names and folders, cancelled dialogs, and the number prompts.
#include "support/test_bench.h"
#include "core/prompt_box.h"
#include "text/binary_memories.h"
#include "text/text_memories.h"
#include "text/text_menu.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "text/file_bench.h"
#include <gtest/gtest.h>

namespace {
// Adds nothing to FileBench; it gives these tests their suite name, while the bench, the fake
// dialogs and the file helpers come from the base.
struct Menus : FileBench {
};
}  // namespace

TEST_F(Menus, MemoryFilesRoundTripByDialog) {
    // Nine bytes with bytes above 0x7F and lone CRs. The CRs must not grow into CRLF, nor any byte
    // change on the way through the text memory, or the saved file would differ. The status counts
    // bytes, hence "9[B]".
    const QByteArray sjis("a\x87\x90\xED\x40\xB1\rb\r", 9);
    write(QStringLiteral("in.txt"), sjis);
    dialogs.queueOpenFile(path(QStringLiteral("in.txt")));
    TxtFMOpn_Click(wb, 2);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("9[B]"));
    EXPECT_EQ(wb.f.dirs.TxtMFDr, dir.path() + QStringLiteral("/"));
    // The save dialog starts from the memory's own file.
    dialogs.queueSaveFile(path(QStringLiteral("out.txt")));
    TxtFMSv_Click(wb, 2);
    EXPECT_EQ(dialogs.asked().back().text, path(QStringLiteral("in.txt")));
    EXPECT_EQ(read(QStringLiteral("out.txt")), sjis);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("[TxtM2] ") + path(QStringLiteral("out.txt")) + QStringLiteral(" Save"));
    // Binary: the bytes as they are.
    write(QStringLiteral("b.bin"), QByteArray("\0\xFF\r\n", 4));
    dialogs.queueOpenFile(path(QStringLiteral("b.bin")));
    BnryFOpn_Click(wb, 1);
    dialogs.queueSaveFile(path(QStringLiteral("c.bin")));
    BnryFSv_Click(wb, 1);
    // The length 4 is passed because the first byte is zero; without it the literal would be read
    // as a C string that ends at once.
    EXPECT_EQ(read(QStringLiteral("c.bin")), QByteArray("\0\xFF\r\n", 4));
    EXPECT_EQ(dialogs.unexpectedCount(), 0);
}

TEST_F(Menus, ProposedNamesEmptyMemoriesAndCancel) {
    // A memory without a file: "TxtM3.TXT" in PrgDr; a bare name ("Tmp1.TXT") in the remembered folder.
    wb.settings.cur.PrgDr = dir.path();
    wb.m.TxtM[3] = QStringLiteral("x");
    // A null file name plays the cancelled dialog. The fake still notes what it was asked, so the
    // proposed name can be checked without a file being written.
    dialogs.queueSaveFile(QString());
    TxtFMSv_Click(wb, 3);
    EXPECT_EQ(dialogs.asked().back().text, path(QStringLiteral("TxtM3.TXT")));
    EXPECT_EQ(wb.m.StopSw, 32755);
    EXPECT_TRUE(wb.f.Lbl[2].text().isEmpty());
    // A cancel leaves 32755 in StopSw, so it is put back to 0 by hand before the next command and
    // one cancel does not colour the next check.
    wb.m.StopSw = 0;
    wb.m.TxtMF[3] = QStringLiteral("Tmp1.TXT");
    wb.f.dirs.TxtMFDr = QStringLiteral("/remembered/");
    dialogs.queueSaveFile(QString());
    TxtFMSv_Click(wb, 3);
    EXPECT_EQ(dialogs.asked().back().text, QStringLiteral("/remembered/Tmp1.TXT"));
    wb.m.StopSw = 0;
    wb.settings.cur.DtFDr = dir.path();
    // The second field matches the number of bytes, 1 for "z" here and 5 for "three" in the prompt
    // test. The empty last field means no file belongs to the memory, so a name has to be
    // proposed.
    wb.m.BnryM[2] = Module::BinaryMemory{QByteArray("z"), 1, 1, QString()};
    dialogs.queueSaveFile(QString());
    BnryFSv_Click(wb, 2);
    EXPECT_EQ(dialogs.asked().back().text, path(QStringLiteral("BnryM2.Bnr")));
    wb.m.StopSw = 0;
    // While the database window is in use, both propose DtBDr.
    QTemporaryDir dbDir;
    wb.settings.cur.DtBDr = dbDir.path();
    wb.f.FDtBsEnbl = 1;
    // The memory still carries "Tmp1.TXT" from above; with it left in place the proposal could not
    // be the default "TxtM3.TXT".
    wb.m.TxtMF[3].clear();
    // Both save commands have the same signature, so one loop runs them through a function
    // pointer. Comparing that pointer picks the filled memory, 3 for text and 2 for binary, and
    // the name expected for it.
    for (auto save : {TxtFMSv_Click, BnryFSv_Click}) {
        dialogs.queueSaveFile(QString());
        save(wb, save == TxtFMSv_Click ? 3 : 2);
        EXPECT_EQ(dialogs.asked().back().text,
                  QDir(dbDir.path()).filePath(save == TxtFMSv_Click ? QStringLiteral("TxtM3.TXT") : QStringLiteral("BnryM2.Bnr")));
        wb.m.StopSw = 0;
    }
    wb.f.FDtBsEnbl = 0;
    // Nothing to save: no dialog.
    const size_t asked = dialogs.asked().size();
    TxtFMSv_Click(wb, 1);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("TxtM1 None Character"));
    BnryFSv_Click(wb, 1);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("BnryM1 None Data"));
    // The count of dialogs asked is the proof here: the status alone would also fit a dialog that
    // opened and was then dropped.
    EXPECT_EQ(dialogs.asked().size(), asked);
    // A save that cannot be written: "OnEr" under TxtFMSv, the old file untouched.
    write(QStringLiteral("plain"), "old");
    // "plain" is a file, so nothing can be created beneath it and the write has to fail whatever
    // the rights of the user.
    dialogs.queueSaveFile(path(QStringLiteral("plain/x.txt")));
    TxtFMSv_Click(wb, 3);
    EXPECT_EQ(wb.m.StopSw, 10000);
    EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|'), QStringLiteral("Path/File access error|ErrNmbr = 75"));
    EXPECT_EQ(read(QStringLiteral("plain")), QByteArray("old"));
}

TEST_F(Menus, NumberPromptsShowTheMemories) {
    for (int n = 0; n < 4; ++n)
        wb.m.TxtM[size_t(n)] = QStringLiteral("text %1").arg(n);
    MTxtShw_Click(wb);
    EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("MTxtShw"));
    EXPECT_EQ(wb.f.TInput.place, PromptPlace::PictureTop);
    EXPECT_EQ(wb.f.TInput.width, 585);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("TxtM Data   TxtBox Display  ( OFF  -->  EscKey )"));
    EXPECT_EQ(wb.f.TInput.box->text(), QStringLiteral("0"));
    struct Case { const char* typed; const char* shown; };
    // The typed value need not be a valid index: 7 ends at the last memory, 3, and -1.4 at memory
    // 1, so neither the sign nor the .4 reaches the index.
    const Case cases[] = {{"7", "text 3"}, {"-1.4", "text 1"}, {"2", "text 2"}};
    for (const Case& c : cases) {
        wb.f.TInput.box->setText(QString::fromLatin1(c.typed));
        promptEnter(wb);
        EXPECT_EQ(wb.f.TFX->text(), QString::fromLatin1(c.shown)) << c.typed;
        // Enter leaves the prompt open, which lets the loop try one number after another without
        // calling MTxtShw_Click again.
        EXPECT_TRUE(wb.f.TInput.isOpen());
    }
    // An empty box ignores Enter; Esc closes and empties Lbl2.
    wb.f.TInput.box->setText(QString());
    promptEnter(wb);
    EXPECT_EQ(wb.f.TFX->text(), QStringLiteral("text 2"));
    promptEscape(wb);
    EXPECT_FALSE(wb.f.TInput.isOpen());
    EXPECT_TRUE(wb.f.Lbl[2].text().isEmpty());
    // Binary: 4 does nothing, 5 shows BnryM3.
    wb.settings.cur.TmpDr = dir.path();
    wb.m.BnryM[3] = Module::BinaryMemory{QByteArray("three"), 5, 1, QStringLiteral("/x/three.txt")};
    BnryMShw_Click(wb, 0);
    EXPECT_EQ(wb.f.TInput.place, PromptPlace::AboveLbl1);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("BnryM Dataを内部Display  ( OFF -->  EscKey )"));
    wb.f.TInput.box->setText(QStringLiteral("4"));
    promptEnter(wb);
    // Slot 4 exists but was not filled, so its switch is still 0 where the filled memory 3 was
    // given 1.
    EXPECT_EQ(wb.m.BnryM[4].BnryMSw, 0);
    wb.f.TInput.box->setText(QStringLiteral("5"));
    promptEnter(wb);
    EXPECT_EQ(wb.f.BxTxD->text(), QStringLiteral("three"));
    // The data text box prompt.
    MDTxtShw_Click(wb);
    wb.f.TInput.box->setText(QStringLiteral("1"));
    promptEnter(wb);
    // The number picks from the same TxtM memories as the first prompt, but the text goes to the
    // data box instead of the program box.
    EXPECT_EQ(wb.f.BxTxD->text(), QStringLiteral("text 1"));
}
