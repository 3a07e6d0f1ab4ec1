// Width and kana conversions: ASCII, katakana with voiced and semi-voiced marks, small
// kana, punctuation, and characters that have no other form.
#include "core/width_conversion.h"
#include "strings_fixture.h"
#include <gtest/gtest.h>

TEST(WidthConversion, FullToHalfAndBack) {
    struct Case { const char* full; const char* half; };
    const Case cases[] = {
        {"ＡＢＣ１２３！～", "ABC123!~"},
        {"ａ　ｂ", "a b"},
        {"カタカナ", "ｶﾀｶﾅ"},
        {"ガギグゲゴ", "ｶﾞｷﾞｸﾞｹﾞｺﾞ"},
        {"ダヂヅデド", "ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ"},
        {"バパビピブプベペボポ", "ﾊﾞﾊﾟﾋﾞﾋﾟﾌﾞﾌﾟﾍﾞﾍﾟﾎﾞﾎﾟ"},
        {"ヴァイオリン", "ｳﾞｧｲｵﾘﾝ"},
        {"ッャュョー", "ｯｬｭｮｰ"},
        {"「テスト」、。・", "｢ﾃｽﾄ｣､｡･"},
        {"ヲン゛゜", "ｦﾝﾞﾟ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toHalfWidth(u8(c.full)), u8(c.half)) << c.full;
        EXPECT_EQ(toFullWidth(u8(c.half)), u8(c.full)) << c.half;
    }
}

TEST(WidthConversion, CharactersWithoutAnotherFormStay) {
    // Kanji, hiragana and katakana without half-width forms keep their width; a mark after a
    // kana that does not take it stays a mark of its own.
    EXPECT_EQ(toHalfWidth(u8("漢字ひらがなヵヶヰ")), u8("漢字ひらがなヵヶヰ"));
    EXPECT_EQ(toFullWidth(u8("ﾅﾞｱﾟ漢")), u8("ナ゛ア゜漢"));
    EXPECT_EQ(toFullWidth(u8("ﾞﾟ")), u8("゛゜"));
    EXPECT_EQ(toHalfWidth(QString()), QString());
}

TEST(WidthConversion, HiraganaAndKatakana) {
    EXPECT_EQ(hiraganaToKatakana(u8("がっこう ぱん ゔ ゝゞ 漢ABC")), u8("ガッコウ パン ヴ ヽヾ 漢ABC"));
    EXPECT_EQ(katakanaToHiragana(u8("ガッコウ パン ヴ ヽヾ ヷ")), u8("がっこう ぱん ゔ ゝゞ ヷ"));
    // Half-width katakana are widened first, with their marks joined.
    EXPECT_EQ(katakanaToHiragana(u8("ｶﾞｯｺｳ ﾊﾟﾝ ｰ")), u8("がっこう ぱん ｰ"));
}
