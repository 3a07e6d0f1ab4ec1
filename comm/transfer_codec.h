// The transfer text of binary data: two characters a byte ("0".."9", "A".."F", high half
// first), the scrambled form of the kinds QF and QM (digits through the ten-digit key
// CmcBT, letters through a fixed permutation), and the block decoder that turns body text
// back into bytes, keeping a half byte across blocks. Pure functions on byte arrays.
#pragma once
#include <QByteArray>
#include <QString>

// The scramble key: digit d becomes bt[d]; a received digit e goes back through tb[e].
// Both empty: the plain form.
struct ScrambleKey {
    QByteArray bt;
    QByteArray tb;
    bool scrambled() const { return bt.size() == 10; }
};
// The key of CmcBT ("3948106275") and its inverse; an invalid key gives the plain form.
ScrambleKey scrambleKey(const QString& cmcBT);

// Whether the kind travels scrambled (QF, QM).
bool isScrambledKind(const QString& kind);

// Appends the body text of `n` bytes to `out`.
void encodeBody(const char* bytes, qsizetype n, const ScrambleKey& key, QByteArray& out);

// The status of the decoder after a block.
enum class BodyStatus {
    UsedUp = 1,       // the block was used up
    HalfByte = 4,     // the block ended after a high character; the half byte is kept
    ZLow = 5,         // "Z" as the low character of a pair
    BadChar = 6,      // a character that is neither a body character nor "Z"
    End = 100,        // "Z" as the high character of a pair: the end of the body
};

// Decodes body text block by block. A block that ends inside a pair keeps the high half,
// which the first character of the next block completes.
class BodyDecoder {
public:
    explicit BodyDecoder(ScrambleKey key = {});
    // Decodes `n` characters, appending the bytes to `out`. After ZLow, BadChar or End the
    // decoder takes nothing more; `consumed` tells how many characters of the block were read
    // (for End, the characters before the "Z").
    BodyStatus decode(const char* text, qsizetype n, QByteArray& out, qsizetype* consumed = nullptr);
    BodyStatus status() const { return status_; }
    // The character that stopped a BadChar decode.
    unsigned char badChar() const { return bad_; }
    // The printed line of a status ("ZEnd", "E(Data Error)", "Z End  (Data Error)",
    // "ErrorData 61[H]"); empty for UsedUp.
    QString statusText() const;

private:
    signed char value_[256];
    BodyStatus status_ = BodyStatus::UsedUp;
    int high_ = -1;            // the kept half byte, -1 none
    unsigned char bad_ = 0;
};

// Decodes a whole body text at once (tests, memory kinds); the final status in *status.
QByteArray decodeBody(const QByteArray& text, const ScrambleKey& key, BodyStatus* status);
