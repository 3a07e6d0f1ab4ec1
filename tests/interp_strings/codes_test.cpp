// Code texts in windows-31j and UTF-16: two or four digits per character, and bad groups.
#include "interp/string_memories_codes.h"
#include "strings_fixture.h"
#include <gtest/gtest.h>

TEST(CodeTexts, AnsiHexBothWays) {
    struct Case { const char* text; const char* hex; };
    const Case cases[] = {
        {"A1", "4131"},
        {"あ", "82A0"},
        {"漢字", "8ABF8E9A"},
        {"ｶﾞ", "B6DE"},
        {"\t ", "0920"},
        {"Aあｱ", "4182A0B1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansiHexText(u8(c.text)), u8(c.hex)) << c.text;
        EXPECT_EQ(fromAnsiHexText(u8(c.hex)), u8(c.text)) << c.hex;
    }
    // Characters the code page lacks count as "?".
    EXPECT_EQ(ansiHexText(u8("€😀a")), u8("3F3F61"));
    EXPECT_EQ(ansiBytes(u8("A€あ")).size(), 4);
}

TEST(CodeTexts, BadHexGroups) {
    struct Case { const char* hex; const char* text; };
    const Case cases[] = {
        {"4G41", "?A"},        // a pair that is no number
        {"82ZZ41", "？A"},     // a double-byte group with a bad trail
        {"85A041", "？A"},     // a double-byte code that codes no character
        {"41828", "A"},        // an unfinished double-byte group ends the text
        {"414", "A"},          // so does a single digit
        {"a4", "､"},           // lower-case digits are digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromAnsiHexText(u8(c.hex)), u8(c.text)) << c.hex;
    EXPECT_EQ(utf16HexText(u8("Aあ")), u8("00413042"));
    EXPECT_EQ(fromUtf16HexText(u8("00413042zz410041123")), u8("Aあ?A"));
}
