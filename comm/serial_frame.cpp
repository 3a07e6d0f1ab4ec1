// Typed headers, trailers, control messages and the header search of the receive side.
#include "comm/serial_frame.h"
#include <QStringList>

// A size of 1234 in kind TF gives "|TF|_13_": first digit 1, three more digits. The header thus
// carries only the order of size, not the exact count.
QByteArray typedHeader(const QString& kind, qint64 size) {
    const QByteArray digits = QByteArray::number(size < 0 ? 0 : size);
    const int magnitude = int(digits.size()) - 1;
    const char mag = magnitude <= 9 ? char('0' + magnitude) : magnitude <= 15 ? char('A' + magnitude - 10) : 'G';
    return "|" + kind.toLatin1() + "|_" + digits.left(1) + QByteArray(1, mag) + "_";
}

QByteArray fileInformation(const QByteArray& name, qint64 bytes) {
    return "\r\n|" + (name.isEmpty() ? QByteArray(" ") : name) + "|_" + QByteArray::number(bytes) + "B";
}

QString headerSizeText(QChar sizeDigit, QChar magnitude) {
    // The index is the magnitude, and the entry stands for the digits after the first: "7" with
    // "B" is index 11 and gives "700G".
    static const QStringList suffix = {"",   "0",   "00",  "K", "0K", "00K", "M", "0M",
                                       "00M", "G", "0G", "00G", "T", "0T", "00T", "P"};
    const char16_t c = magnitude.unicode();
    int i = -1;
    if (c >= u'0' && c <= u'9')
        i = c - u'0';
    else if (c >= u'A' && c <= u'F')
        i = 10 + c - u'A';
    else if (c == u'G')
        return QStringLiteral("10^16<=");
    if (i < 0)
        return QStringLiteral("Unidentified");
    return QString(sizeDigit) + suffix[i];
}

namespace {
QByteArray framed(const char* text) { return QByteArray("\r\n") + text + "\r\n" + QByteArray(1, kEof); }
}  // namespace

QByteArray receiveStartMessage() { return framed("Receive Start"); }
QByteArray reopenMessage() { return framed("DataReceive ReOpen"); }
QByteArray receiveStopMessage() { return framed("DataReceive Stop"); }
QByteArray abandonMessage() { return QByteArray(1, kEof) + framed("Send Stop ( Send Buffer Data Clear )"); }

// The whole transfer must be the message; one that merely contains it does not count.
bool isControlMessage(const QByteArray& bytes) {
    // A transfer's text as received (before the EOF); the abandon message may arrive with
    // its leading EOF already taken as the end of nothing.
    QByteArray b = bytes;
    // EOFs go first because trimmed() does not take byte 26 for white space.
    while (b.endsWith(kEof))
        b.chop(1);
    while (b.startsWith(kEof))
        b.remove(0, 1);
    for (const QByteArray& m : {receiveStartMessage(), reopenMessage(), receiveStopMessage(), abandonMessage()}) {
        QByteArray t = m;
        while (t.startsWith(kEof))
            t.remove(0, 1);
        // Drops the closing EOF that framed() adds, leaving the text between its line ends.
        t.chop(1);
        // Trimming both sides lets a message match even when its CR LF pairs were lost.
        if (b == t || b == t.trimmed() || b.trimmed() == t.trimmed())
            return true;
    }
    return false;
}

bool isBinaryKind(const QString& kind) {
    static const QStringList kinds = {"BF", "PF", "SF", "VF", "QF", "BM", "PM", "QM", "SM", "VM"};
    return kinds.contains(kind);
}

bool isHeadedKind(const QString& kind) { return kind == u"TF" || isBinaryKind(kind); }

// Without a match the defaults stay: untyped, kind "T", start 0. Bytes cut off before the header
// is complete give the same result.
HeaderFound findHeader(const QByteArray& bytes) {
    HeaderFound h;
    h.kind = QStringLiteral("T");
    h.header = QStringLiteral("T");
    // In "|TM|_31_" this finds 3; the closing "_" is then at 7, the kind at 1 and the header's
    // start at 0. Only the first "|_" is tried.
    const qsizetype at = bytes.indexOf("|_");
    // "|_" must stand after "|" and a two-character kind, with "size" "magnitude" "_" after it.
    if (at < 3 || bytes.size() - at < 5 || bytes.at(at + 4) != '_')
        return h;
    h.typed = true;
    h.kind = QString::fromLatin1(bytes.mid(at - 2, 2));
    h.header = QString::fromLatin1(bytes.mid(at - 3, 8));
    h.start = int(at - 3);
    return h;
}
