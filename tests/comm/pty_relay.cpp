// openpty pairs in raw mode and the hand-driven relay between two of them.
#include "pty_relay.h"
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// The raw settings are applied at creation, so the line discipline neither echoes nor translates
// and a byte such as 0x1A passes as data. The master is then made non-blocking, which lets
// readAvailable and writeSome stop instead of hanging.
PtyPair::PtyPair() {
    char name[128] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        // Both go back to -1, so ok() is false and the destructor closes nothing.
        master_ = slave_ = -1;
        return;
    }
    path_ = QString::fromLocal8Bit(name);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
}

QByteArray PtyPair::readAvailable() {
    QByteArray out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        // An empty master gives -1 with EAGAIN; that, end of file and a real error all end the
        // loop alike.
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

QByteArray PtyPair::readMaster(int quietMs) {
    QByteArray out;
    for (;;) {
        pollfd p{master_, POLLIN, 0};
        // The wait starts afresh each round, so quietMs limits the gap between bytes and not the
        // total time.
        if (::poll(&p, 1, quietMs) <= 0)
            break;
        const QByteArray got = readAvailable();
        // poll also wakes for a hangup or an error, when nothing can be read; without this exit
        // the loop would spin.
        if (got.isEmpty())
            break;
        out += got;
    }
    return out;
}

void PtyPair::writeMaster(const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + at, size_t(bytes.size() - at));
        if (n > 0) {
            at += n;
        } else if (errno == EAGAIN) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            break;
        }
    }
    // Give the kernel the moment it takes to hand the bytes to the slave side.
    ::tcdrain(master_);
    QThread::msleep(10);
}

qsizetype PtyPair::writeSome(const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + at, size_t(bytes.size() - at));
        if (n <= 0)
            break;
        at += n;
    }
    return at;
}

void PtyRelay::collect(Direction d) {
    PtyPair& from = d == AtoB ? a_ : b_;
    if (settleMs > 0)
        QThread::msleep(5);
    waiting_[d] += from.readAvailable();
}

qsizetype PtyRelay::pending(Direction d) {
    collect(d);
    return waiting_[d].size();
}

QByteArray PtyRelay::pump(Direction d, qsizetype max) {
    collect(d);
    qsizetype n = max < 0 ? waiting_[d].size() : std::min(max, waiting_[d].size());
    if (paceBaud > 0 && n > 0) {
        if (!paced_[d].isValid())
            paced_[d].start();
        // The first byte goes at once; then as many as the line carried in the time since.
        const qsizetype allowed = 1 + qsizetype(paced_[d].nsecsElapsed() / 1e9 * paceBaud / 10) - movedCount_[d];
        // At 9600 baud, 10 ms after the start, 9.6 rounds down to 9, so 10 bytes are allowed in
        // total; with 4 already moved, 6 may go. Bytes moved before pacing was switched on can
        // make the difference negative, hence the clamp.
        n = std::clamp<qsizetype>(allowed, 0, n);
    }
    QByteArray chunk = waiting_[d].left(n);
    waiting_[d].remove(0, n);
    QByteArray sent;
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const qsizetype index = movedCount_[d] + i;
        if (d == AtoB && index == dropAt)
            continue;
        char ch = chunk.at(i);
        if (d == AtoB && index == corruptAt)
            ch = char(ch ^ 0x5A);
        sent += ch;
    }
    // A dropped byte counts as moved too, so later indexes still match what side A wrote. The
    // transcript and the return value likewise hold the chunk as it was before a drop or flip.
    movedCount_[d] += chunk.size();
    if (keepTranscript)
        moved_[d] += chunk;
    // Never blocks: what the other side has no room for waits for the next pump.
    outgoing_[d] += sent;
    PtyPair& to = d == AtoB ? b_ : a_;
    outgoing_[d].remove(0, to.writeSome(outgoing_[d]));
    if (settleMs > 0) {
        ::tcdrain(to.masterFd());
        QThread::msleep(settleMs);
    }
    return chunk;
}
