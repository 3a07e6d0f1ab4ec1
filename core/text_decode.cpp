// Text-file decoding by byte-order mark, UTF-8 validity, or windows-31j.
#include "core/text_decode.h"
#include "ui/text_box.h"
#include <QStringDecoder>

QString decodeText(const QByteArray& bytes, TextEncoding* found) {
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
        if (utf8.hasError()) {
            QStringDecoder sjis("windows-31j");
            text = sjis.decode(bytes);
            enc = TextEncoding::Windows31J;
        }
    }
    if (found)
        *found = enc;
    return toCrLf(text);
}
