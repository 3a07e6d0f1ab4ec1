// The "#" command through whole runs: numeric settings with their clamps and confirmation
// texts, string settings with their operands (J memory, "[text]", ";text"), and the errors.
#include "core/private_folder.h"
#include "support/test_bench.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Decodes the table texts as UTF-8, so the plain character arrays in the tables can be compared
// with the QString values the program returns.
QString q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Each row runs in a bench of its own, so a setting changed by one row cannot reach the next. A
// number out of range is pulled to the nearest limit rather than refused: 200000#OtCnt stores
// 100000, 0#OtCnt stores 1, and both runs still end with stopSw 0.
TEST(SetCommand, NumericSettingsTable) {
    // The value column is the text settingText gives for the key, which need not look like the
    // number typed: colours come back in hexadecimal, so 4096 reads as 1000. The status column is
    // compared whole, including the blanks around "=", which some keys have and others do not.
    struct Case { const char* program; const char* key; const char* value; const char* status; };
    // A minus sign is dropped for some keys (-255#TBClr gives FF, -500#TdDfT gives 500) but kept
    // by CrsR9. The rows for TFnOt and PFnOt show digits used as switches: 1011 is stored as it
    // is, while 1112, which holds a 2, gives 0. A choice above the last one becomes the last one,
    // so 2#HltCr stores 1 and 7#EndCr stores 2.
    const Case cases[] = {
        {"100#OtCnt", "OtCnt", "100", "OtCnt = 100"},
        {"0#OtCnt", "OtCnt", "1", "OtCnt = 1"},
        {"200000#OtCnt", "OtCnt", "100000", "OtCnt = 100000"},
        {"999#TxtEx", "TxtEx", "1000", "TxtEx = 1000"},
        {"40000#TxtEx", "TxtEx", "30000", "TxtEx = 30000"},
        {"0.05#ScrGX", "ScrGX", "0.1", "ScrGX = 0.1"},
        {"2.5#ScrGY", "ScrGY", "2.5", "ScrGY = 2.5"},
        {"11#ScrGY", "ScrGY", "10", "ScrGY = 10"},
        {"255#TFClr", "TFClr", "FF", "TFClr = FF"},
        {"-255#TBClr", "TBClr", "FF", "TBClr = FF"},
        {"16777215#PBClr", "PBClr", "FFFFFF", "PBClr = FFFFFF"},
        {"4096#PLClr", "PLClr", "1000", "PLClr = 1000"},
        {"12.5#TFnSz", "TFnSz", "12.5", "TFnSz = 12.5"},
        {"1112#TFnOt", "TFnOt", "0", "TFnOt = 0"},
        {"-1011#PFnOt", "PFnOt", "1011", "PFnOt = 1011"},
        {"0#PXYSz", "PXYSz", "1", "PXYSz = 1"},
        {"2000#PGrSz", "PGrSz", "1000", "PGrSz = 1000"},
        {"5#TmDfT", "TmDfT", "10", "TmDfT = 10"},
        {"-500#TdDfT", "TdDfT", "500", "TdDfT = 500"},
        {"70000#TwDfT", "TwDfT", "65530", "TwDfT = 65530"},
        {"0#XYPtM", "XYPtM", "1", "XYPtM = 1"},
        {"15#XYPtC", "XYPtC", "15", "XYPtC = 15"},
        {"2#HltCr", "HltCr", "1", "HltCr = HLTPosition"},
        {"0#HltCr", "HltCr", "0", "HltCr = No Control"},
        {"0#EndCr", "EndCr", "0", "EndCr = No Control"},
        {"1#EndCr", "EndCr", "1", "EndCr = StartPosition"},
        {"7#EndCr", "EndCr", "2", "EndCr=EndPosition"},
        {"3#QmxRc", "QmxRc", "1", "QmxRc=1"},
        {"0#PctrR", "PctrR", "0", "PctrR=0"},
        {"1#PgStP", "PgStP", "1", "CursorPosition Start"},
        {"0#PgStP", "PgStP", "0", "Text MostFront  Start"},
        {"7#CrsJ3", "CrsJ3", "7", ""},
        {"-4#CrsR9", "CrsR9", "-4", ""},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        // Emptied before the run, so the empty status expected from CrsJ3 and CrsR9 cannot be
        // upset by text left there while the bench was set up.
        wb.f.Lbl[2].clear();
        RunResult r = bench.run(q(c.program));
        EXPECT_EQ(r.stopSw, 0) << c.program << " " << r.transcript().toStdString();
        EXPECT_EQ(settingText(wb.settings.cur, q(c.key)), q(c.value)) << c.program;
        EXPECT_EQ(r.status, q(c.status)) << c.program;
    }
}

// A setting must also reach the live objects, not just the settings record. All three runs share
// one bench.
TEST(SetCommand, SideEffectsOfNumericSettings) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Four commands in one program, each taking the number just before its "#". 255 is 0xFF for
    // the text colour, and 65280 is 0xFF00 for the background.
    bench.run(q("250#OtCnt 255#PFClr 65280#PBClr 14#PFnSz"));
    EXPECT_EQ(wb.m.TmpI[8], 250);
    EXPECT_EQ(wb.f.BxPctrF.foreColor(), 0xFF);
    EXPECT_EQ(wb.f.BxPctrF.backColor(), 0xFF00);
    EXPECT_EQ(wb.f.BxPctrF.font().pointSizeF(), 14);
    bench.run(q("1#PgStP"));
    EXPECT_EQ(wb.f.LPgMssg.text(), QStringLiteral("CrsSt"));
    bench.run(q("0#PctrR"));
    EXPECT_FALSE(wb.f.BxPctrF.autoRedraw());
}

TEST(SetCommand, DesignatedRowFonts) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // The order matters. 5#PrFSE makes a table with indexes 0 to 5, and entry 0 takes the font
    // name in force at that moment, Serif. The name and colour are changed only afterwards, so
    // 2#PrFnt and 9#PrFnt copy Mono into their entries while entry 0 keeps Serif.
    RunResult r = bench.run(q("#TFnNm[Serif] 3m0 5#PrFSE #TFnNm[Mono] 255#TFClr 2#PrFnt 9#PrFnt"));
    ASSERT_EQ(r.stopSw, 0) << r.transcript().toStdString();
    // Must hold before the entries are indexed below, hence ASSERT: a shorter table would be read
    // past its end.
    ASSERT_EQ(wb.f.PrRowFnt.size(), 6u);
    EXPECT_EQ(wb.f.PrFntSw, 1);
    EXPECT_EQ(wb.f.PrFntRow, 3);
    EXPECT_EQ(wb.f.PrRowFnt[0].name, QStringLiteral("Serif"));
    // Entry 1 was never set by PrFnt, so it still holds the name "0" given to it when the table
    // was made.
    EXPECT_EQ(wb.f.PrRowFnt[1].name, QStringLiteral("0"));
    EXPECT_EQ(wb.f.PrRowFnt[2].name, QStringLiteral("Mono"));
    EXPECT_EQ(wb.f.PrRowFnt[2].colour, 0xFF);
    EXPECT_EQ(wb.f.PrRowFnt[5].name, QStringLiteral("Mono"));   // 9 is clamped to the last entry
    EXPECT_EQ(r.status, QStringLiteral("Font Set"));
    // Without a table there is no entry to set.
    r = runProgram(q("2#PrFnt"));
    // The list must hold a line before its first one is read.
    ASSERT_FALSE(r.printed.isEmpty());
    EXPECT_EQ(r.printed[0], QStringLiteral("Subscript out of range"));
    // A size of 0 is accepted and ends normally, unlike setting an entry when there is no table.
    EXPECT_EQ(runProgram(q("0#PrFSE")).stopSw, 0);
}

// Checked like the numeric table, but the label is not cleared first, because each row here
// expects a status text of its own.
TEST(SetCommand, StringSettingsTable) {
    struct Case { const char* program; const char* key; const char* value; const char* status; };
    // SndKy keeps leading blanks because they are part of its text, while TFnNm drops them. Blanks
    // may stand between the key and "[". A ";" text ends at the line end, so in the first ATMCM
    // row the 1 on the next line is not part of the value. ExctF takes its index from the number
    // before "#", and 1000.4 is rounded to 1000. An unknown CrsMv letter falls back to J. CmcBT is
    // stored, but its status leaves the value out.
    const Case cases[] = {
        {"#SndKy[  ab]", "SndKy", "  ab", "SndKy =   ab"},
        {"#SndKy[]", "SndKy", "", "SndKy = "},
        {"#TFnNm[ Mono]", "TFnNm", "Mono", "TFnNm = Mono"},
        {"#PFnNm   [Serif]", "PFnNm", "Serif", "PFnNm = Serif"},
        {"#ATMCM;+++ x\n1", "ATMCM", "+++ x", "ATMCM = +++ x"},
        {"#ATMDM; ATO1\n", "ATMDM", "ATO1", "ATMDM = ATO1"},
        {"#CmTxE[*E*]", "CmTxE", "*E*", "CmTxE = *E*"},
        {"#CmHOf[*H*]", "CmHOf", "*H*", "CmHOf = *H*"},
        {"#CmSet[1,9600,N,8,1]", "CmSet", "1,9600,N,8,1", "CmSet = 1,9600,N,8,1"},
        {"#CmCnt[d,500]", "CmCnt", "d,500", "CmCnt = d,500"},
        // DBSet is stored only when all nine items are good (tests/db: the bad texts).
        {"#DBSet[0,1,S,L,0,800,&,#,!]", "DBSet", "0,1,S,L,0,800,&,#,!", "DBSet = 0,1,S,L,0,800,&,#,!"},
        {"#TxFDr[/data/t]", "TxFDr", "/data/t", "TxFDr = /data/t"},
        {"#DtBDr[/data/b]", "DtBDr", "/data/b", "DtBDr = /data/b"},
        {"#PrgDr[/data/p]", "PrgDr", "/data/p", "PrgDr = /data/p"},
        {"#DtFDr[/data/f]", "DtFDr", "/data/f", "DtFDr = /data/f"},
        {"#CrsMv[G]", "CrsMv", "G", "CrsMv = RowNumber(Text MostFront  Critera)"},
        {"#CrsMv[R]", "CrsMv", "R", "CrsMv = ColumnNumber(Row MostFront  Critera)"},
        {"#CrsMv[x]", "CrsMv", "J", "CrsMv = ChrctrNumber(Text MostFront  Critera)"},
        {"12#ExctF[/bin/tool a]", "ExctF12", "/bin/tool a", "ExctF12=/bin/tool a"},
        {"1000.4#ExctF[b]", "ExctF1000", "b", "ExctF1000=b"},
        {"#MDtRc[N,D,5,D,LZ,+,0,P]", "MDtRc", "N,D,5,D,LZ,+,0,P", "MDtRc = N,D,5,D,LZ,+,0,P"},
        {"#CmcBT[0123456789]", "CmcBT", "0123456789", "CmcBT = "},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        RunResult r = bench.run(q(c.program));
        EXPECT_EQ(r.stopSw, 0) << c.program << " " << r.transcript().toStdString();
        EXPECT_EQ(settingText(wb.settings.cur, q(c.key)), q(c.value)) << c.program;
        EXPECT_EQ(r.status, q(c.status)) << c.program;
    }
}

TEST(SetCommand, OperandFromAJMemory) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.m.MmryJ[7] = QStringLiteral("*Stop*");
    wb.m.MmryJ[22000] = QStringLiteral("+++");
    // The blank before J is optional, as the two commands show. 22000 is the highest J index
    // allowed; the table of errors below covers 22001. The status belongs to the last command of
    // the program.
    RunResult r = bench.run(q("#CmHOf J7 #ATMCMJ22000"));
    EXPECT_EQ(r.stopSw, 0) << r.transcript().toStdString();
    EXPECT_EQ(wb.settings.cur.CmHOf, QStringLiteral("*Stop*"));
    EXPECT_EQ(wb.settings.cur.ATMCM, QStringLiteral("+++"));
    EXPECT_EQ(r.status, QStringLiteral("ATMCM = +++"));
}

// Each failing row prints two lines, the reason and then the place, and leaves stopSw at 10000.
TEST(SetCommand, ErrorsTable) {
    struct Case { const char* program; const char* message; const char* position; };
    // ErPt counts characters of the program from 1. In "1 #OtCn" the key is too short and the
    // place is the "#", 3; in "1#Foo12" five key characters were read and the place is the last
    // one, 7. The ExctF index is checked only after the text was read, so "1001#ExctF[a]" points
    // at the "]", 13. 1000.6 is refused because it rounds to 1001. In the row with "a\nb" the "]"
    // is at 12, not 11, because the line end counts as two characters.
    const Case cases[] = {
        {"#Ot", "#_ ", "ErPt=1  [EXE]"},
        {"1 #OtCn", "#_ ", "ErPt=3  [EXE]"},
        {"1#Foo12", "#_ ", "ErPt=7  [EXE]"},
        {"#Foo12 [abc]", "#_ ", "ErPt=8  [EXE]"},
        {"#TFnNm x", "#_ ", "ErPt=7  [EXE]"},
        {"3E9#OtCnt", "#  Extent Over   -2147483648 <= X <= 2147483647 ", "ErPt=9  [EXE]"},
        {"-3E9#TFnNm[a]", "#  Extent Over   -2147483648 <= X <= 2147483647 ", "ErPt=10  [EXE]"},
        {"16777216#TBClr", "16MColor(0~FFFF)  ", "ErPt=14  [EXE]"},
        {"16#XYPtM", "PositionDisplay  digit => 15 ", "ErPt=8  [EXE]"},
        {"16#XYPtC", "PositionDisplay  15digit ", "ErPt=8  [EXE]"},
        {"#CmHOfJ22001", "#  Extent Over   JX  0 <= X <= 22000 ", "ErPt=12  [EXE]"},
        {"#CmHOf J7", "#   J7 None Character ", "ErPt=9  [EXE]"},
        {"#CmHOf Jx", "None NumberChrctr ", "ErPt=9  [EXE]"},
        {"1001#ExctF[a]", "#  Extent Over   XN  0 <= N <= 1000 ", "ErPt=13  [EXE]"},
        {"-1#ExctF[a]", "#  Extent Over   XN  0 <= N <= 1000 ", "ErPt=11  [EXE]"},
        {"1000.6#ExctF[a]", "#  Extent Over   XN  0 <= N <= 1000 ", "ErPt=15  [EXE]"},
        {"#TFnNm[]", "] None Character ", "ErPt=8  [EXE]"},
        {"#TFnNm[   ]", "] None Character ", "ErPt=11  [EXE]"},
        {"#TFnNm[abc", "]None ", "ErPt=10  [EXE]"},
        {"#TFnNm;abc", "None CRLF ", "ErPt=10  [EXE]"},
        {"#TFnNm;\n1", "CRLF Before   None Character ", "ErPt=8  [EXE]"},
        {"#TFnNm[a\nb]", "Setting Value  Line End  Incorrect ", "ErPt=12  [EXE]"},
        // A text that is no key names what is wrong; the key in force stays, never shown.
        {"#CmcBT[0123456788]", "9 None ", "CmcBT = "},
        {"#CmcBT[012345678]", "NumberChrctr Few ", "CmcBT = "},
        {"#CmcBT[01234567890]", "NumberChrctr Many ", "CmcBT = "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(q(c.program));
        // Both lines are indexed below, so a row that printed less must end the test here.
        ASSERT_GE(r.printed.size(), 2) << c.program;
        EXPECT_EQ(r.printed[0].toStdString(), c.message) << c.program;
        EXPECT_EQ(r.printed[1].toStdString(), c.position) << c.program;
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
}

TEST(SetCommand, FailedSettingKeepsItsOldValueAndEarlierOnesStay) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Taken before the run, so the key in force can be compared without writing any key in the
    // test.
    const QString key = wb.settings.cur.CmcBT;
    // The middle command fails and stops the run. 100 is already stored and stays, and 200#OtCnt
    // is not reached, so OtCnt is 100 at the end.
    RunResult r = bench.run(q("100#OtCnt #CmcBT[12345] 200#OtCnt"));
    EXPECT_EQ(r.stopSw, 10000);
    EXPECT_EQ(wb.settings.cur.OtCnt, 100);
    EXPECT_EQ(wb.settings.cur.CmcBT, key);
    for (const QString& line : r.printed)
        EXPECT_FALSE(line.contains(u"12345")) << line.toStdString();   // the key is never shown
    // Only three of the eight items are given, so the report names the missing comma, ",3". The
    // setting afterwards is a full eight-item text, not the short one that was typed.
    bench.run(q("#MDtRc[MN,0,80]"));
    EXPECT_EQ(wb.settings.cur.MDtRc, QStringLiteral("MN,0,80,D,RS,L,0,Z"));
    ASSERT_FALSE(wb.f.BxPctrF.printLog().isEmpty());
    // This is the first line of the log although an earlier run on the same bench printed an
    // error, so the log starts again with each run here.
    EXPECT_EQ(wb.f.BxPctrF.printLog().first(), QStringLiteral("MDtRc  None ,3 "));
}

// Three outcomes are kept apart: a usable folder is created and stored, a refused one leaves the
// old value, and one that cannot be created puts the default in place of the old value.
TEST(SetCommand, TemporaryFolder) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // Neither "scratch" nor "run" exists yet, so the command has to create both levels.
    const QString wanted = base.filePath(QStringLiteral("scratch/run"));
    {
        TestBench bench;
        Workbench& wb = bench.wb();
        RunResult r = bench.run(QStringLiteral("0#TmpDr[") + wanted + u']');
        EXPECT_EQ(r.stopSw, 0) << r.transcript().toStdString();
        EXPECT_EQ(wb.settings.cur.TmpDr, wanted);
        EXPECT_EQ(r.status, QStringLiteral("TmpDr = ") + wanted);
        EXPECT_TRUE(QFileInfo(wanted).isDir());
        EXPECT_TRUE(QDir(wanted).entryList(QDir::Files).isEmpty());   // the probe is gone
    }
    // Folders the program may not own, or that other users can write, are refused and the
    // old value stays.
    ASSERT_TRUE(QDir(base.path()).mkdir(QStringLiteral("shared")));
    // Qt keeps owner, user, group and others in separate hexadecimal digits, so 0x7777 gives full
    // access to everybody, like mode 0777.
    ASSERT_TRUE(QFile::setPermissions(base.filePath(QStringLiteral("shared")), QFileDevice::Permissions(0x7777)));
    // The list mixes kinds of paths. "/tmp/../" resolves to "/" and the home folder appears with
    // and without its last slash, so comparing the typed text alone would not catch them. Others
    // are a Windows path, a relative path and the folder that holds the settings.
    const QString refused[] = {base.filePath(QStringLiteral("shared")), QStringLiteral("/tmp"),QStringLiteral("/"), QDir::homePath(), QDir::homePath() + u'/',
                               QStringLiteral("/tmp/../"),
                               QStringLiteral("C:\\Temp"), QStringLiteral("relative/dir"),
                               base.path()};
    for (const QString& dir : refused) {
        TestBench bench;
        Workbench& wb = bench.wb();
        // Makes the base folder the settings folder, which is what the last entry of the list
        // needs to be refused.
        wb.settingsDir = base.path();
        const QString old = wb.settings.cur.TmpDr;
        RunResult r = bench.run(QStringLiteral("#TmpDr[") + dir + u']');
        EXPECT_EQ(r.stopSw, 10000) << dir.toStdString();
        ASSERT_FALSE(r.printed.isEmpty());
        // The message quotes the folder exactly as typed, not in its resolved form.
        EXPECT_EQ(r.printed[0], QStringLiteral("TmpDr Set   Incorrect  [") + dir + QStringLiteral("] "));
        EXPECT_EQ(wb.settings.cur.TmpDr, old);
    }
    // A folder that cannot be made sets the default back.
    TestBench bench;
    Workbench& wb = bench.wb();
    // Starts from a value that is not the default, so finding the default afterwards proves that
    // the command changed it.
    wb.settings.cur.TmpDr = base.path();
    // Linux does not let anyone make folders under /proc, not even root, so this fails whoever
    // runs the test.
    RunResult r = bench.run(QStringLiteral("#TmpDr[/proc/no/such/dir]"));
    ASSERT_FALSE(r.printed.isEmpty());
    EXPECT_EQ(r.printed[0], QStringLiteral("TmpDr Path Incorrect   Dflt Change "));
    EXPECT_EQ(wb.settings.cur.TmpDr, defaultTempFolder());   // the private default, not the program folder
    EXPECT_NE(wb.settings.cur.TmpDr, wb.programDir);
}
