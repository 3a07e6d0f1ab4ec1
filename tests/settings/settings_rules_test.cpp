// Tests of the read rules of the settings file: clamps at and beyond their ends, magnitudes,
// rounding, colours, font style codes, the cipher key, path macros and the pattern keys.
#include "core/settings.h"

#include <gtest/gtest.h>

namespace {

// One line of the settings file and its expected result. All members are texts, so bad numbers,
// stray blanks and values beyond the int range can be written exactly as they would be read.
struct RuleCase {
    const char* key;
    const char* value;
    const char* stored;   // file form after reading
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.key << "=" << c.value; }

class ReadRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ReadRule, StoresTheRuleResult)
{
    const RuleCase& c = GetParam();
    SettingValues v;
    QString normalised;
    // normalised receives the value after the rule in file form, so a single comparison covers
    // clamping, rounding and formatting.
    ASSERT_TRUE(setSetting(v, QString::fromLatin1(c.key), QString::fromLatin1(c.value), &normalised))
        << c.key << "=" << c.value;
    EXPECT_EQ(normalised, QString::fromLatin1(c.stored)) << c.key << "=" << c.value;
}

// ScrMd 7.3 is split into 7 and 0.3: the fraction is in range, the whole part is limited to 5,
// giving 5.3. Clamping 7.3 as one number would lose the fraction. Numbers are read from the
// leading part, so "  7xyz" gives 7 and "abc" gives 0. In colours "&", "h", blanks and line feeds
// are dropped, which makes "& h 1 2\n3" 123, while a carriage return ends the value, so the "ZZ"
// behind it is not refused.
INSTANTIATE_TEST_SUITE_P(Clamps, ReadRule, ::testing::Values(
    // whole, clamped
    RuleCase{"OtCnt", "0", "1"}, RuleCase{"OtCnt", "1", "1"}, RuleCase{"OtCnt", "100000", "100000"},
    RuleCase{"OtCnt", "100001", "100000"}, RuleCase{"OtCnt", "-5", "1"},
    RuleCase{"OtCnt", "99999999999999", "100000"},
    RuleCase{"TxtEx", "999", "1000"}, RuleCase{"TxtEx", "30001", "30000"},
    // whole, rounded halves to even; no clamp saturates at the int range
    RuleCase{"PgStP", "2.5", "2"}, RuleCase{"PgStP", "3.5", "4"}, RuleCase{"HltCr", "0.4", "0"},
    RuleCase{"PrLNo", "1e30", "2147483647"}, RuleCase{"CrsJ5", "120", "120"},
    RuleCase{"INIEd", "abc", "0"}, RuleCase{"XYPtM", "  7xyz", "7"},
    // magnitude, whole, clamped
    RuleCase{"TmDfT", "5", "10"}, RuleCase{"TmDfT", "10", "10"}, RuleCase{"TmDfT", "65530", "65530"},
    RuleCase{"TmDfT", "65531", "65530"}, RuleCase{"TmDfT", "-70000", "65530"},
    RuleCase{"TdDfT", "-250", "250"}, RuleCase{"TwDfT", "0", "10"},
    RuleCase{"PXYSz", "0", "1"}, RuleCase{"PXYSz", "-5", "5"}, RuleCase{"PGrSz", "1001", "1000"},
    // real, magnitude, clamped
    RuleCase{"ScrGX", "0", "0.1"}, RuleCase{"ScrGX", "0.1", "0.1"}, RuleCase{"ScrGX", "10", "10"},
    RuleCase{"ScrGX", "11", "10"}, RuleCase{"ScrGY", "-2.5", "2.5"},
    RuleCase{"SmlSz", "0.1", "0.2"}, RuleCase{"SmlSz", "1", "0.99"}, RuleCase{"SmlSz", "-0.5", "0.5"},
    RuleCase{"TPSzS", "0.01", "0.05"}, RuleCase{"TPSzT", "0.96", "0.95"}, RuleCase{"TPSzP", "-0.3", "0.3"},
    // real with sign, clamped
    RuleCase{"WndXY", "0.2", "0.25"}, RuleCase{"WndXY", "-3", "0.25"}, RuleCase{"WndXY", "6", "5"},
    RuleCase{"TPVSA", "-16", "-15"}, RuleCase{"TPVSA", "-3.5", "-3.5"}, RuleCase{"TPMSA", "20", "15"},
    RuleCase{"PrUDf", "-30", "-25"}, RuleCase{"PrLDf", "26", "25"}, RuleCase{"PrUDf", "-25", "-25"},
    RuleCase{"PrEDf", "-11", "-10"}, RuleCase{"PrEDf", "500", "500"},
    RuleCase{"PrSDf", "-4", "4"}, RuleCase{"PrUSp", "-4.5", "-4.5"}, RuleCase{"TFnSz", "11.5", "11.5"},
    // screen mode: fraction clamped before the whole part is limited
    RuleCase{"ScrMd", "7.3", "5.3"}, RuleCase{"ScrMd", "3.1", "3.2"}, RuleCase{"ScrMd", "0", "0.2"},
    RuleCase{"ScrMd", "2.995", "2.99"}, RuleCase{"ScrMd", "-1.5", "1.5"}, RuleCase{"ScrMd", "12.3", "5.3"},
    // whole choices
    RuleCase{"PrnDv", "2", "2"}, RuleCase{"PrnDv", "3", "1"}, RuleCase{"PrnDv", "0", "1"},
    RuleCase{"PrPDf", "-2", "1"}, RuleCase{"PrBth", "2", "2"}, RuleCase{"PrBth", "3", "0"},
    RuleCase{"PrBth", "-1", "0"}, RuleCase{"PrDrc", "2", "2"}, RuleCase{"PrDrc", "0", "1"},
    RuleCase{"PrClM", "1", "1"}, RuleCase{"PrClM", "3", "2"}, RuleCase{"PrPcP", "0", "0"},
    RuleCase{"PrPcP", "5", "1"},
    // magnitude; 0 gives a fallback (PrSCH falls back to 200 although its default is 300)
    RuleCase{"PrSUH", "0", "200"}, RuleCase{"PrSUW", "0", "100"}, RuleCase{"PrSCH", "0", "200"},
    RuleCase{"PrSCW", "0", "100"}, RuleCase{"PrSUH", "-90", "90"},
    // texts
    RuleCase{"CrsMv", "G", "G"}, RuleCase{"CrsMv", "R", "R"}, RuleCase{"CrsMv", "X", "J"},
    RuleCase{"CrsMv", "g", "J"}, RuleCase{"PrEPg", "0", "E"}, RuleCase{"PrEPg", "7", "7"},
    RuleCase{"CmTxE", "*End*  ", "*End*  "}, RuleCase{"SndKy", "", ""},
    // colours
    RuleCase{"TFClr", "&H00FF00", "FF00"}, RuleCase{"TFClr", "ff", "FF"}, RuleCase{"TBClr", "0", "0"},
    RuleCase{"PBClr", "FFFFFF", "FFFFFF"}, RuleCase{"PLClr", "& h 1 2\n3", "123"},
    RuleCase{"PFClr", "AB\rZZ", "AB"}, RuleCase{"TFClr", "000000FFFFFF", "FFFFFF"},
    // style codes
    RuleCase{"TFnOt", "1010", "1010"}, RuleCase{"TFnOt", "2222", "0"}, RuleCase{"TFnOt", "-1001", "1001"},
    RuleCase{"PFnOt", "1111", "1111"}, RuleCase{"PFnOt", "1112", "0"}, RuleCase{"PFnOt", "12", "12"}));

TEST(ReadRule, EmptyValuesAreSkipped)
{
    SettingValues v;
    // Gives TxFDr a value that differs from its empty default; otherwise skipping the key and
    // clearing it would look the same.
    setProgramDirectory(v, QStringLiteral("/opt/q"));
    v.SndKy = QStringLiteral("abc");
    EXPECT_EQ(applySetting(v, u"TxFDr", QString()).outcome, SetOutcome::Skipped);
    EXPECT_EQ(v.TxFDr, u"/opt/q");
    EXPECT_EQ(applySetting(v, u"OtCnt", QString()).outcome, SetOutcome::Skipped);
    EXPECT_EQ(v.OtCnt, 500);
    EXPECT_EQ(applySetting(v, u"%3", QString()).outcome, SetOutcome::Skipped);
    EXPECT_EQ(applySetting(v, u"ExctF2", QString()).outcome, SetOutcome::Skipped);
    // SndKy is the exception: an empty value is a valid setting that clears the old text, so the
    // result is ok and not Skipped.
    EXPECT_TRUE(applySetting(v, u"SndKy", QString()).ok());
    EXPECT_TRUE(v.SndKy.isEmpty());
}

TEST(ReadRule, BadColoursAreRefusedWithTheirMessages)
{
    // The message repeats the value as written, in brackets. "-1" fails on its character, although
    // the # command takes negative colour numbers. "1000000" is hexadecimal for 16777216, one
    // above FFFFFF. The forty F digits need 160 bits and must be reported as too large instead of
    // wrapping round to a colour that fits.
    const std::pair<const char*, const char*> cases[] = {
        {"12G4", "Collar Set Character   &, H, 0~9, A~F except  [12G4]"},
        {"-1", "Collar Set Character   &, H, 0~9, A~F except  [-1]"},
        {"1000000", "16MColor(0~FFFF)  [1000000]"},
        {"&H1000000", "16MColor(0~FFFF)  [&H1000000]"},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "16MColor(0~FFFF)  [FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF]"},
    };
    for (auto [value, message] : cases) {
        SettingValues v;
        const SetResult r = applySetting(v, u"TFClr", QString::fromLatin1(value));
        EXPECT_EQ(r.outcome, SetOutcome::Refused) << value;
        EXPECT_EQ(r.message, QString::fromLatin1(message)) << value;
        EXPECT_EQ(v.TFClr, 0xFF0000) << value;
    }
}

TEST(FontStyle, DigitsSwitchStylesOnlyWhenOne)
{
    struct Case { int code; FontStyle style; };
    // The flags follow the decimal digits from thousands to units. In 1002 the 2 switches nothing
    // on; 119 sets the second and third flag, and its 9 is ignored. Above 1111 the whole code is
    // dropped, so 1112 gives no style despite its three ones. The last row is the lowest int,
    // written as a difference because 2147483648 is no int literal; its magnitude does not fit an
    // int either.
    const Case cases[] = {
        {0, {}}, {1000, {true, false, false, false}}, {100, {false, true, false, false}},
        {10, {false, false, true, false}}, {1, {false, false, false, true}},
        {1010, {true, false, true, false}}, {1111, {true, true, true, true}},
        {1002, {true, false, false, false}}, {119, {false, true, true, false}},
        {-1001, {true, false, false, true}}, {1112, {}}, {2222, {}}, {-2147483647 - 1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fontStyleFromCode(c.code), c.style) << c.code;
}

TEST(CipherKey, OnlyPermutationsOfTheTenDigitsAreTaken)
{
    SettingValues v;
    const QString before = v.CmcBT;
    // The bad keys are, in order: 8 twice and no 9, one digit short, one too many, a letter at the
    // end, letters only, and a blank inside. A key with a missing or repeated digit could not be
    // undone.
    for (const char* bad : {"0123456788", "012345678", "01234567890", "012345678a", "abcdefghij",
                            "0 12345678"}) {
        const SetResult r = applySetting(v, u"CmcBT", QString::fromLatin1(bad));
        EXPECT_EQ(r.outcome, SetOutcome::Refused) << bad;
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(v.CmcBT, before) << bad;
        // A refusal must leave the pair consistent, so the derived key is checked along with the
        // key itself.
        EXPECT_EQ(v.CmcTB, cipherInverse(before));
    }
    // Blanks around the key are removed before the check; only a blank inside it makes it invalid.
    ASSERT_TRUE(setSetting(v, u"CmcBT", QStringLiteral(" 9876543210 ")));
    EXPECT_EQ(v.CmcBT, u"9876543210");
    // This key maps d to 9 - d, and doing that twice gives d again, so it is its own inverse.
    EXPECT_EQ(v.CmcTB, u"9876543210");
    ASSERT_TRUE(setSetting(v, u"CmcBT", QStringLiteral("1234567890")));
    // The key turns 0 into 1, 1 into 2 and finally 9 into 0. The inverse therefore has 9 at
    // position 0 and 0 at position 1, giving 9012345678. This case tells the inverse from a plain
    // copy, which the key before it cannot.
    EXPECT_EQ(v.CmcTB, u"9012345678");
    // 1 occurs twice and 0 is missing, so there is no inverse and a null string is returned.
    EXPECT_TRUE(cipherInverse(u"1123456789").isNull());
}

TEST(CipherKey, InverseUndoesTheKey)
{
    const SettingValues v;
    for (int d = 0; d < 10; ++d) {
        // The character at position d is the digit that replaces d. With the default key 0 becomes
        // 3, so CmcTB must hold 0 at position 3.
        const int enciphered = v.CmcBT[d].unicode() - u'0';
        EXPECT_EQ(v.CmcTB[enciphered].unicode() - u'0', d);
    }
}

TEST(PathMacros, RewriteLeadingMacroOfDirectoryAndProgramKeys)
{
    SettingValues v;
    ASSERT_TRUE(setSetting(v, u"TxFDr", QStringLiteral("%1:\\Txt")));
    EXPECT_EQ(v.TxFDr, u"C:\\Txt");                 // macro not yet set
    ASSERT_TRUE(setSetting(v, u"%1", QStringLiteral("D")));
    // The same line is read again after the macro changed. Expansion happens when the value is
    // set, so macro lines have to come before the paths that use them, and a path already stored
    // does not follow a later change.
    ASSERT_TRUE(setSetting(v, u"TxFDr", QStringLiteral("%1:\\Txt")));
    EXPECT_EQ(v.TxFDr, u"D:\\Txt");
    ASSERT_TRUE(setSetting(v, u"%9", QStringLiteral("/home/u")));
    for (const char* key : {"PrgDr", "DtFDr", "DtBDr", "TmpDr", "HlpBP", "MdPyP", "EdtrP", "INIEP"}) {
        ASSERT_TRUE(setSetting(v, QString::fromLatin1(key), QStringLiteral("%9/data")));
        EXPECT_EQ(settingText(v, QString::fromLatin1(key)), u"/home/u/data") << key;
    }
    // A percent sign followed by something other than a digit is replaced as well. The result is
    // the untouched "C", neither the "D" of macro 1 nor the text of macro 9.
    ASSERT_TRUE(setSetting(v, u"PrgDr", QStringLiteral("%x/a")));
    EXPECT_EQ(v.PrgDr, u"C/a");
    ASSERT_TRUE(setSetting(v, u"CmSet", QStringLiteral("%1,2")));   // not a path key
    EXPECT_EQ(v.CmSet, u"%1,2");
    // Any key between "%0" and "%9" is a macro key; its last character names the macro.
    ASSERT_TRUE(setSetting(v, u"%5abc", QStringLiteral("Q")));
    EXPECT_EQ(v.PthMcr[0], u"Q");
    EXPECT_EQ(applySetting(v, u"%A", QStringLiteral("Q")).outcome, SetOutcome::Unknown);
}

TEST(PatternKeys, ExecuteEntriesAndCursorPositions)
{
    SettingValues v;
    ASSERT_TRUE(setSetting(v, u"%2", QStringLiteral("/bin")));
    // The entry number is clamped to 0..1000: 1500 writes entry 1000, and -3 below writes entry 0.
    ASSERT_TRUE(setSetting(v, u"ExctF1500", QStringLiteral("X")));
    EXPECT_EQ(v.MmryA[1000], u"X");
    // Execute entries expand macros anywhere in the text, not just at its start. Here "%x" is left
    // as it is, unlike in a path key.
    ASSERT_TRUE(setSetting(v, u"ExctF-3", QStringLiteral("%2/ls %2 %x")));
    EXPECT_EQ(v.MmryA[0], u"/bin/ls /bin %x");
    EXPECT_EQ(settingText(v, u"ExctF0"), u"/bin/ls /bin %x");
    ASSERT_TRUE(setSetting(v, u"CrsJ5", QStringLiteral("120")));
    EXPECT_EQ(v.CrPtJ[5], 120);
    ASSERT_TRUE(setSetting(v, u"CrsR17", QStringLiteral("3")));   // the last digit counts
    EXPECT_EQ(v.CrPtR[7], 3);
    EXPECT_EQ(settingText(v, u"CrsR7"), u"3");
    // A cursor key needs one of the letters J, G or R and a digit at its end. Case and blanks
    // count, so "txfdr" and "Tx FDr" do not match TxFDr.
    for (const char* unknown : {"CrsJx", "CrsJ", "Tx FDr", "File0", "txfdr", "CrsQ1"})
        EXPECT_EQ(applySetting(v, QString::fromLatin1(unknown), QStringLiteral("1")).outcome,
                  SetOutcome::Unknown) << unknown;
    // Null marks an unknown key, which keeps it apart from a known key whose text is merely empty.
    EXPECT_TRUE(settingText(v, u"Bogus").isNull());
}

// Written out as key and value, such a text would break into two lines, and its second part would
// be read back as a setting of TxFDr.
TEST(ReadRule, LineEndsInValuesAreRefused)
{
    SettingValues v;
    for (const char* key : {"SndKy", "CmTxE", "TFnNm", "TxFDr", "CmcBT", "ExctF3", "%4"}) {
        const SetResult r = applySetting(v, QString::fromLatin1(key), QStringLiteral("a\r\nTxFDr=b"));
        EXPECT_EQ(r.outcome, SetOutcome::Refused) << key;
    }
    EXPECT_TRUE(v.SndKy.isEmpty());
    EXPECT_TRUE(v.MmryA[3].isEmpty());
}

TEST(TabStop, AppliedWithinOneToThousand)
{
    EXPECT_EQ(appliedTabStop(0), 1);
    EXPECT_EQ(appliedTabStop(1), 1);
    EXPECT_EQ(appliedTabStop(1000), 1000);
    EXPECT_EQ(appliedTabStop(1001), 1000);
}

TEST(PlainNumber, ShortestDecimalWithoutExponent)
{
    // The output has to be the shortest text that gives the number back, so 0.55 must not show its
    // binary rounding error. Negative zero loses its sign, and very large or small numbers are
    // written out in full without an exponent.
    EXPECT_EQ(plainNumber(0.55), u"0.55");
    EXPECT_EQ(plainNumber(19200), u"19200");
    EXPECT_EQ(plainNumber(-0.0), u"0");
    EXPECT_EQ(plainNumber(1e21), u"1000000000000000000000");
    EXPECT_EQ(plainNumber(1e-7), u"0.0000001");
}

} // namespace
