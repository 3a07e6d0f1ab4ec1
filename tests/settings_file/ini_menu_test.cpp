// Tests of the settings menu commands on fake services: the current-settings displays,
// reloading the file, editing it, the text and picture box resets and their words, and the
// temporary and scratch folders.
#include "ini_fixture.h"
#include "core/errors.h"
#include "core/scratch_folder.h"
#include "core/temp_folder.h"
#include "interp/run.h"

#include <QFileInfo>

namespace {

using IniMenu = IniFixture;

// Menu commands run by their id on a workbench with fake services, and the tests then look at
// labels, printed lines, settings and the fakes. A load fills settings.ini, the values from the
// file, and settings.cur, the values in use; a test then changes one of them or the file to see
// what a command brings back. The lookup here finds a printed line by its exact text and gives the
// first hit, or null when there is none, so a caller has to test the result before using it.
const PictureCanvas::PrintEntry* entry(const Workbench& wb, const QString& text) {
    for (const auto& e : wb.f.BxPctrF.printEntries())
        if (e.text == text)
            return &e;
    return nullptr;
}

TEST_F(IniMenu, PictureDisplayPlacesEachSection) {
    load(QStringLiteral("[Main]\nExctF7=tool\nFile2=/a/b.qmx\nCmDv2=/dev/ttyUSB1\n"));
    // Shown beforehand so that the check for a hidden box further down proves that the command hid
    // it.
    wb().f.BxTxD->setVisible(true);
    menu("SetShwPctr");
    const Workbench& w = wb();
    EXPECT_EQ(w.settings.cur.WndSt, 3);
    // Each x is the left edge of a section's column, and sections with the same x stand under each
    // other. The texts must match as whole lines, including the blanks that pad the values, so a
    // change of a default or of the padding shows up here.
    const struct { const char* text; double x; } columns[] = {
        {"[Window]", 0}, {"[Printer]", 800}, {"[CrPtJ]", 1350}, {"[CrPtG]", 1350}, {"[CrPtR]", 1850},
        {"[Main]", 2300}, {"[ExctF]", 0}, {"[File]", 0}, {"ExctF7=tool", 0}, {"File2=/a/b.qmx", 0},
        {"ATMCM=+++       ATMDM=ATO0", 2300}, {"INIEd=1     TbStp=32", 2300},
        {"PgStP=0     HltCr=1     EndCr=2", 2300}, {"CrsMv=J     QmxRc=0", 2300},
        {"TmDfT=100   TdDfT=1000  TwDfT=1000", 2300}, {"PctrR=1     ScrGX=1     ScrGY=1", 2300},
        {"XYPtM=3     XYPtC=2", 2300}, {"CmcBT=**********", 2300}, {"CmRDr=", 2300},
        {"CmMdL=0     CmPly=0     CmCod=windows-31j", 2300},
        {"ATGrd=1000   ATRpl=3000", 2300}, {"CmDv2=/dev/ttyUSB1", 2300},
    };
    for (const auto& c : columns) {
        const auto* e = entry(w, QString::fromLatin1(c.text));
        // Stops the test here, since the next line uses the pointer.
        ASSERT_NE(e, nullptr) << c.text;
        EXPECT_EQ(e->x, c.x) << c.text;
    }
    EXPECT_EQ(entry(w, QStringLiteral("[Window]"))->y, 0);
    EXPECT_EQ(entry(w, QStringLiteral("[Main]"))->y, 0);
    // [CrPtR] stands beside [CrPtG] on one line, and both lie below [CrPtJ]. [ExctF] starts lower
    // than the last [Main] lines, so its long entries cannot run into the columns to the right.
    EXPECT_EQ(entry(w, QStringLiteral("[CrPtR]"))->y, entry(w, QStringLiteral("[CrPtG]"))->y);
    EXPECT_GT(entry(w, QStringLiteral("[CrPtG]"))->y, entry(w, QStringLiteral("[CrPtJ]"))->y);
    EXPECT_GT(entry(w, QStringLiteral("[ExctF]"))->y, entry(w, QStringLiteral("XYPtM=3     XYPtC=2"))->y);
    for (const auto& e : w.f.BxPctrF.printEntries())
        EXPECT_FALSE(e.text.contains(QStringLiteral("3948106275")));   // the cipher key is never shown
    EXPECT_FALSE(w.f.BxTxD->isVisible());
    EXPECT_EQ(w.f.BxPctrF.currentY(), 0);   // print position reset
    EXPECT_EQ(w.f.Lbl[2].text(), QStringLiteral("Current CurrentSet  None Display"));
}

TEST_F(IniMenu, DataBoxDisplayFillsAndFocusesTheBox) {
    load(QStringLiteral("[Main]\n"));
    wb().f.BxTxD->setVisible(false);
    // Leftover text and a hidden box are set up first, so that the checks at the end show the
    // command clearing the one and showing the other.
    wb().f.DtAft = QStringLiteral("old rest");
    // The count is compared with its value before the command, because earlier steps may have
    // moved the focus too.
    const int focus = wb().f.memBxTxD.focusCount();
    menu("SetShwDtTxt");
    const QString text = wb().f.BxTxD->text();
    // The box text uses CR LF, although the file was loaded with LF.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Main]\r\nTxFDr=")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n[Window]\r\nWndSt=")));
    EXPECT_TRUE(text.contains(QStringLiteral("CmcBT=**********\r\n")));
    EXPECT_TRUE(wb().f.BxTxD->isVisible());
    EXPECT_EQ(wb().f.memBxTxD.focusCount(), focus + 1);
    EXPECT_TRUE(wb().f.DtAft.isEmpty());
}

TEST_F(IniMenu, DisplaysWaitForAHaltByCode) {
    load(QStringLiteral("[Main]\n"));
    wb().f.PgON = 1;
    // With a program on, any halt but "VBCode" turns the display away. The refusal has to come
    // before the window preset is set, or WndSt would already be 3.
    wb().f.HLTON = QStringLiteral("FrmKey");
    menu("SetShwPctr");
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Program End or HLT(Code)   Need"));
    EXPECT_EQ(wb().settings.cur.WndSt, 0);   // no preset applied
    wb().f.HLTON = QStringLiteral("VBCode");
    menu("SetShwPctr");
    EXPECT_EQ(wb().f.PgON, 1);   // the halted run is kept
    EXPECT_EQ(wb().settings.cur.WndSt, 3);
}

// The first load puts 200 in place, and the file is then changed without loading it. The 300 can
// therefore only come from the menu command reading the disk again.
TEST_F(IniMenu, InitializeOnFilePicksUpAnEditOnDisk) {
    load(QStringLiteral("[Main]\nTmDfT=200\n"));
    // A marker in program memory: its return to 0 shows that the command also initialises the
    // program and does not just read settings.
    wb().m.MmryN[3] = 4;
    writeText(QStringLiteral("[Main]\nTmDfT=300\nOtCnt=42\n"));
    menu("INIFNew");
    EXPECT_EQ(wb().settings.cur.TmDfT, 300);
    EXPECT_EQ(wb().settings.cur.OtCnt, 42);
    EXPECT_EQ(wb().m.MmryN[3], 0);   // the program initialisation ran
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Initialize on INIFile"));
    EXPECT_EQ(wb().m.BsySw, 0);
    // Without a file: "Path Incorrect", and the temporary folder stays as it is.
    const QString tmp = wb().settings.cur.TmpDr;
    QFile::remove(wb().iniPath);
    menu("INIFNew");
    EXPECT_EQ(wb().f.BxPctrF.printLog().last(), QStringLiteral("Path Incorrect "));
    EXPECT_EQ(wb().m.ErrSN, QString());   // reported (ErrINI clears it)
    EXPECT_EQ(wb().settings.cur.TmpDr, tmp);
    // The value of the last good load stays, not the default of 100. INILoad on an unreadable file
    // behaves differently and does put the defaults in effect.
    EXPECT_EQ(wb().settings.cur.TmDfT, 300);
}

// From "My Editor" -x 2# the quoted part becomes the program, -x its argument, and the mark 2# the
// window style, which is not passed on. The settings path is added as the last argument, in its
// own element, so blanks in it cannot split it.
TEST_F(IniMenu, OuterEditorGetsItsArgumentVector) {
    load(QStringLiteral("[Main]\nINIEd=0\nINIEP=\"My Editor\" -x 2#\n"));
    menu("INIFEd");
    ASSERT_EQ(desktop.started.size(), 1);
    EXPECT_EQ(desktop.started[0].program, QStringLiteral("My Editor"));
    EXPECT_EQ(desktop.started[0].arguments, (QStringList{QStringLiteral("-x"), wb().iniPath}));
    EXPECT_EQ(desktop.started[0].style, WindowStyle::Maximised);
    EXPECT_EQ(fakes().window.minimiseCount, 1);
    // An empty editor path.
    wb().settings.cur.INIEP.clear();
    menu("INIFEd");
    // Still the one start from before: an empty path ends in a message and launches nothing.
    EXPECT_EQ(desktop.started.size(), 1);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("None Path for Editor"));
    EXPECT_EQ(wb().f.Lbl[2].colour(), wb().f.Lbl2Clr);
}

// The question depends on the edit mark and not on the modified flag, which a run start clears. If
// the two were treated as one, running a program would let its unsaved text be replaced without
// asking.
TEST_F(IniMenu, TextBoxEditorAsksBeforeUnsavedEditsGo) {
    load(QStringLiteral("[Main]\nINIEd=1\n"));
    ITextBox* tfx = wb().f.TFX;
    tfx->setText(QStringLiteral("my program"));
    ASSERT_TRUE(tfx->isEdited());
    tfx->setModified(false);   // as a run start does: the edit mark stays
    // The answer is queued before the command runs, because the command asks its question while
    // the menu call is still going on.
    fakes().dialogs.queueMessage(IDialogs::Answer::Cancel);
    menu("INIFEd");
    EXPECT_EQ(tfx->text(), QStringLiteral("my program"));
    // Yes with a file: the text is saved there first.
    const QString mine = dir.filePath(QStringLiteral("mine.txt"));
    wb().f.TFXFNm = mine;
    fakes().dialogs.queueMessage(IDialogs::Answer::Yes);
    menu("INIFEd");
    QFile saved(mine);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("my program"));
    // The box holds CR LF and the file LF, so the file text is converted before the two are
    // compared.
    EXPECT_EQ(tfx->text(), QString::fromUtf8(read()).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    EXPECT_EQ(wb().f.FlTyp, 11);
    // The box now belongs to the settings file. Were the old name kept, the box would show
    // settings under the name of the user's text.
    EXPECT_EQ(wb().f.TFXFNm, wb().iniPath);
    EXPECT_EQ(wb().settings.cur.WndSt, 4);
    EXPECT_FALSE(tfx->isEdited());
    EXPECT_EQ(fakes().dialogs.unexpectedCount(), 0);
}

// The reset copies only the program's values back from the file: OtCnt returns from 7 to 9. A
// colour set meanwhile stays, as colours belong to the box resets.
TEST_F(IniMenu, ProgramInitializeResetsOnlyTheProgramGroup) {
    load(QStringLiteral("[Main]\nOtCnt=9\nPgStP=1\n"));
    wb().settings.cur.OtCnt = 7;
    wb().settings.cur.PFClr = 0x123456;   // as "#PFClr" would
    menu("PrgrmINI");
    EXPECT_EQ(wb().settings.cur.OtCnt, 9);
    EXPECT_EQ(wb().settings.cur.PFClr, 0x123456);
    EXPECT_EQ(wb().f.LPgMssg.text(), QStringLiteral("CrsSt"));   // INIPg reached the label
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Program Initialize"));
}

// The values in use are zeroed before each reset, so a right result must have come from the file's
// values. The words %TI and %PI have to give the same as the two menu items.
TEST_F(IniMenu, BoxResetsByMenuAndByWord) {
    load(QStringLiteral("[Window]\nTFnOt=1000\nTBClr=00FF00\nPFnSz=12\nPFClr=0000FF\n"));
    wb().settings.cur.TBClr = 0;
    wb().settings.cur.PFClr = 0;
    menu("TxtBxINI");
    EXPECT_EQ(wb().settings.cur.TBClr, 0x00FF00);
    EXPECT_EQ(wb().f.TFX->look().backColour, 0x00FF00);
    // The first digit of TFnOt=1000 turns bold on, and the font goes to the data box as well as to
    // the text box.
    EXPECT_TRUE(wb().f.BxTxD->look().font.bold());
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("TxtBx(CharacterColor, BackColor, Font)  Initialize"));
    menu("PctrBxINI");
    EXPECT_EQ(wb().f.BxPctrF.foreColor(), 0x0000FF);
    // The label gives the colour in hexadecimal without leading zeros, so 0000FF appears as FF.
    EXPECT_EQ(wb().f.Lbl[4].text(), QStringLiteral("  PFnSz=12  PFClr=FF"));
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("PctrBx (XY AxisColor, BackColor, Font)  Initialize"));
    wb().settings.cur.TBClr = 0;
    RunResult r = bench.run(QStringLiteral("%TI 5"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(wb().f.TFX->look().backColour, 0x00FF00);
    wb().settings.cur.PFClr = 0;
    r = bench.run(QStringLiteral("%PI 5"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(wb().settings.cur.PFClr, 0x0000FF);
}

TEST_F(IniMenu, MemoryClearsAndChoices) {
    wb().m.TxtM[2] = QStringLiteral("t");
    // Index 4 lies past the 0~3 named in the label, and the clear covers it as well.
    wb().m.BnryM[4].BnryMSw = 1;
    menu("TxtMClr");
    EXPECT_TRUE(wb().m.TxtM[2].isEmpty());
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("TextMemory (TxtM0 ~ 3)  Clear"));
    menu("BnryMClr");
    EXPECT_EQ(wb().m.BnryM[4].BnryMSw, 0);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("BinaryMemory (BnryM0~3)  Clear"));
    menu("INIEdOut");
    EXPECT_EQ(wb().settings.cur.INIEd, 0);
    // The switch must reach the picture box itself, so its own state is asked and not just the
    // setting.
    menu("PctrROff");
    EXPECT_FALSE(wb().f.BxPctrF.autoRedraw());
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Image Image Auto Record OFF  ( PctrR = 0 )"));
    menu("PctrROn");
    EXPECT_TRUE(wb().f.BxPctrF.autoRedraw());
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Image Auto Record ON  ( PctrR = 1 )"));
}

// The folder test must not disturb files already in the folder, hence the user's file placed there
// first. A path that names a plain file cannot serve as a folder, so the private default replaces
// it.
TEST_F(IniMenu, TemporaryFolderTestFallsBackToThePrivateDefault) {
    const QString file = dir.filePath(QStringLiteral("plain-file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString user = dir.filePath(QStringLiteral("Tmp.TXT"));
    wb().settings.cur.TmpDr = dir.path();
    QFile(user).open(QIODevice::WriteOnly);
    EXPECT_TRUE(TmpDrtest(wb()));
    EXPECT_TRUE(QFileInfo::exists(user));   // a user's file of that name is never touched
    wb().settings.cur.TmpDr = file;
    EXPECT_FALSE(TmpDrtest(wb()));
    EXPECT_NE(wb().settings.cur.TmpDr, file);
    // Both copies change together. If only the current one did, the next reset from the file's
    // values would bring the unusable path back.
    EXPECT_EQ(wb().settings.ini.TmpDr, wb().settings.cur.TmpDr);
    EXPECT_TRUE(wb().m.TxtM[0].startsWith(QStringLiteral("TmpDr Path Incorrect  Dflt Change")));
}

TEST_F(IniMenu, ScratchFolderIsPrivateAndGoesWithTheWorkbench) {
    QString scratch;
    {
        // This workbench lives in its own block, so that it is destroyed, and its scratch folder
        // with it, before the last check.
        TestBench other;
        other.wb().settings.cur.TmpDr = dir.path();
        scratch = scratchFolder(other.wb());
        ASSERT_FALSE(scratch.isEmpty());
        EXPECT_EQ(QFileInfo(scratch).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        // Qt gives each class of user one hexadecimal digit: 0x7000 owner, 0x0700 current user,
        // 0x0070 group, 0x0007 others. The mask 0x0077 leaves out the current user's digit, which
        // on Unix repeats the owner's rights here.
        const int mode = int(QFile::permissions(scratch).toInt());
        EXPECT_EQ(mode & 0x7000, 0x7000);   // the owner reads, writes and enters it
        EXPECT_EQ(mode & 0x0077, 0);        // nobody else does
        // A second call returns the same path, so files put there earlier in the run can be found
        // again.
        EXPECT_EQ(scratchFolder(other.wb()), scratch);   // one per run
        EXPECT_EQ(scratchFile(other.wb(), QStringLiteral("a.txt")), scratch + QStringLiteral("/a.txt"));
    }
    EXPECT_FALSE(QFileInfo::exists(scratch));
}

// The value -10 is the "no preset" that FlNmTr also gives. A run with a timer must end with it,
// whatever preset a loaded file had left.
TEST_F(IniMenu, ATimerClearsTheLoadedFilePreset) {
    wb().f.FlFrmSz = 3;
    bench.run(QStringLiteral("1T* 5"), false);
    EXPECT_EQ(wb().f.FlFrmSz, -10);
}

}  // namespace
