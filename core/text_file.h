// Text files as the program reads and writes them: the text in memory has CR LF line ends,
// and its TextFormat remembers how the file was written (encoding, byte-order mark, line-end
// style, the bytes themselves), so that a text goes back in the form it came in.
#pragma once
#include "core/text_decode.h"
#include <QByteArray>
#include <QString>

// Limits that keep a huge file from exhausting memory: characters of a text (text memories,
// the program box, the data text, J memories) and bytes of a binary memory.
inline constexpr qsizetype kMaxText = qsizetype(1) << 27;
inline constexpr qint64 kMaxBinary = qint64(256) << 20;

enum class LineEnds { CrLf, Lf, Cr, Mixed };

struct TextFormat {
    TextEncoding encoding = TextEncoding::Utf8;   // Utf8Bom, Utf16LE and Utf16BE have their BOM
    LineEnds lineEnds = LineEnds::CrLf;
    // The bytes read (or last written) and the text they hold: an unchanged text is written
    // back as these very bytes (windows-31j has characters with two codes).
    QByteArray bytes;
    QString text;
    // Set by a write that had to use UTF-8 because the encoding lacks a character.
    bool utf8Fallback = false;
};

enum class TextRead {
    Read,
    NoFile,      // missing, not a regular file (folder, FIFO, device) or unreadable
    NotText,     // a cut last character, bytes neither UTF-8 nor windows-31j, or a NUL
    TooLarge,    // more than kMaxText characters
};

struct TextFileContent {
    TextRead status = TextRead::NoFile;
    QString text;          // CR LF line ends
    TextFormat format;
    qint64 size = 0;       // bytes of the file
};

// Reads a whole text file: a BOM decides (UTF-8, UTF-16 LE/BE); else strict UTF-8; else
// strict windows-31j.
TextFileContent readTextFile(const QString& path);
// The same rule for bytes in hand (status Read, NotText or TooLarge).
TextFileContent decodeTextFile(const QByteArray& bytes);

struct TextFileWritten {
    bool ok = false;
    QString error;         // why the write failed
    TextFormat format;     // the format the file now has (after a fall-back: UTF-8)
};

// Writes a text (CR LF line ends) in `format`, through the atomic replace: an unchanged text
// as the bytes read, else in the format's encoding and line-end style (mixed ones become
// CR LF); a text the encoding cannot hold as UTF-8, with utf8Fallback set.
TextFileWritten writeTextFile(const QString& path, const QString& text, const TextFormat& format);

// Reads a whole regular file of at most `limit` bytes; false for a missing, unreadable or
// irregular file, *tooLarge set when it is larger.
bool readWholeFile(const QString& path, qint64 limit, QByteArray& bytes, bool* tooLarge = nullptr);
