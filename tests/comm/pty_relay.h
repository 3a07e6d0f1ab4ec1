// Pseudo-terminal pairs for serial tests: a pair whose master the test reads and writes
// directly, and a relay of two pairs that moves bytes master to master when told to, so a
// test decides where a transfer is cut; every byte moved is kept per direction.
#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <vector>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    bool ok() const { return master_ >= 0; }
    QString slavePath() const { return path_; }
    // Everything the program wrote, waiting until `quietMs` pass without a new byte.
    QByteArray readMaster(int quietMs = 100);
    // What is there now, without waiting.
    QByteArray readAvailable();
    void writeMaster(const QByteArray& bytes);
    // Writes what the slave side has room for now; returns the count written.
    qsizetype writeSome(const QByteArray& bytes);
    int masterFd() const { return master_; }

private:
    int master_ = -1;
    int slave_ = -1;   // held open: a master reads EIO once the last slave closes
    QString path_;
};

class PtyRelay {
public:
    enum Direction { AtoB, BtoA };
    QString pathA() const { return a_.slavePath(); }
    QString pathB() const { return b_.slavePath(); }
    bool ok() const { return a_.ok() && b_.ok(); }
    // Moves what side A (or B) has written to the other side, at most `max` bytes (-1: all),
    // optionally dropping or corrupting the byte at a given index of the whole direction.
    // Returns the bytes moved; the rest stays pending for the next pump.
    QByteArray pump(Direction d, qsizetype max = -1);
    qsizetype pending(Direction d);
    const QByteArray& transcript(Direction d) const { return moved_[d]; }
    qsizetype dropAt = -1;       // index (in A to B) of a byte left out
    qsizetype corruptAt = -1;    // index (in A to B) of a byte flipped
    bool keepTranscript = true;  // false: only counts (long transfers)
    int settleMs = 10;           // wait after a pump for the kernel to hand the bytes over (0: none)
    // Paces each direction as a line of this many baud would (10 bits a byte): a pump moves
    // at most what the line could have carried since the direction's first byte. 0: unpaced.
    int paceBaud = 0;

private:
    void collect(Direction d);
    PtyPair a_, b_;
    QByteArray waiting_[2];
    QByteArray outgoing_[2];     // moved, but not yet taken by the other side (its buffer was full)
    QByteArray moved_[2];
    qsizetype movedCount_[2] = {0, 0};
    QElapsedTimer paced_[2];
};
