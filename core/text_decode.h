// Decoding and encoding of text files: a byte-order mark decides; else UTF-8 when the bytes
// are valid UTF-8, else windows-31j. decodeText turns line ends into CR LF, as every text is
// held in memory; decodeTextAsIs keeps them, for files written back byte for byte.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows31J };

QString decodeText(const QByteArray& bytes, TextEncoding* found = nullptr);

// A text decoded with its line ends untouched. `roundTrips` is true when encoding the text
// again in `encoding` gives the very bytes read (false for bytes that are neither valid
// UTF-8 nor windows-31j, or that decode to replacement characters).
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool roundTrips = true;
};
DecodedText decodeTextAsIs(const QByteArray& bytes);

// The bytes of a text in an encoding, its byte-order mark first where it has one. *ok is
// false when a character has no form in the encoding (the bytes then hold a substitute).
QByteArray encodeText(const QString& text, TextEncoding encoding, bool* ok = nullptr);

// The line-end style of a text: its first line end ("\r\n", "\n" or "\r"); "\r\n" when it has none.
QString lineEndStyle(QStringView text);
