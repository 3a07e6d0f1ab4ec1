// The transfer text of binary data: the exact text of known bytes in the plain and the
// scrambled form, round trips of every byte value and of block-sized data, and the decoder's
// statuses on bad or cut text.
#include "comm/transfer_codec.h"
#include "core/settings.h"
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// Gives the body alone, without the header or the Z|*| end mark; a test that needs the decoder to
// see an end adds the mark itself. The default key gives the plain form.
QByteArray encoded(const QByteArray& bytes, const ScrambleKey& key = {}) {
    QByteArray out;
    encodeBody(bytes.constData(), bytes.size(), key, out);
    return out;
}

QByteArray allBytes() {
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return b;
}

// Each byte becomes two hex digits, high one first, and scrambling replaces each digit on its own.
// With this key 0 becomes 1 and A becomes D, so the byte 0A, plain text 0A, is sent as 1D.
TEST(TransferCodec, KnownBytesInBothForms) {
    const ScrambleKey key = scrambleKey(QStringLiteral("1234567890"));
    ASSERT_TRUE(key.scrambled());
    // The length is given because the first byte is zero and would end a C string.
    const QByteArray bytes = QByteArray::fromRawData("\x00\x0A\x10\xFF\x1A\x5A", 6);
    EXPECT_EQ(encoded(bytes), QByteArray("000A10FF1A5A"));
    EXPECT_EQ(encoded(bytes, key), QByteArray("111D21BB2D6D"));
    EXPECT_EQ(encoded(QByteArray(1, '\x0F')), QByteArray("0F"));
    EXPECT_EQ(encoded(QByteArray(1, '\x0F'), key), QByteArray("1B"));
    // The body of all 256 values, start of both forms.
    EXPECT_TRUE(encoded(allBytes()).startsWith("000102030405060708090A0B0C0D0E0F1011"));
    EXPECT_TRUE(encoded(allBytes(), key).startsWith("111213141516171819101D1F1A1E1C1B2122"));
}

TEST(TransferCodec, RoundTripsExactly) {
    QByteArray random(600000, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(42);
    for (char& ch : random)
        ch = char(gen.bounded(256));
    const ScrambleKey plain;
    const ScrambleKey key = scrambleKey(QStringLiteral("3948106275"));
    for (const ScrambleKey& k : {plain, key})
        for (const QByteArray& data : {allBytes(), random.left(1024), random.left(1025), random}) {
            BodyStatus status{};
            EXPECT_EQ(decodeBody(encoded(data, k) + "Z|*|", k, &status), data) << data.size();
            EXPECT_EQ(status, BodyStatus::End);
        }
    // A wrong key gives other bytes and no error.
    BodyStatus status{};
    // Text scrambled with another key is still valid hex, so the decoder cannot notice the mix-up.
    // The status is UsedUp, not End, because no end mark was added.
    const QByteArray other = decodeBody(encoded(allBytes(), key), scrambleKey(QStringLiteral("0123456789")), &status);
    EXPECT_EQ(status, BodyStatus::UsedUp);
    EXPECT_NE(other, allBytes());
}

TEST(TransferCodec, StatusesOfBadAndCutText) {
    const struct {
        QByteArray text;
        BodyStatus status;
        const char* printed;
        QByteArray bytes;
    } cases[] = {
        {"0A0", BodyStatus::HalfByte, "E(Data Error)", "\x0A"},
        {"0AZ|*|", BodyStatus::End, "ZEnd", "\x0A"},
        {"0A0Z|*|", BodyStatus::ZLow, "Z End  (Data Error)", "\x0A"},
        {"0a", BodyStatus::BadChar, "ErrorData 61[H]", ""},
        {"0A", BodyStatus::UsedUp, "", "\x0A"},
        {QByteArray("0A\0" "1", 4), BodyStatus::BadChar, "ErrorData 0[H]", "\x0A"},
        {"0AG1", BodyStatus::BadChar, "ErrorData 47[H]", "\x0A"},
        {"|BF|_11_", BodyStatus::BadChar, "ErrorData 7C[H]", ""},
        {"", BodyStatus::UsedUp, "", ""},
    };
    // Bytes completed before a fault stay in the output, as in 0AG1, which gives 0A and then stops
    // at G. Small hex letters are refused too. The decoder goes by the length passed, so a zero
    // byte inside the text is reported like another bad character.
    for (const auto& c : cases) {
        BodyDecoder d;
        QByteArray out;
        EXPECT_EQ(d.decode(c.text.constData(), c.text.size(), out), c.status) << c.text.toStdString();
        EXPECT_EQ(d.statusText(), QString::fromUtf8(c.printed)) << c.text.toStdString();
        EXPECT_EQ(out, c.bytes) << c.text.toStdString();
    }
}

TEST(TransferCodec, HalfByteIsCompletedByTheNextBlock) {
    // The text of 00 0A 10 FF cut after every character decodes the same.
    const QByteArray text("000A10FFZ|*|");
    // The range includes both ends, so either block may be empty. A cut at 3 leaves the digit 0
    // waiting until the A of the next block makes it 0A. A cut after the Z must still report End
    // on the second call.
    for (int cut = 0; cut <= text.size(); ++cut) {
        BodyDecoder d;
        QByteArray out;
        d.decode(text.constData(), cut, out);
        const BodyStatus s = d.decode(text.constData() + cut, text.size() - cut, out);
        EXPECT_EQ(out, QByteArray::fromRawData("\x00\x0A\x10\xFF", 4)) << cut;
        EXPECT_EQ(s, BodyStatus::End) << cut;
    }
}

TEST(TransferCodec, KeyProblems) {
    const struct {
        const char* key;
        const char* problem;
    } cases[] = {{"0123456789", ""},          {"3948106275", ""},         {"012345678", "NumberChrctr Few"},
                 {"01234567890", "NumberChrctr Many"}, {"0123456788", "9 None"}, {"1123456789", "0 None"},
                 {"", "NumberChrctr Few"}};
    // Length is checked before content. A repeated digit shows up as the one it displaces:
    // 0123456788 lacks 9.
    for (const auto& c : cases)
        EXPECT_EQ(cipherKeyProblem(QString::fromLatin1(c.key)), QString::fromLatin1(c.problem)) << c.key;
    // Digits in ascending order are their own inverse.
    const ScrambleKey k = scrambleKey(QStringLiteral("0123456789"));
    EXPECT_EQ(k.bt, k.tb);
    // A key that is too short gives no scrambling at all.
    EXPECT_FALSE(scrambleKey(QStringLiteral("012345678")).scrambled());
}
}  // namespace
