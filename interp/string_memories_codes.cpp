// Code-page and UTF-16 code texts through QStringEncoder/QStringDecoder("windows-31j").
#include "interp/string_memories_codes.h"
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>

namespace {
// Turns texts into windows-31j or UTF-16 codes, as numbers or hexadecimal digits, and reads such
// digits back. ansiBytes does the encoding for ansiCode and ansiHexText, so a character the code
// page lacks reaches both as "?". The two reverse functions take their digit groups through
// hexValue and put a question mark in place of a bad group instead of failing. properCase stands
// apart and changes only letter case.
const char* const kCodePage = "windows-31j";

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The value of `count` hexadecimal digits at i, or -1 when one is no digit.
int hexValue(const QString& s, qsizetype i, int count) {
    // The caller makes sure that i + count does not pass the end of s. For "1F" v becomes 1, then
    // 1 * 16 + 15 = 31.
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const int d = hexDigit(s.at(i + k));
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

void appendHex(QString& out, unsigned v, int digits) {
    out += QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}
}  // namespace

QByteArray ansiBytes(const QString& text) {
    QStringEncoder whole(kCodePage);
    QByteArray bytes = whole.encode(text);
    if (!whole.hasError())
        return bytes;
    // Some character is missing from the code page: encode one at a time and put "?" for it.
    bytes.clear();
    bytes.reserve(text.size() * 2);
    // An encoder that met an error keeps reporting it, so a fresh one follows each miss.
    auto one = std::make_unique<QStringEncoder>(kCodePage);
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is encoded as one character; taken apart, it would give two "?" instead
        // of one.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                             text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QByteArray b = one->encode(QStringView(text).mid(i, n));
        if (one->hasError() || b.isEmpty()) {
            bytes += '?';
            one = std::make_unique<QStringEncoder>(kCodePage);
        } else {
            bytes += b;
        }
        i += n;
    }
    return bytes;
}

int ansiCode(const QString& text) {
    // Only the first character is encoded, a surrogate pair counting as one. "？" has the bytes 81
    // 48 and gives 129 * 256 + 72 = 33096; an empty text gives 0.
    const qsizetype n = (text.size() > 1 && text.at(0).isHighSurrogate()) ? 2 : 1;
    const QByteArray b = ansiBytes(text.left(n));
    if (b.isEmpty())
        return 0;
    const uint8_t lead = uint8_t(b.at(0));
    if (b.size() >= 2)
        return lead * 256 + uint8_t(b.at(1));
    return lead;
}

QString ansiHexText(const QString& text) {
    const QByteArray b = ansiBytes(text);
    QString out;
    out.reserve(b.size() * 2);
    for (qsizetype i = 0; i < b.size(); ++i) {
        const uint8_t c = uint8_t(b.at(i));
        // A lead byte takes the byte after it into one group of four digits, so "A？" becomes
        // "418148". A byte with nothing after it is written alone.
        const bool lead = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < b.size();
        if (lead) {
            appendHex(out, c * 256u + uint8_t(b.at(i + 1)), 4);
            ++i;
        } else {
            appendHex(out, c, 2);
        }
    }
    return out;
}

QString fromAnsiHexText(const QString& hex) {
    QString out;
    auto decoder = std::make_unique<QStringDecoder>(kCodePage);
    auto decode = [&](const QByteArray& bytes) {
        const QString s = decoder->decode(bytes);
        // Exactly one UTF-16 unit must come out. An empty result, as from a byte held back for a
        // second one, counts as a failure too, and the null string tells the caller to put its
        // question mark.
        if (decoder->hasError() || s.size() != 1 || s.at(0) == QChar::ReplacementCharacter) {
            decoder = std::make_unique<QStringDecoder>(kCodePage);   // errors stick to a decoder
            return QString();
        }
        return s;
    };
    // A single digit left at the end is ignored. "418148" gives "A" from 41, then takes 81 as a
    // lead byte and reads 8148 as one character.
    for (qsizetype i = 0; i + 2 <= hex.size();) {
        const int lead = hexValue(hex, i, 2);
        if (lead < 0) {
            out += QLatin1Char('?');
            i += 2;
            continue;
        }
        if (!isLeadByte(uint8_t(lead))) {
            const QString s = decode(QByteArray(1, char(lead)));
            out += s.isEmpty() ? QStringLiteral("?") : s;
            i += 2;
            continue;
        }
        if (i + 4 > hex.size())
            break;   // an unfinished double-byte group ends the text
        const int trail = hexValue(hex, i + 2, 2);
        QString s;
        // A bad trail still uses up all four digits, so the groups after it stay aligned.
        if (trail >= 0) {
            QByteArray pair;
            pair += char(lead);
            pair += char(trail);
            s = decode(pair);
        }
        out += s.isEmpty() ? QString(QChar(char16_t(0xFF1F))) : s;   // "？" is 81 48
        i += 4;
    }
    return out;
}

QString utf16HexText(const QString& text) {
    QString out;
    out.reserve(text.size() * 4);
    for (QChar c : text)
        appendHex(out, c.unicode(), 4);
    return out;
}

QString fromUtf16HexText(const QString& hex) {
    QString out;
    out.reserve(hex.size() / 4);
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
        const int v = hexValue(hex, i, 4);
        out += QChar(char16_t(v < 0 ? 0x3F : v));
    }
    return out;
}

QString properCase(const QString& text) {
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            // A character that is not white space ends the word start, letter or not: "(abc" stays
            // "(abc".
            wordStart = false;
        }
    }
    return out;
}
