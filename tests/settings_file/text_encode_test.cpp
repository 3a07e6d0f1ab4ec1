// Tests of decoding without touching line ends and of the matching encoder: what is read
// goes back byte for byte, and bytes that cannot be rebuilt are marked.
#include "core/text_decode.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

QByteArray sjis(const QString& s) { return QStringEncoder("windows-31j").encode(s); }

TEST(TextEncode, DecodedTextsGoBackByteForByte) {
    const QString japanese = QStringLiteral("[Comment]\nメモ=値\r\n");
    const struct { const char* name; QByteArray bytes; TextEncoding enc; } cases[] = {
        {"utf8 lf", QByteArray("a=1\nb=2\n"), TextEncoding::Utf8},
        {"utf8 cr only", QByteArray("a=1\rb=2\r"), TextEncoding::Utf8},
        {"utf8 japanese", japanese.toUtf8(), TextEncoding::Utf8},
        {"utf8 bom", QByteArray("\xEF\xBB\xBF") + japanese.toUtf8(), TextEncoding::Utf8Bom},
        {"windows-31j", sjis(japanese), TextEncoding::Windows31J},
        {"utf16le", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(japanese.utf16()), japanese.size() * 2),
         TextEncoding::Utf16LE},
        {"nul bytes", QByteArray("a=1\0b\n", 6), TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        const DecodedText d = decodeTextAsIs(c.bytes);
        EXPECT_EQ(d.encoding, c.enc) << c.name;
        EXPECT_TRUE(d.roundTrips) << c.name;
        bool ok = false;
        EXPECT_EQ(encodeText(d.text, d.encoding, &ok), c.bytes) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
    EXPECT_EQ(decodeTextAsIs(QByteArray("a\nb")).text, QStringLiteral("a\nb"));   // LF kept
}

TEST(TextEncode, BytesThatCannotBeRebuiltAreMarked) {
    // Neither UTF-8 nor windows-31j: a lead byte without its trail byte, an unassigned byte.
    for (const QByteArray& bytes : {QByteArray("a=\x81"), QByteArray("a=\xA0\xFD\xFE\xFF\x80")}) {
        const DecodedText d = decodeTextAsIs(bytes);
        EXPECT_FALSE(d.roundTrips) << bytes.toHex().constData();
    }
    bool ok = true;
    encodeText(QStringLiteral("\U0001F600"), TextEncoding::Windows31J, &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
