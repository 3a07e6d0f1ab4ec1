// Tests of the key table: order, sections and defaults of every key, the file form of
// each value and the round trip between settingText and setSetting.
#include "core/settings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct DefaultCase {
    const char* key;
    const char* section;
    const char* text;   // the default in file form
    // Expected result of SettingKey::single(). Loading writes such a key to both copies of the
    // settings, and a reset of the current copy leaves it alone.
    bool single;
};

// Every key in file order with its default. Directory keys start empty (program directory).
const DefaultCase kDefaults[] = {
    {"TxFDr", "Main", "", false}, {"PrgDr", "Main", "", false}, {"DtFDr", "Main", "", false},
    {"DtBDr", "Main", "", false}, {"TmpDr", "Main", "", false},
    {"HlpBP", "Main", "xdg-open 2#", true}, {"MdPyP", "Main", "xdg-open", true},
    {"EdtrP", "Main", "xdg-open 2#", true}, {"INIEP", "Main", "xdg-open 2#", true},
    {"DBSet", "Main", "1,0,C,0,1,500,;,|,~", false}, {"MDtRc", "Main", "MN,0,80,D,RS,L,0,Z", false},
    {"CmSet", "Main", "3,32500,32500,2,19200,N,8,1", false},
    {"CmCnt", "Main", "d,1000,0,0,T,BF,100,N,E", false},
    {"CmTxE", "Main", "*TxtEnd*", false}, {"CmHOf", "Main", "*HLTOff*", false},
    {"CmcBT", "Main", "3948106275", false}, {"ATMCM", "Main", "+++", false},
    {"ATMDM", "Main", "ATO0", false}, {"CmRDr", "Main", "", false}, {"CmMdL", "Main", "0", false},
    {"CmCod", "Main", "windows-31j", false}, {"CmPly", "Main", "0", false},
    {"ATGrd", "Main", "1000", false}, {"ATRpl", "Main", "3000", false}, {"TxtEx", "Main", "20100", false},
    {"INIEd", "Main", "1", true}, {"TbStp", "Main", "32", true}, {"OtCnt", "Main", "500", false},
    {"PgStP", "Main", "0", false}, {"HltCr", "Main", "1", false}, {"EndCr", "Main", "2", false},
    {"CrsMv", "Main", "J", false}, {"QmxRc", "Main", "0", false}, {"SndKy", "Main", "", false},
    {"TmDfT", "Main", "100", false}, {"TdDfT", "Main", "1000", false},
    {"TwDfT", "Main", "1000", false}, {"PctrR", "Main", "1", false}, {"ScrGX", "Main", "1", false},
    {"ScrGY", "Main", "1", false}, {"XYPtM", "Main", "3", false}, {"XYPtC", "Main", "2", false},

    {"WndSt", "Window", "0", true}, {"WndXY", "Window", "0.75", true},
    {"ScrMd", "Window", "0.55", true}, {"SmlSz", "Window", "0.4", true},
    {"TPSzS", "Window", "0.4", true}, {"TPSz0", "Window", "0.4", true},
    {"TPSzL", "Window", "0.4", true}, {"TPSzP", "Window", "0.15", true},
    {"TPSzT", "Window", "0.85", true}, {"TPVSA", "Window", "15", true},
    {"TPMSA", "Window", "15", true}, {"TFnNm", "Window", "Sans Serif", false},
    {"TFnSz", "Window", "10", false}, {"TFnOt", "Window", "0", false},
    {"TFClr", "Window", "FF0000", false}, {"TBClr", "Window", "FFFFFF", false},
    {"PFnNm", "Window", "Sans Serif", false}, {"PFnSz", "Window", "10", false},
    {"PFnOt", "Window", "0", false}, {"PFClr", "Window", "FF0000", false},
    {"PBClr", "Window", "8F8F8F", false}, {"PLClr", "Window", "D0D0D0", false},
    {"PXYSz", "Window", "1", false}, {"PGrSz", "Window", "1", false},

    {"PrUSp", "Printer", "15", false}, {"PrDSp", "Printer", "20", false},
    {"PrRSp", "Printer", "15", false}, {"PrLSp", "Printer", "15", false},
    {"PrUDf", "Printer", "0", false}, {"PrLDf", "Printer", "0", false},
    {"PrSDf", "Printer", "10", false}, {"PrEDf", "Printer", "10", false},
    {"PrnDv", "Printer", "1", false}, {"PrLNo", "Printer", "0", false},
    {"PrEPg", "Printer", "E", false}, {"PrPDf", "Printer", "1", false},
    {"PrBth", "Printer", "0", false}, {"PrDrc", "Printer", "1", false},
    {"PrClM", "Printer", "2", false}, {"PrPcP", "Printer", "1", false},
    {"PrPUL", "Printer", "2", false}, {"PrPUC", "Printer", "1", false},
    {"PrPUR", "Printer", "3", false}, {"PrPDL", "Printer", "0", false},
    {"PrPDC", "Printer", "2", false}, {"PrPDR", "Printer", "0", false},
    {"PrSUH", "Printer", "200", false}, {"PrSUW", "Printer", "100", false},
    {"PrSCH", "Printer", "300", false}, {"PrSCW", "Printer", "150", false},
};

TEST(SettingKeys, OrderSectionsAndDefaults)
{
    const auto& keys = settingKeys();
    const size_t fixed = std::size(kDefaults);
    // An assertion rather than an expectation, since the fixed offsets used below would read past
    // the end of a shorter table.
    ASSERT_EQ(keys.size(), fixed + 32);   // ten keys in each cursor section, then SsnCm and PrDst
    EXPECT_STREQ(keys[fixed + 30].name, "SsnCm");
    EXPECT_STREQ(keys.back().name, "PrDst");
    EXPECT_STREQ(keys.back().section, "Printer");
    EXPECT_EQ(settingText(SettingValues{}, u"PrDst"), u"");
    EXPECT_EQ(settingText(SettingValues{}, u"SsnCm"), u"1");
    const SettingValues v;
    // Position and key are compared together, so a key inserted into the middle of the table also
    // needs its row at the same place in kDefaults.
    for (size_t i = 0; i < fixed; ++i) {
        const DefaultCase& c = kDefaults[i];
        EXPECT_STREQ(keys[i].name, c.key) << "position " << i;
        EXPECT_STREQ(keys[i].section, c.section) << c.key;
        EXPECT_EQ(keys[i].single(), c.single) << c.key;
        // Defaults are compared in file form, which for colours is upper-case hexadecimal without
        // leading zeros or prefix.
        EXPECT_EQ(settingText(v, QString::fromLatin1(c.key)), QString::fromLatin1(c.text)) << c.key;
    }
    const char* sections[] = {"CrPtJ", "CrPtG", "CrPtR"};
    const char letters[] = {'J', 'G', 'R'};
    for (int s = 0; s < 3; ++s) {
        for (int d = 0; d < 10; ++d) {
            // The three sections follow each other in blocks of ten digits. For s = 1 and d = 3
            // the position is fixed + 13, which has to be CrsG3 in section CrPtG.
            const SettingKey& k = keys[fixed + s * 10 + d];
            EXPECT_EQ(QString::fromLatin1(k.name), QStringLiteral("Crs%1%2").arg(QChar(letters[s])).arg(d));
            EXPECT_STREQ(k.section, sections[s]);
            EXPECT_EQ(settingText(v, QString::fromLatin1(k.name)), u"0");
        }
    }
}

TEST(SettingKeys, ExactlyOneStorageAndUniqueNames)
{
    QStringList names;
    for (const SettingKey& k : settingKeys()) {
        // Each comparison counts as 0 or 1, so the sum is the number of storage members that are
        // set. With none, a key would have nowhere to keep its value; with two, it would be
        // unclear which one counts.
        const int storages = (k.whole != nullptr) + (k.real != nullptr) + (k.text != nullptr) +
                             (k.wholeArray != nullptr);
        EXPECT_EQ(storages, 1) << k.name;
        // The length holds for the cursor keys too, because their digit is the fifth character.
        EXPECT_EQ(QString::fromLatin1(k.name).size(), 5) << k.name;
        names << QString::fromLatin1(k.name);
    }
    // removeDuplicates keeps one copy of each name, so the count stays equal to the table size
    // only if no name occurs twice.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), qsizetype(settingKeys().size()));
    EXPECT_TRUE(findSettingKey(u"CmcBT")->secret);
    EXPECT_EQ(findSettingKey(u"otcnt"), nullptr);   // keys compare with case
}

TEST(SettingKeys, MacrosAndListsStartEmpty)
{
    const SettingValues v;
    // Every path macro starts as "C". A leading "%1" therefore expands to something even when no
    // macro line has been read.
    for (const QString& m : v.PthMcr) EXPECT_EQ(m, u"C");
    for (const QString& a : v.MmryA) EXPECT_TRUE(a.isEmpty());
    // CmcTB is derived from CmcBT and has to match it from construction on, not only after a key
    // has been set.
    EXPECT_EQ(v.CmcTB, cipherInverse(v.CmcBT));
}

TEST(SettingKeys, ProgramDirectoryFillsTheDirectoryKeys)
{
    Settings s;
    // The directory goes to the initial and the current values alike, with its trailing slash kept
    // as given. HlpBP is checked afterwards because a program key must not be overwritten by it.
    setProgramDirectory(s, QStringLiteral("/opt/tovexe/"));
    for (const char* key : {"TxFDr", "PrgDr", "DtFDr", "DtBDr", "TmpDr"}) {
        EXPECT_EQ(settingText(s.ini, QString::fromLatin1(key)), u"/opt/tovexe/") << key;
        EXPECT_EQ(settingText(s.cur, QString::fromLatin1(key)), u"/opt/tovexe/") << key;
    }
    EXPECT_EQ(s.cur.HlpBP, u"xdg-open 2#");
}

// A sample non-default value in file form for each kind of key, read back unchanged.
QString sampleValue(const SettingKey& k)
{
    switch (k.kind) {
    case SettingKind::CipherKey: return QStringLiteral("0123456789");
    case SettingKind::CursorMove: return QStringLiteral("R");
    case SettingKind::LastPage: return QStringLiteral("12");
    case SettingKind::Colour: return QStringLiteral("1A2B3C");
    case SettingKind::StyleCode: return QStringLiteral("1010");
    // Picks an end of the range that is not the fallback, because an invalid value also ends at
    // the fallback and would look like a success. PrPcP falls back to 1, its top, and gets its low
    // end 0; PrBth falls back to 0 and gets 2.
    case SettingKind::WholeChoice: return QString::number(k.fallback == k.high ? k.low : k.high);
    // Passes the screen mode rule unchanged: the fraction 0.25 lies between 0.2 and 0.99, and the
    // whole part 3 is not above 5.
    case SettingKind::ScreenMode: return QStringLiteral("3.25");
    case SettingKind::RealNonZero: return QStringLiteral("123.5");
    case SettingKind::Whole:
        // A top of 1e9 or more is taken to mean no clamp. Such keys get -17, which also shows that
        // the sign survives.
        if (k.high < 1e9) {
            // One below the top, unless that is the default (a 0..1 switch that starts at 0).
            const int below = int(k.high) - 1;
            const bool isDefault = settingText(SettingValues{}, QString::fromLatin1(k.name)) == QString::number(below);
            return QString::number(isDefault ? int(k.high) : below);
        }
        return QStringLiteral("-17");
    case SettingKind::Real:
        // 0.9 fits the narrow ranges, such as 0.05 to 0.95 for TPSzT and 0.2 to 0.99 for SmlSz,
        // and is the default of no key.
        if (k.high < 1e9) return QStringLiteral("0.9");
        return QStringLiteral("12.75");
    // Used for the plain texts. It has no leading percent sign, which a path key would replace by
    // a macro, and no line end, which would be refused.
    default: return QStringLiteral("/tmp/some dir ");   // trailing blank is part of the value
    }
}

// The loop runs over the key table itself, so a key added there is covered as soon as sampleValue
// has a fitting value for it.
TEST(SettingKeys, TextAndSetRoundTripForEveryKey)
{
    for (const SettingKey& k : settingKeys()) {
        const QString key = QString::fromLatin1(k.name);
        // The default survives writing and reading back.
        SettingValues fresh;
        SettingValues copy;
        const QString def = settingText(fresh, key);
        // An empty default cannot be written back for most texts, because an empty value is
        // skipped and setSetting would not report success. Only the TextOrEmpty kind takes it.
        if (!def.isEmpty() || k.kind == SettingKind::TextOrEmpty) {
            EXPECT_TRUE(setSetting(copy, key, def)) << k.name;
            EXPECT_EQ(settingText(copy, key), def) << k.name;
        }
        // A changed value is reported in file form and reads back to itself.
        QString normalised;
        const QString sample = sampleValue(k);
        ASSERT_TRUE(setSetting(copy, key, sample, &normalised)) << k.name;
        EXPECT_EQ(normalised, sample) << k.name;
        // Guards the sample itself: if it equalled the default, a setSetting that stored nothing
        // would still pass.
        EXPECT_NE(normalised, def) << k.name;
        // A third, untouched object is used so that the value must come from the normalised text
        // and not from the earlier call on copy.
        SettingValues again;
        ASSERT_TRUE(setSetting(again, key, normalised)) << k.name;
        EXPECT_EQ(settingText(again, key), sample) << k.name;
    }
}

TEST(Settings, ResetCurrentCopiesAllButSingleKeys)
{
    Settings s;
    // Only the initial values are filled. The current ones still hold the defaults, so a key that
    // the reset forgets shows up as a difference.
    for (const SettingKey& k : settingKeys())
        ASSERT_TRUE(setSetting(s.ini, QString::fromLatin1(k.name), sampleValue(k))) << k.name;
    s.cur.INIEd = 0;          // single: changed by a menu, kept
    s.cur.WndSt = 4;
    s.resetCurrentToInitial();
    for (const SettingKey& k : settingKeys()) {
        const QString key = QString::fromLatin1(k.name);
        if (k.single()) continue;
        EXPECT_EQ(settingText(s.cur, key), settingText(s.ini, key)) << k.name;
    }
    EXPECT_EQ(s.cur.INIEd, 0);
    EXPECT_EQ(s.cur.WndSt, 4);
    // CmcTB has no key in the table, so the loop above cannot notice it. It must be carried along
    // with CmcBT, or the two would no longer be inverse to each other.
    EXPECT_EQ(s.cur.CmcTB, cipherInverse(u"0123456789"));
}

// All three initial values are changed first, so 10 and 500 in the current copy are untouched
// defaults, and a group copied by mistake would show as 16 or 9.
TEST(Settings, CopyGroupTouchesOnlyThatGroup)
{
    Settings s;
    s.ini.TFnSz = 14;          // text box
    s.ini.PFnSz = 16;          // picture box
    s.ini.OtCnt = 9;           // program
    copyGroupToCurrent(s, SettingGroup::TextBox);
    EXPECT_EQ(s.cur.TFnSz, 14);
    EXPECT_EQ(s.cur.PFnSz, 10);
    EXPECT_EQ(s.cur.OtCnt, 500);
    copyGroupToCurrent(s, SettingGroup::Program);
    EXPECT_EQ(s.cur.OtCnt, 9);
}

TEST(Settings, LoadSettingWritesSingleKeysToBothCopies)
{
    Settings s;
    ASSERT_TRUE(loadSetting(s, u"OtCnt", QStringLiteral("77")).ok());
    EXPECT_EQ(s.ini.OtCnt, 77);
    // OtCnt is not a single key, so the current copy keeps its default until a reset or a group
    // copy brings the 77 over.
    EXPECT_EQ(s.cur.OtCnt, 500);
    ASSERT_TRUE(loadSetting(s, u"WndSt", QStringLiteral("2")).ok());
    EXPECT_EQ(s.ini.WndSt, 2);
    EXPECT_EQ(s.cur.WndSt, 2);
    ASSERT_TRUE(loadSetting(s, u"CrsG3", QStringLiteral("40")).ok());
    // The last character of CrsG3 is the index into CrPtG. Unlike OtCnt, the cursor position
    // reaches the current copy at once.
    EXPECT_EQ(s.cur.CrPtG[3], 40);
    // Macros and execute-file entries are copied as stored, not expanded a second time.
    ASSERT_TRUE(loadSetting(s, u"%1", QStringLiteral("%2")).ok());
    ASSERT_TRUE(loadSetting(s, u"%2", QStringLiteral("Z")).ok());
    // "%1" is replaced by its stored text "%2", giving "run %2". Since "%2" already stands for "Z"
    // by now, a second expansion for the current copy would turn this into "run Z".
    ASSERT_TRUE(loadSetting(s, u"ExctF7", QStringLiteral("run %1")).ok());
    EXPECT_EQ(s.ini.MmryA[7], u"run %2");
    EXPECT_EQ(s.cur.MmryA[7], u"run %2");
    EXPECT_EQ(s.cur.PthMcr[2], u"Z");
    EXPECT_EQ(loadSetting(s, u"Bogus", QStringLiteral("1")).outcome, SetOutcome::Unknown);
}

} // namespace
