// Body text of the binary transfer kinds: table-driven encoding and the block decoder.
// Only "0".."9", "A".."F" and "Z" count; small letters and everything else are bad data.
#include "comm/transfer_codec.h"
#include "core/cipher_key.h"
#include <array>
#include <cstring>

namespace {
constexpr char kHex[] = "0123456789ABCDEF";
// The letters of the scrambled form: A->D, B->F, C->A, D->E, E->C, F->B.
constexpr char kLetterImage[6] = {'D', 'F', 'A', 'E', 'C', 'B'};

// The character that stands for hex digit v (0..15).
char image(int v, const ScrambleKey& key) {
    if (!key.scrambled())
        return kHex[v];
    return v < 10 ? key.bt.at(v) : kLetterImage[v - 10];
}

using PairTable = std::array<std::array<char, 2>, 256>;

PairTable pairTable(const ScrambleKey& key) {
    PairTable t{};
    for (int b = 0; b < 256; ++b)
        t[size_t(b)] = {image(b >> 4, key), image(b & 15, key)};
    return t;
}
}  // namespace

ScrambleKey scrambleKey(const QString& cmcBT) {
    ScrambleKey k;
    const QString inverse = cipherInverse(cmcBT);
    if (inverse.isNull())
        return k;
    k.bt = cmcBT.toLatin1();
    k.tb = inverse.toLatin1();
    return k;
}

bool isScrambledKind(const QString& kind) { return kind == u"QF" || kind == u"QM"; }

void encodeBody(const char* bytes, qsizetype n, const ScrambleKey& key, QByteArray& out) {
    // The table of the plain form is made once; a scrambled key's table per call (256 pairs).
    static const PairTable plain = pairTable(ScrambleKey{});
    const PairTable scrambled = key.scrambled() ? pairTable(key) : PairTable{};
    const PairTable& t = key.scrambled() ? scrambled : plain;
    const qsizetype at = out.size();
    out.resize(at + 2 * n);
    char* w = out.data() + at;
    const auto* r = reinterpret_cast<const unsigned char*>(bytes);
    for (qsizetype i = 0; i < n; ++i, w += 2)
        std::memcpy(w, t[r[i]].data(), 2);
}

BodyDecoder::BodyDecoder(ScrambleKey key) {
    std::memset(value_, -1, sizeof value_);
    for (int v = 0; v < 16; ++v) {
        // The received character of v's image decodes to v.
        value_[static_cast<unsigned char>(image(v, key))] = static_cast<signed char>(v);
    }
    value_[static_cast<unsigned char>('Z')] = -2;
}

BodyStatus BodyDecoder::decode(const char* text, qsizetype n, QByteArray& out, qsizetype* consumed) {
    if (status_ == BodyStatus::ZLow || status_ == BodyStatus::BadChar || status_ == BodyStatus::End) {
        if (consumed)
            *consumed = 0;
        return status_;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    qsizetype i = 0;
    // Output grows by at most one byte per two characters (plus a kept half).
    const qsizetype start = out.size();
    out.resize(start + n / 2 + 1);
    char* w = out.data() + start;
    auto finish = [&](BodyStatus s, qsizetype used) {
        out.resize(w - out.data());
        if (consumed)
            *consumed = used;
        status_ = s;
        return s;
    };
    if (high_ >= 0) {
        if (n == 0)
            return finish(BodyStatus::HalfByte, 0);
        const int low = value_[p[0]];
        if (low == -2) {
            high_ = -1;
            return finish(BodyStatus::ZLow, 0);
        }
        if (low < 0) {
            bad_ = p[0];
            high_ = -1;
            return finish(BodyStatus::BadChar, 0);
        }
        *w++ = char(high_ * 16 + low);
        high_ = -1;
        i = 1;
    }
    for (; i + 1 < n; i += 2) {
        const int hi = value_[p[i]];
        const int lo = value_[p[i + 1]];
        if ((hi | lo) < 0) {
            // Something other than two body characters: find out which.
            if (hi == -2)
                return finish(BodyStatus::End, i);
            if (hi < 0) {
                bad_ = p[i];
                return finish(BodyStatus::BadChar, i);
            }
            if (lo == -2)
                return finish(BodyStatus::ZLow, i);
            bad_ = p[i + 1];
            return finish(BodyStatus::BadChar, i);
        }
        *w++ = char(hi * 16 + lo);
    }
    if (i < n) {
        const int hi = value_[p[i]];
        if (hi == -2)
            return finish(BodyStatus::End, i);
        if (hi < 0) {
            bad_ = p[i];
            return finish(BodyStatus::BadChar, i);
        }
        high_ = hi;
        return finish(BodyStatus::HalfByte, n);
    }
    return finish(BodyStatus::UsedUp, n);
}

QString BodyDecoder::statusText() const {
    switch (status_) {
    case BodyStatus::End: return QStringLiteral("ZEnd");
    case BodyStatus::HalfByte: return QStringLiteral("E(Data Error)");
    case BodyStatus::ZLow: return QStringLiteral("Z End  (Data Error)");
    case BodyStatus::BadChar:
        return QStringLiteral("ErrorData ") + QString::number(bad_, 16).toUpper() + QStringLiteral("[H]");
    default: return QString();
    }
}

QByteArray decodeBody(const QByteArray& text, const ScrambleKey& key, BodyStatus* status) {
    BodyDecoder d(key);
    QByteArray out;
    const BodyStatus s = d.decode(text.constData(), text.size(), out);
    if (status)
        *status = s;
    return out;
}
