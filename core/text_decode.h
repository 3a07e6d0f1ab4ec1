// Decoding of text files: a byte-order mark decides; else UTF-8 when the bytes are valid
// UTF-8, else windows-31j. Line ends become CR LF, as every text is held in memory.
#pragma once
#include <QByteArray>
#include <QString>

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows31J };

QString decodeText(const QByteArray& bytes, TextEncoding* found = nullptr);
