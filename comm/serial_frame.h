// The framing both ends of a transfer speak: the typed header "|TM|_30_", its size display,
// the file information trailer, the control messages, and the search for a header in the
// first bytes received.
#pragma once
#include <QByteArray>
#include <QString>

inline constexpr char kEof = 26;

// "|" kind "|_" size digit, magnitude digit "_": the size's first digit and its number of
// digits less one ("0".."9", "A".."F" for 10..15, "G" beyond).
QByteArray typedHeader(const QString& kind, qint64 size);
// The trailer of a file transfer after "Z|*|": CR LF "|" name "|_" bytes "B" (a blank for no
// name); the name as it goes on the wire (sentFileName()).
QByteArray fileInformation(const QByteArray& name, qint64 bytes);

// The size text of a received header: the size digit and its magnitude ("5" "2" gives "500",
// "3" "4" gives "30K"); "G" gives "10^16<=", an unknown magnitude "Unidentified".
QString headerSizeText(QChar sizeDigit, QChar magnitude);

// The control messages the ends send each other.
QByteArray receiveStartMessage();             // CR LF "Receive Start" CR LF EOF
QByteArray reopenMessage();                   // CR LF "DataReceive ReOpen" CR LF EOF
QByteArray receiveStopMessage();              // CR LF "DataReceive Stop" CR LF EOF
QByteArray abandonMessage();                  // EOF CR LF "Send Stop ( Send Buffer Data Clear )" CR LF EOF
// Whether the bytes of a transfer are one of the control messages (shown, never recorded).
bool isControlMessage(const QByteArray& bytes);

bool isBinaryKind(const QString& kind);       // BF PF SF VF QF BM PM QM SM VM
bool isHeadedKind(const QString& kind);       // the binary kinds and TF

// The header analysis of the first bytes: the position of "|_" and the kind before it.
struct HeaderFound {
    bool typed = false;      // a header of the form was found
    QString kind;            // the two characters before "|_" (or "T" without a header)
    QString header;          // the 8 header characters
    int start = 0;           // where the header starts
};
HeaderFound findHeader(const QByteArray& bytes);
