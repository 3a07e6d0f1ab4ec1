// Our own tables of half-width katakana (U+FF61..U+FF9F) against their full-width forms;
// the ASCII range and the kana blocks are converted by offset.
#include "core/width_conversion.h"

namespace {
constexpr char16_t kVoiced = 0xFF9E, kSemiVoiced = 0xFF9F;   // ﾞ ﾟ

// Full-width forms of U+FF61..U+FF9F, in code order.
constexpr char16_t kWide[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB,   // ｡ ｢ ｣ ､ ･
    0x30F2,                                   // ｦ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,   // ｧ ｨ ｩ ｪ ｫ
    0x30E3, 0x30E5, 0x30E7, 0x30C3,           // ｬ ｭ ｮ ｯ
    0x30FC,                                   // ｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,   // ｱ ｲ ｳ ｴ ｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,   // ｶ ｷ ｸ ｹ ｺ
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,   // ｻ ｼ ｽ ｾ ｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,   // ﾀ ﾁ ﾂ ﾃ ﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,   // ﾅ ﾆ ﾇ ﾈ ﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,   // ﾊ ﾋ ﾌ ﾍ ﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,   // ﾏ ﾐ ﾑ ﾒ ﾓ
    0x30E4, 0x30E6, 0x30E8,                   // ﾔ ﾕ ﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,   // ﾗ ﾘ ﾙ ﾚ ﾛ
    0x30EF, 0x30F3,                           // ﾜ ﾝ
    0x309B, 0x309C,                           // ﾞ ﾟ (alone: ゛ ゜)
};
static_assert(sizeof(kWide) / sizeof(kWide[0]) == 0xFF9F - 0xFF61 + 1);

bool isHalfKana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }
char16_t wideOf(char16_t half) { return kWide[half - 0xFF61]; }

// The half-width character whose full-width form is c, or 0.
char16_t halfOf(char16_t c) {
    for (char16_t h = 0xFF61; h <= 0xFF9F; ++h)
        if (wideOf(h) == c)
            return h;
    return 0;
}

// Katakana that take the voiced mark (カ..ト, ハ..ホ: the voiced form follows at +1; ウ: ヴ);
// ハ..ホ also take the semi-voiced mark (at +2).
constexpr char16_t kVoicedBases[] = {0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7,
                                     0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6,
                                     0x30C8, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB};
constexpr char16_t kU = 0x30A6, kVu = 0x30F4;

bool takesVoiced(char16_t k) {
    if (k == kU)
        return true;
    for (char16_t b : kVoicedBases)
        if (b == k)
            return true;
    return false;
}
bool takesSemiVoiced(char16_t k) { return k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0; }
char16_t voicedOf(char16_t k) { return k == kU ? kVu : char16_t(k + 1); }

// Splits a full-width voiced or semi-voiced katakana into its base and mark; false otherwise.
bool splitVoiced(char16_t c, char16_t& base, char16_t& mark) {
    if (c == kVu) {
        base = kU;
        mark = kVoiced;
        return true;
    }
    if (c != kU + 1 && takesVoiced(char16_t(c - 1))) {
        base = char16_t(c - 1);
        mark = kVoiced;
        return true;
    }
    if (takesSemiVoiced(char16_t(c - 2))) {
        base = char16_t(c - 2);
        mark = kSemiVoiced;
        return true;
    }
    return false;
}

// Widens the half-width kana at text[i], joining a following mark that belongs to it.
// Returns the number of characters consumed (1 or 2).
int widenKana(const QString& text, qsizetype i, QString& out) {
    const char16_t c = text.at(i).unicode();
    const char16_t k = wideOf(c);
    const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
    if (c != kVoiced && c != kSemiVoiced) {
        if (next == kVoiced && takesVoiced(k)) {
            out += QChar(voicedOf(k));
            return 2;
        }
        if (next == kSemiVoiced && takesSemiVoiced(k)) {
            out += QChar(char16_t(k + 2));
            return 2;
        }
    }
    out += QChar(k);
    return 1;
}

// Katakana letters of the half-width block (ｦ..ﾝ without the long-vowel mark ｰ).
bool isHalfKanaLetter(char16_t c) { return c >= 0xFF66 && c <= 0xFF9D && c != 0xFF70; }
}  // namespace

QString toHalfWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        char16_t base = 0, mark = 0;
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(char16_t(c - 0xFF01 + 0x21));
        } else if (c == 0x3000) {
            out += QLatin1Char(' ');
        } else if (splitVoiced(c, base, mark)) {
            out += QChar(halfOf(base));
            out += QChar(mark);
        } else if (char16_t h = (c >= 0x3001 && c <= 0x30FC) ? halfOf(c) : 0) {
            out += QChar(h);
        } else {
            out += qc;
        }
    }
    return out;
}

QString toFullWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text.at(i).unicode();
        if (isHalfKana(c)) {
            i += widenKana(text, i, out);
            continue;
        }
        if (c >= 0x21 && c <= 0x7E)
            out += QChar(char16_t(c - 0x21 + 0xFF01));
        else if (c == u' ')
            out += QChar(char16_t(0x3000));
        else
            out += text.at(i);
        ++i;
    }
    return out;
}

QString hiraganaToKatakana(const QString& text) {
    QString out = text;
    for (QChar& qc : out) {
        const char16_t c = qc.unicode();
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
            qc = QChar(char16_t(c + 0x60));
    }
    return out;
}

QString katakanaToHiragana(const QString& text) {
    QString wide;
    wide.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (isHalfKanaLetter(text.at(i).unicode())) {
            i += widenKana(text, i, wide);
        } else {
            wide += text.at(i);
            ++i;
        }
    }
    for (QChar& qc : wide) {
        const char16_t c = qc.unicode();
        if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
            qc = QChar(char16_t(c - 0x60));
    }
    return wide;
}
