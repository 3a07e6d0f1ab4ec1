// Tests of the numeric settings of the `#` command: their clamps (which differ from the
// file's for some keys), refusals and confirmation texts.
#include "core/settings.h"

#include <gtest/gtest.h>

namespace {

// One row is one call of setSettingNumber on fresh values. The number is a double, so fractions
// such as 2.5 and values far outside the range can be passed in unrounded.
struct CommandCase {
    const char* name;
    double tmp;
    const char* stored;         // file form of the stored value
    // Compared character by character, so the double blank in "Text MostFront  Start" and the
    // missing blanks in "EndCr=EndPosition" count. The cursor keys expect an empty text: they are
    // accepted without a message.
    const char* confirmation;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.tmp << "#" << c.name; }

class HashCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HashCommand, StoresAndConfirms)
{
    const CommandCase& c = GetParam();
    SettingValues v;
    const QString name = QString::fromLatin1(c.name);
    const SetResult r = setSettingNumber(v, name, c.tmp);
    // Stops the case here when the number is refused, because the comparison below would then only
    // look at the default.
    ASSERT_TRUE(r.ok()) << c.name << " " << c.tmp << ": " << r.message.toStdString();
    EXPECT_EQ(settingText(v, name), QString::fromLatin1(c.stored)) << c.name << " " << c.tmp;
    EXPECT_EQ(r.message, QString::fromLatin1(c.confirmation)) << c.name << " " << c.tmp;
}

// The rows pair an end of a range with a value beyond it. TdDfT takes the magnitude first and
// clamps second: -70000 becomes 70000 and then 65530. ScrGX does not, so -5 lands on the lower end
// 0.1. EndCr -4 ends at 2, not at the nearer 0. TFnOt 1111 is the highest style code kept; 1112
// gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, HashCommand, ::testing::Values(
    CommandCase{"OtCnt", 100, "100", "OtCnt = 100"}, CommandCase{"OtCnt", 0, "1", "OtCnt = 1"},
    CommandCase{"OtCnt", 2e6, "100000", "OtCnt = 100000"}, CommandCase{"OtCnt", 2.5, "2", "OtCnt = 2"},
    CommandCase{"TxtEx", 5, "1000", "TxtEx = 1000"}, CommandCase{"TxtEx", 40000, "30000", "TxtEx = 30000"},
    CommandCase{"PgStP", 7, "1", "CursorPosition Start"}, CommandCase{"PgStP", 0, "0", "Text MostFront  Start"},
    // the command keeps the sign of the scale (the file takes its magnitude)
    CommandCase{"ScrGX", -5, "0.1", "ScrGX = 0.1"}, CommandCase{"ScrGY", 2.5, "2.5", "ScrGY = 2.5"},
    CommandCase{"ScrGX", 11, "10", "ScrGX = 10"},
    CommandCase{"TFClr", -255, "FF", "TFClr = FF"}, CommandCase{"PLClr", 16777215, "FFFFFF", "PLClr = FFFFFF"},
    CommandCase{"TBClr", 0, "0", "TBClr = 0"}, CommandCase{"PFClr", 65280, "FF00", "PFClr = FF00"},
    CommandCase{"PBClr", 1, "1", "PBClr = 1"},
    CommandCase{"TFnSz", 12.5, "12.5", "TFnSz = 12.5"}, CommandCase{"PFnSz", 8, "8", "PFnSz = 8"},
    CommandCase{"TFnOt", -1001, "1001", "TFnOt = 1001"}, CommandCase{"PFnOt", 1112, "0", "PFnOt = 0"},
    CommandCase{"PFnOt", 1111, "1111", "PFnOt = 1111"},
    // line widths keep the sign too: -5 gives 1 here, 5 from the file
    CommandCase{"PXYSz", -5, "1", "PXYSz = 1"}, CommandCase{"PGrSz", 1001, "1000", "PGrSz = 1000"},
    CommandCase{"PXYSz", 1000, "1000", "PXYSz = 1000"},
    CommandCase{"TmDfT", 5, "10", "TmDfT = 10"}, CommandCase{"TdDfT", -70000, "65530", "TdDfT = 65530"},
    CommandCase{"TwDfT", -250, "250", "TwDfT = 250"},
    CommandCase{"XYPtM", 0, "1", "XYPtM = 1"}, CommandCase{"XYPtC", 15, "15", "XYPtC = 15"},
    CommandCase{"HltCr", 3, "1", "HltCr = HLTPosition"}, CommandCase{"HltCr", 0, "0", "HltCr = No Control"},
    CommandCase{"EndCr", 0, "0", "EndCr = No Control"}, CommandCase{"EndCr", 1, "1", "EndCr = StartPosition"},
    CommandCase{"EndCr", -4, "2", "EndCr=EndPosition"},
    CommandCase{"QmxRc", -1, "1", "QmxRc=1"}, CommandCase{"QmxRc", 0, "0", "QmxRc=0"},
    CommandCase{"PctrR", 0.4, "0", "PctrR=0"}, CommandCase{"PctrR", 9, "1", "PctrR=1"},
    CommandCase{"CrsJ3", 45, "45", ""}, CommandCase{"CrsR9", -2, "-2", ""}));

TEST(HashCommand, RefusalsKeepTheOldValue)
{
    const std::pair<const char*, const char*> cases[] = {
        {"TFClr", "16MColor(0~FFFF) "}, {"PLClr", "16MColor(0~FFFF) "},
        {"XYPtM", "PositionDisplay  digit => 15"}, {"XYPtC", "PositionDisplay  15digit"},
    };
    for (auto [name, message] : cases) {
        SettingValues v;
        const QString key = QString::fromLatin1(name);
        const QString before = settingText(v, key);
        // Each number is the first one past the top: 16777215 (FFFFFF) and 15 are still accepted
        // in the table above. XYPtM is therefore clamped at its lower end, where 0 becomes 1, but
        // refused at its upper end.
        const double tmp = key.endsWith(u"Clr") ? 16777216 : 16;
        const SetResult r = setSettingNumber(v, key, tmp);
        EXPECT_EQ(r.outcome, SetOutcome::Refused) << name;
        EXPECT_EQ(r.message, QString::fromLatin1(message)) << name;
        EXPECT_EQ(settingText(v, key), before) << name;
    }
    SettingValues v;
    // The magnitude 2147483648 does not fit a 32-bit int, so the range has to be checked before
    // any conversion. Smaller negative numbers are taken by magnitude, as -255 is stored as FF.
    EXPECT_EQ(setSettingNumber(v, u"TFClr", -2147483648.0).outcome, SetOutcome::Refused);
}

// The value 1 is harmless for a number, so Unknown can only come from the name. Text keys such as
// TxFDr belong to setSettingText. CrsJ12 is unknown here, whereas the file rules accept CrsR17 by
// its last digit.
TEST(HashCommand, OtherNamesAreNotNumericSettings)
{
    SettingValues v;
    for (const char* name : {"Foo12", "TxFDr", "CmcBT", "PrFnt", "PrFSE", "CrsJx", "CrsJ12", "otcnt"})
        EXPECT_EQ(setSettingNumber(v, QString::fromLatin1(name), 1).outcome, SetOutcome::Unknown) << name;
}

} // namespace

namespace {

TEST(HashStringCommand, StoresTextsAndConfirms)
{
    struct Case { const char* name; const char* text; const char* stored; const char* confirmation; };
    // An unlisted CrsMv letter is not refused: Q is stored as J and the confirmation describes J.
    // The CmcBT confirmation leaves out the key just stored. SndKy accepts an empty text and keeps
    // leading blanks.
    const Case cases[] = {
        {"TmpDr", "C:\\Temp", "C:\\Temp", "TmpDr = C:\\Temp"},
        {"TxFDr", "%1:\\Txt", "%1:\\Txt", "TxFDr = %1:\\Txt"},   // no macros outside the file
        {"SndKy", "", "", "SndKy = "},
        {"SndKy", "  {ENTER}", "  {ENTER}", "SndKy =   {ENTER}"},
        {"TFnNm", "Courier", "Courier", "TFnNm = Courier"},
        {"CmSet", "1,1024,512,0,9600,N,8,1", "1,1024,512,0,9600,N,8,1", "CmSet = 1,1024,512,0,9600,N,8,1"},
        {"MDtRc", "MN,0,80", "MN,0,80", "MDtRc = MN,0,80"},
        {"CrsMv", "G", "G", "CrsMv = RowNumber(Text MostFront  Critera)"},
        {"CrsMv", "R", "R", "CrsMv = ColumnNumber(Row MostFront  Critera)"},
        {"CrsMv", "Q", "J", "CrsMv = ChrctrNumber(Text MostFront  Critera)"},
        {"CmcBT", "0123456789", "0123456789", "CmcBT = "},
    };
    for (const Case& c : cases) {
        SettingValues v;
        const QString name = QString::fromLatin1(c.name);
        const SetResult r = setSettingText(v, name, QString::fromLatin1(c.text));
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(settingText(v, name), QString::fromLatin1(c.stored)) << c.name;
        EXPECT_EQ(r.message, QString::fromLatin1(c.confirmation)) << c.name;
    }
}

TEST(HashStringCommand, ExecuteEntriesRefusalsAndUnknownNames)
{
    SettingValues v;
    // The last argument selects the entry of MmryA. The "%1" in the text stays as typed, while the
    // file rules would replace it with the path macro.
    SetResult r = setSettingText(v, u"ExctF", QStringLiteral("ls %1"), 12);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(v.MmryA[12], u"ls %1");
    EXPECT_EQ(r.message, u"ExctF12=ls %1");
    // Entry 1000 is the last one, so 1001 is refused. A file key with too high a number is clamped
    // to 1000 instead.
    EXPECT_EQ(setSettingText(v, u"ExctF", QStringLiteral("x"), 1001).outcome, SetOutcome::Refused);
    // An empty text leaves CmTxE at its default and reports Skipped, so callers can tell it from a
    // refusal.
    EXPECT_EQ(setSettingText(v, u"CmTxE", QString()).outcome, SetOutcome::Skipped);
    EXPECT_EQ(v.CmTxE, u"*TxtEnd*");
    r = setSettingText(v, u"CmcBT", QStringLiteral("12345"));
    EXPECT_EQ(r.outcome, SetOutcome::Refused);
    EXPECT_EQ(v.CmcBT, u"3948106275");
    // OtCnt is refused as a name because it holds a number. HlpBP and INIEP are keys of the file,
    // yet this command does not know them.
    for (const char* name : {"HlpBP", "OtCnt", "Foo12", "INIEP"})
        EXPECT_EQ(setSettingText(v, QString::fromLatin1(name), QStringLiteral("x")).outcome,
                  SetOutcome::Unknown) << name;
}

} // namespace
