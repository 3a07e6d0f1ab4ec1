// Small readers of the program text PgTxt by 1-based position, shared by all commands.
#pragma once
#include "core/module.h"
#include <cstdint>

// The "no character" value for a position outside the text (a noncharacter, never in text
// that a command accepts).
inline constexpr char16_t kNoChar = 0xFFFF;

// Character at the 1-based position, or kNoChar outside the text.
inline char16_t chAt(const Module& m, int32_t pos) {
    if (pos < 1 || pos > m.PgTxt.size())
        return kNoChar;
    return m.PgTxt.at(pos - 1).unicode();
}
// The character after PgPt.
inline char16_t nextCh(const Module& m) { return chAt(m, m.PgPt + 1); }
inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The step loop reads line ends as blanks.
inline bool isLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// Whether tmp may be copied into the 32-bit integer shadow.
inline bool fitsInt32(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }
