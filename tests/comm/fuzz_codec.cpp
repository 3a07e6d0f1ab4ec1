// libFuzzer target for the transfer text codec: any key, any bytes, any split into blocks.
// decode(encode(x, k)) must give x back, a body decodes the same however it is cut into
// blocks, and every decode of arbitrary text ends in one of the documented states.
#include "comm/transfer_codec.h"
#include "core/cipher_key.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A key from the first bytes of the input: none, or a permutation of the ten digits.
ScrambleKey keyFrom(const uint8_t*& data, size_t& size) {
    if (size < 11 || (data[0] & 1) == 0) {
        if (size > 0) {
            ++data;
            --size;
        }
        return {};
    }
    QString digits = QStringLiteral("0123456789");
    for (int i = 9; i > 0; --i)
        std::swap(digits[i], digits[data[1 + (9 - i)] % (i + 1)]);
    data += 11;
    size -= 11;
    ScrambleKey k = scrambleKey(digits);
    if (!k.scrambled() || !isCipherKey(digits) || cipherInverse(QString::fromLatin1(k.tb)) != digits)
        std::abort();   // a permutation is always a key, and the inverse of the inverse is the key
    return k;
}

// Cuts [0, n) into blocks whose lengths come from `seed`.
std::vector<qsizetype> cuts(qsizetype n, uint32_t seed) {
    std::vector<qsizetype> at;
    qsizetype pos = 0;
    while (pos < n) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype len = qsizetype((seed >> 16) % 9);   // empty blocks too
        pos = std::min(n, pos + len);
        at.push_back(pos);
        if (at.size() > size_t(4 * n + 8))
            break;
    }
    at.push_back(n);
    return at;
}

struct Decoded {
    QByteArray bytes;
    BodyStatus status = BodyStatus::UsedUp;
    unsigned char bad = 0;
};

Decoded decodeInBlocks(const QByteArray& text, const ScrambleKey& key, uint32_t seed) {
    BodyDecoder d(key);
    Decoded r;
    qsizetype from = 0;
    for (qsizetype to : cuts(text.size(), seed)) {
        qsizetype used = -1;
        const BodyStatus s = d.decode(text.constData() + from, to - from, r.bytes, &used);
        if (used < 0 || used > to - from)
            std::abort();
        if (s != BodyStatus::UsedUp && s != BodyStatus::HalfByte && s != BodyStatus::ZLow && s != BodyStatus::BadChar &&
            s != BodyStatus::End)
            std::abort();
        if ((s == BodyStatus::UsedUp) != d.statusText().isEmpty())
            std::abort();
        r.status = s;
        from = to;
    }
    r.bad = d.badChar();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScrambleKey key = keyFrom(data, size);
    uint32_t seed = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size)
        seed = seed << 8 | *data;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    // The round trip: the body of any bytes decodes back to them, in any blocks.
    QByteArray body;
    encodeBody(input.constData(), input.size(), key, body);
    if (body.size() != 2 * input.size())
        std::abort();
    Decoded back = decodeInBlocks(body, key, seed);
    if (back.bytes != input || back.status != BodyStatus::UsedUp)
        std::abort();
    body.append("Z0");
    back = decodeInBlocks(body, key, seed ^ 0x9e3779b9u);
    if (back.bytes != input || back.status != BodyStatus::End)
        std::abort();

    // Arbitrary text: the same outcome whole and in blocks, never more than a byte per pair.
    BodyStatus whole = BodyStatus::UsedUp;
    const QByteArray once = decodeBody(input, key, &whole);
    const Decoded blocks = decodeInBlocks(input, key, seed);
    if (once != blocks.bytes || whole != blocks.status || 2 * once.size() > input.size())
        std::abort();
    return 0;
}
