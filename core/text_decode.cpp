// Text-file decoding by byte-order mark, UTF-8 validity, or windows-31j.
#include "core/text_decode.h"
#include "ui/text_box.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Turns file bytes into text and back, with TextEncoding as the link between the two directions.
// decodeRaw picks the encoding and strips any byte-order mark; decodeText then unifies the line
// ends, while decodeTextAsIs keeps them and encodes the result again to compare it with the input.
// encodeText puts the mark back, so both sides must agree on which encodings have one.
QString decodeRaw(const QByteArray& bytes, TextEncoding* found) {
    TextEncoding enc;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        enc = TextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        enc = TextEncoding::Utf16LE;
        QStringDecoder d(QStringDecoder::Utf16LE);
        text = d.decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        enc = TextEncoding::Utf16BE;
        QStringDecoder d(QStringDecoder::Utf16BE);
        text = d.decode(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        enc = TextEncoding::Utf8;
        // Asked only after the assignment to text: decode() converts when its result becomes a
        // string, and the error state is not known before that.
        if (utf8.hasError()) {
            QStringDecoder sjis("windows-31j");
            text = sjis.decode(bytes);
            enc = TextEncoding::Windows31J;
        }
    }
    if (found)
        *found = enc;
    return text;
}
}  // namespace

QString decodeText(const QByteArray& bytes, TextEncoding* found) {
    return toCrLf(decodeRaw(bytes, found));
}

DecodedText decodeTextAsIs(const QByteArray& bytes) {
    DecodedText d;
    d.text = decodeRaw(bytes, &d.encoding);
    bool ok = true;
    // The call stands left of &&, so ok is already set when it is read. Bytes that differ give
    // false even if each character could be encoded.
    d.roundTrips = encodeText(d.text, d.encoding, &ok) == bytes && ok;
    return d;
}

QByteArray encodeText(const QString& text, TextEncoding encoding, bool* ok) {
    QByteArray out;
    // WriteBom is not among the flags, because the cases below put the mark into out themselves
    // before run appends the text.
    QStringEncoder::Flags flags = QStringEncoder::Flag::Stateless;
    auto run = [&](QStringEncoder enc) {
        out += enc.encode(text);
        // An encoder that is not available counts as a failure too, through isValid().
        if (ok)
            *ok = !enc.hasError() && enc.isValid();
    };
    switch (encoding) {
    case TextEncoding::Utf8:
        run(QStringEncoder(QStringEncoder::Utf8, flags));
        break;
    case TextEncoding::Utf8Bom:
        out = "\xEF\xBB\xBF";
        run(QStringEncoder(QStringEncoder::Utf8, flags));
        break;
    case TextEncoding::Utf16LE:
        out = "\xFF\xFE";
        run(QStringEncoder(QStringEncoder::Utf16LE, flags));
        break;
    case TextEncoding::Utf16BE:
        out = "\xFE\xFF";
        run(QStringEncoder(QStringEncoder::Utf16BE, flags));
        break;
    case TextEncoding::Windows31J:
        run(QStringEncoder("windows-31j", flags));
        break;
    }
    return out;
}

QString lineEndStyle(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return QStringLiteral("\n");
        // A CR needs a look at the next character to tell CR LF from a lone CR; the size test
        // covers a CR that ends the text.
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}
