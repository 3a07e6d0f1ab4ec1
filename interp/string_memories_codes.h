// Character codes of texts in the two codes the string memories know: the ANSI code page
// (windows-31j; characters it lacks count as "?") and UTF-16, as numbers and hexadecimal texts.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The text in windows-31j bytes; a character the code page lacks becomes "?".
QByteArray ansiBytes(const QString& text);
// Whether the byte starts a double-byte character in a hexadecimal code text (80..9F, E0..FF).
inline bool isLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }
// Code of the first character of a non-empty text: one byte, or lead * 256 + trail.
int ansiCode(const QString& text);
// Two hexadecimal digits per single-byte character, four per double-byte character.
QString ansiHexText(const QString& text);
// The reverse; a pair that is no hexadecimal number gives "?", a double-byte group that is
// none or codes no character gives "？"; an unfinished group at the end ends the text.
QString fromAnsiHexText(const QString& hex);
// Four hexadecimal digits per UTF-16 code unit, and the reverse (a group with a digit that
// is none gives "?"; an unfinished group at the end ends the text).
QString utf16HexText(const QString& text);
QString fromUtf16HexText(const QString& hex);
// "First letter of each word upper case, the rest lower case"; words are separated by
// white space.
QString properCase(const QString& text);
