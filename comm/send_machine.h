// The send in progress as a state machine: a piece goes out when the line has room for it,
// on the line's written signal or the machine's tick, with the window's events run before
// each piece, so that Esc, a lost peer or a closed port stop the send at its next piece.
#pragma once
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <memory>

class ITimer;
class Workbench;
struct CommState;

// What is sent: the kind, the source as shown, and the text or the file it comes from.
struct Outgoing {
    QString kind;                  // T, TM, TF, MdmSndC, or a binary kind
    QString shown;                 // the source as shown
    QString text;                  // text kinds: the text
    std::unique_ptr<QFile> file;   // TF and binary kinds: the open file, read piece by piece
    qint64 length = 0;             // characters (text kinds) or bytes (TF, the transfer text)
    qint64 sourceBytes = 0;        // binary kinds: the bytes of the source
    QString fileName;              // TF: the name sent in the trailer
    bool binary() const;
    bool fromFile() const { return file != nullptr; }
};

class SendMachine : public std::enable_shared_from_this<SendMachine> {
public:
    // Pieces: writing; Draining: the last piece written, the line empties; Settling: sent, the
    // last pause before the send is over; Ended.
    enum class Phase { Pieces, Draining, Settling, Ended };

    SendMachine(Workbench& wb, Outgoing out);
    ~SendMachine();
    SendMachine(const SendMachine&) = delete;
    SendMachine& operator=(const SendMachine&) = delete;

    // Starts the transmission: labels, DTR, the peer's DSR, RTS, the header. False when the
    // send ended there (the peer does not receive).
    bool start();
    // The send goes on by itself: the line's written signal and the tick run its steps.
    void runByEvents();
    // Runs the send to its end here, the window's events served before every step (the
    // language waits for a send this way).
    void runToEnd();
    bool ended() const { return phase_ == Phase::Ended; }
    Phase phase() const { return phase_; }

private:
    void step();
    void stepPieces();
    void stepDraining();
    void stepSettling();
    bool preparePiece();
    qint64 drainMs(qint64 bytes) const;
    void due(int ms);
    void idle();
    void stopped(const QString& why, bool abandon);
    void sent();
    void end();

    Workbench& wb_;
    CommState& c_;
    Outgoing out_;
    QStringEncoder encoder_;
    QByteArray tail_;           // what follows the last piece
    QByteArray piece_;          // the next piece, read and encoded; empty: not yet
    qint64 pieceUnits_ = 0;     // its characters (text) or bytes (file)
    bool pieceLast_ = false;
    qint64 step_ = 1;           // piece size
    qint64 at_ = 0;             // characters or bytes sent
    qint64 total_ = 0;
    int ctsWaits_ = 0;          // ticks spent waiting for CTS
    double settleUntil_ = 0;
    double dueAt_ = 0;          // clock time of the next step
    bool byEvents_ = false;
    bool inStep_ = false;
    Phase phase_ = Phase::Pieces;
    std::unique_ptr<ITimer> tick_;
};
