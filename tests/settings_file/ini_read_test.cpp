// Tests of reading QMX.INI: the pair reader's line rules, macros, the reports of unknown keys
// and refused values (reading goes on), the empty file, bad input and the folder defaults.
#include "ini_fixture.h"
#include "core/errors.h"

namespace {

using IniRead = IniFixture;

// Settings text is followed from single pairs up to the values in effect. INIPrRd moves the
// position along and returns a state with each pair: 0 when its line was ended, 2 when the text
// stopped right after it, and 1 when no pair was left. INILoad then works on whole files, where
// settings.ini shows what was read and settings.cur what is applied. Unknown keys and refused
// values are reported, but the lines after them still count. The last test covers the order in
// which places for the file are tried.
TEST(IniPairReader, LineRules) {
    const struct { const char* text; const char* pairs; } cases[] = {
        {"a=1\nb=2", "a|1|0;b|2|2"},
        {"  Tx FDr  =  x y  \r\n", "Tx FDr|x y  |0"},   // inner blanks kept, trailing value blanks kept
        {"[Main]\r\n;c=1\r\n  ; d=2\nk=v", "k|v|2"},    // headers and comments are skipped
        {"noequals\nk=\n", "k||0"},
        {"k=v\rm=w\r", "m|w|0;k|v|0"},                   // CR alone ends a line (order checked below)
        {"x", ""}, {"", ""}, {"=\n=\n", ""},
        {"k=a=b", "k|a=b|2"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QStringList got;
        qsizetype pos = 0;
        for (;;) {
            const SettingsPair p = INIPrRd(text, pos);
            // State 1 carries no pair and must end the loop before anything is collected. State 2
            // ends it afterwards, since its pair is valid: "a=1\nb=2" gives b with state 2.
            if (p.state == 1)
                break;
            got << p.key + u'|' + p.value + u'|' + QString::number(p.state);
            if (p.state == 2)
                break;
        }
        // Without SkipEmptyParts an empty expectation would become a list of one empty string and
        // never equal an empty result.
        QStringList want = QString::fromUtf8(c.pairs).split(u';', Qt::SkipEmptyParts);
        // The expected list is set directly for this row: pairs come in the order of the text, so
        // k stands before m.
        if (QByteArray(c.text) == "k=v\rm=w\r")
            want = {QStringLiteral("k|v|0"), QStringLiteral("m|w|0")};
        EXPECT_EQ(got, want) << c.text;
    }
}

TEST(IniPairReader, AHugeLineWithoutEqualsIsDroppedQuickly) {
    // 1 << 20 is 1,048,576 characters with no "=". The reader has to pass over them in one go and
    // still find the pair on the next line, which ends the text and so has state 2.
    const QString text = QString(1 << 20, u'x') + QStringLiteral("\nk=v");
    qsizetype pos = 0;
    const SettingsPair p = INIPrRd(text, pos);
    EXPECT_EQ(p.key, QStringLiteral("k"));
    EXPECT_EQ(p.state, 2);
}

// Section headers do not matter: a key counts under a wrong header or an unknown one. Values
// outside their range are moved into it, so an OtCnt of 0 becomes 1 and a ScrGX of 0 becomes 0.1.
TEST_F(IniRead, KeysWhereverTheyStandAndTheirRules) {
    load(QStringLiteral("[Odd]\nTmDfT=5\n[Window]\n  OtCnt =  0\nScrGX=0\nTFnNm=Mono  \nTFnOt=1010\n"
                        "ExctF1500=X\nExctF-3=Y\nCrsJ5=120\nTmDfT=-70000\nSndKy=\nTxFDr=\n"));
    const SettingValues& ini = wb().settings.ini;
    EXPECT_EQ(ini.TmDfT, 65530);   // duplicates: the later wins
    EXPECT_EQ(ini.OtCnt, 1);
    EXPECT_EQ(ini.ScrGX, 0.1);
    EXPECT_EQ(ini.TFnNm, QStringLiteral("Mono  "));
    // The number inside the key is limited as well: ExctF1500 lands on the last entry, 1000, and
    // ExctF-3 on entry 0.
    EXPECT_EQ(ini.MmryA[1000], QStringLiteral("X"));
    EXPECT_EQ(ini.MmryA[0], QStringLiteral("Y"));
    EXPECT_EQ(wb().settings.cur.CrPtJ[5], 120);
    EXPECT_EQ(ini.TxFDr, dir.path());   // an empty value keeps the default
    // An empty value is taken as it is for this key, unlike the folder key above.
    EXPECT_EQ(ini.SndKy, QString());
    EXPECT_EQ(wb().m.StopSw, 0);        // nothing unknown
    // Applied: current values and the text box's look.
    EXPECT_EQ(wb().settings.cur.OtCnt, 1);
    // In TFnOt=1010 the first digit stands for bold and the third for underline.
    EXPECT_TRUE(wb().f.TFX->look().font.bold());
    EXPECT_TRUE(wb().f.BxTxD->look().font.underline());
}

// A macro is replaced when the line using it is read, so its definition must come earlier. In the
// second load TxFDr is read first and still gets the starting value "C". A macro that is never
// defined, such as %9, gives "C" too.
TEST_F(IniRead, MacrosAreUsedAsTheyStandWhenTheirUserIsRead) {
    load(QStringLiteral("%1=D\nTxFDr=%1:/Txt\nExctF2=run %1 %9\n"));
    EXPECT_EQ(wb().settings.ini.TxFDr, QStringLiteral("D:/Txt"));
    EXPECT_EQ(wb().settings.ini.MmryA[2], QStringLiteral("run D C"));
    load(QStringLiteral("TxFDr=%1:/Txt\n%1=D\n"));
    EXPECT_EQ(wb().settings.ini.TxFDr, QStringLiteral("C:/Txt"));
    load(QStringLiteral("TxFDr=/x\n"));   // every load starts from "C"
    EXPECT_EQ(wb().settings.ini.PthMcr[1], QStringLiteral("C"));
}

TEST_F(IniRead, TheCommentLineEndsTheSettingsInAnyCase) {
    load(QStringLiteral("TmDfT=200\n  [comment]  \nTmDfT=300\nBogus=1\n"));
    EXPECT_EQ(wb().settings.ini.TmDfT, 200);
    // The unknown key Bogus stands after the comment line, so it must not be reported.
    EXPECT_EQ(wb().m.StopSw, 0);
    load(QStringLiteral("[Comment]\nTmDfT=300\n"));   // on line 1: nothing is read
    EXPECT_EQ(wb().settings.ini.TmDfT, 100);
    // Only a line of its own counts: inside a value it is text.
    load(QStringLiteral("SndKy=[Comment]\nTmDfT=300\n"));
    EXPECT_EQ(wb().settings.ini.TmDfT, 300);
    EXPECT_EQ(wb().settings.ini.SndKy, QStringLiteral("[Comment]"));
}

TEST_F(IniRead, UnknownKeysAreReportedAfterApplying) {
    const QString longKey = QString(80, u'K');
    // "Tx FDr" is unknown because of its inner blank, and CrsJx and FileX because no number
    // follows the name. The last key has a control character after 80 letters, which the cut to 64
    // keeps out of the message.
    load(QStringLiteral("Tx FDr=1\nCrsJx=1\nFileX=1\nTmDfT=300\n") + longKey + QStringLiteral("\x01=2\nOtCnt=9\n"));
    EXPECT_EQ(wb().settings.cur.TmDfT, 300);   // applied before the report
    EXPECT_EQ(wb().settings.cur.OtCnt, 9);
    EXPECT_EQ(wb().m.StopSw, 10000);
    const QStringList& log = wb().f.BxPctrF.printLog();
    ASSERT_FALSE(log.isEmpty());
    // Only the last unknown key is reported, cut to 64 characters.
    EXPECT_EQ(log.first(), QStringLiteral("QMX.INI  ") + QString(64, u'K') + u' ');
    EXPECT_EQ(wb().m.ErrKnd, QStringLiteral("ErMsgNPg"));
    EXPECT_EQ(wb().f.Lbl[2].colour(), wb().f.Lbl2Clr);
}

// The rows fail for different reasons: G is no hexadecimal digit, 1000000 has one digit too many
// for a 24-bit colour, and the last value does not even fit in 32 bits. Each time the colour keeps
// its default and the two lines that follow are still applied.
TEST_F(IniRead, ARefusedValueKeepsItsDefaultAndReadingGoesOn) {
    const struct { const char* line; const char* message; } cases[] = {
        {"TFClr=12G4", " Collar Set Character   &, H, 0~9, A~F except  [12G4] "},
        {"TFClr=1000000", " 16MColor(0~FFFF)  [1000000] "},
        {"PFClr=&HFFFFFFFFF", " 16MColor(0~FFFF)  [&HFFFFFFFFF] "},
    };
    for (const auto& c : cases) {
        // Empties the log, so that first() below is the message of this row and not of the one
        // before.
        wb().f.BxPctrF.takePrintLog();
        load(QString::fromLatin1(c.line) + QStringLiteral("\nTmDfT=300\nTBClr=&H00FF00\n"));
        EXPECT_EQ(wb().settings.cur.TFClr, 0xFF0000) << c.line;
        EXPECT_EQ(wb().settings.cur.PFClr, 0xFF0000) << c.line;
        EXPECT_EQ(wb().settings.cur.TmDfT, 300) << c.line;
        EXPECT_EQ(wb().settings.cur.TBClr, 0x00FF00) << c.line;
        ASSERT_FALSE(wb().f.BxPctrF.printLog().isEmpty()) << c.line;
        EXPECT_EQ(wb().f.BxPctrF.printLog().first(), QString::fromLatin1(c.message)) << c.line;
    }
}

TEST_F(IniRead, BadBytesAndLineEndsAreRead) {
    // Sizes are passed where the bytes contain zeros, as the constructor would otherwise stop at
    // the first one. The second row has 10 + 3 + 8 = 21 bytes, and the UTF-16 row 20 characters of
    // two bytes each, after its byte order mark.
    const struct { const char* name; QByteArray bytes; } cases[] = {
        {"cr only", QByteArray("TmDfT=300\rOtCnt=9\r")},
        {"nul", QByteArray("TmDfT=300\n\0\0\nOtCnt=9\n", 21)},
        {"utf16", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"TmDfT=300\r\nOtCnt=9\r\n"), 40)},
        {"latin bytes", QByteArray("TFnNm=\xE9\xFD\xFE\nTmDfT=300\nOtCnt=9\n")},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        INILoad(wb());
        EXPECT_EQ(wb().settings.cur.TmDfT, 300) << c.name;
        EXPECT_EQ(wb().settings.cur.OtCnt, 9) << c.name;
    }
}

TEST_F(IniRead, AnEmptyFileGivesDefaultsAndTheYellowLines) {
    // A value no default has, so the check for 100 shows that an empty file resets the settings
    // and does not leave the old ones.
    wb().settings.ini.TmDfT = 555;
    load(QString());
    EXPECT_EQ(wb().settings.ini.TmDfT, 100);
    const auto& log = wb().f.BxPctrF.printEntries();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].text, QStringLiteral("[None QMX.INI]  or  [None InitializeData ]"));
    EXPECT_EQ(log[1].text, QStringLiteral("Dflt Initialize"));
    // Red is the lowest byte of a colour, so 0x00FFFF is red plus green, which is yellow.
    EXPECT_EQ(log[0].colour, 0x00FFFF);
    EXPECT_EQ(log[1].colour, 0x00FFFF);
    // The yellow is for these two lines only, and later prints must use the configured colour
    // again.
    EXPECT_EQ(wb().f.BxPctrF.foreColor(), wb().settings.cur.PFClr);
    EXPECT_EQ(wb().m.StopSw, 0);
}

TEST_F(IniRead, AFileThatCannotBeReadGivesPathIncorrectAndDefaults) {
    wb().settings.cur.OtCnt = 7;
    // A folder under the file's name cannot be opened for reading by any user, whereas removed
    // permissions would not stop root.
    ASSERT_TRUE(QDir().mkpath(wb().iniPath));   // QMX.INI is a folder
    INILoad(wb());
    EXPECT_EQ(wb().m.StopSw, 10000);
    EXPECT_EQ(wb().f.BxPctrF.printLog().value(0), QStringLiteral("Path Incorrect "));
    EXPECT_EQ(wb().settings.cur.OtCnt, 500);   // the defaults are in effect
}

TEST_F(IniRead, LoadResetsWhatALoadStartsFrom) {
    // These lines leave traces of earlier work: a visible box, a changed text, an old entry and a
    // busy flag. The load has to clear all of them.
    wb().f.TXYZ[1].setVisible(true);
    wb().f.TXYZ[1].setText(QStringLiteral("9"));
    wb().settings.cur.MmryA[3] = QStringLiteral("old");
    wb().m.BsySw = 1;
    load(QStringLiteral("CrsMv=G\nPgStP=1\n"));
    EXPECT_FALSE(wb().f.TXYZ[1].isVisible());
    EXPECT_EQ(wb().f.TXYZ[1].text(), QStringLiteral("1"));
    EXPECT_TRUE(wb().settings.cur.MmryA[3].isEmpty());
    EXPECT_EQ(wb().m.BsySw, 0);
    EXPECT_EQ(wb().f.LCrMv.text(), QStringLiteral("RwNm"));
    EXPECT_EQ(wb().f.LPgMssg.text(), QStringLiteral("CrsSt"));
    EXPECT_EQ(wb().settings.ini.PrXWdthRt, 56.7);
    // A letter that is not known selects the ChrctrNm label. PgStP is absent this time, so its
    // default empties the message label that the first load had filled.
    load(QStringLiteral("CrsMv=Q\n"));
    EXPECT_EQ(wb().f.LCrMv.text(), QStringLiteral("ChrctrNm"));
    EXPECT_EQ(wb().f.LPgMssg.text(), QString());
}

// The option comes before the environment variable, then a file beside the program, then the
// user's settings folder. Just the file beside the program makes the location portable.
TEST(SettingsLocation, LookupOrder) {
    QTemporaryDir program, config;
    const QString beside = QDir(program.path()).filePath(QStringLiteral("QMX.INI"));
    // Nothing beside the program: the user's settings folder, not portable.
    SettingsLocation l = locateSettingsFile({}, {}, program.path(), config.path());
    EXPECT_EQ(l.path, QDir(config.path()).filePath(QStringLiteral("QMX.INI")));
    EXPECT_FALSE(l.portable);
    // An empty file is enough, because the lookup goes by existence and not by content.
    QFile(beside).open(QIODevice::WriteOnly);
    l = locateSettingsFile({}, {}, program.path(), config.path());
    EXPECT_EQ(l.path, beside);
    EXPECT_TRUE(l.portable);
    // This path does not exist and still wins over the real file beside the program: a named file
    // is taken without looking for it.
    l = locateSettingsFile({}, QStringLiteral("/x/env.ini"), program.path(), config.path());
    EXPECT_EQ(l.path, QStringLiteral("/x/env.ini"));
    l = locateSettingsFile(QStringLiteral("/x/opt.ini"), QStringLiteral("/x/env.ini"), program.path(), config.path());
    EXPECT_EQ(l.path, QStringLiteral("/x/opt.ini"));
    EXPECT_FALSE(l.portable);
}

}  // namespace
