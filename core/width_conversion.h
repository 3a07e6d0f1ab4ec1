// Conversions between the widths and the kana forms of Japanese text: full-width and
// half-width characters, and hiragana and katakana, with the voiced and semi-voiced marks.
#pragma once
#include <QString>

// Full-width ASCII forms, the ideographic space and full-width katakana (with its marks
// split off as half-width ﾞ and ﾟ) become their half-width forms; everything else stays.
QString toHalfWidth(const QString& text);
// The reverse: ASCII (blank included) and half-width katakana become full-width; a
// half-width voiced or semi-voiced mark after a kana that takes it is joined to it.
QString toFullWidth(const QString& text);
// Hiragana become full-width katakana.
QString hiraganaToKatakana(const QString& text);
// Katakana become hiragana; half-width katakana are widened first (marks joined), so
// ｶﾞ gives が. Katakana without a hiragana form (ヷ, ヸ, ヹ, ヺ) stay.
QString katakanaToHiragana(const QString& text);
