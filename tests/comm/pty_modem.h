// A scripted Hayes-style modem on a pseudo-terminal for serial tests: the program opens the
// modem's device as its port; the modem answers AT lines (echo, verbose or numeric results),
// dials and answers a second modem on the same ModemLine, passes data once connected, keeps
// the escape guard times, and records both directions with timestamps.
#pragma once
#include "pty_relay.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class PtyModem {
public:
    enum class Call { Idle, Dialling, Ringing, AnswerWait, Connecting, Connected };
    struct Entry {
        int64_t ms;
        bool fromDte;   // true: written by the program; false: written by the modem
        QByteArray bytes;
    };

    PtyModem() = default;
    PtyModem(const PtyModem&) = delete;
    PtyModem& operator=(const PtyModem&) = delete;
    bool ok() const { return pty_.ok(); }
    QString devicePath() const { return pty_.slavePath(); }

    // The script (set before the line runs, or under ModemLine::lock()).
    int guardMs = 1000;          // S12: the quiet time around the escape
    int connectDelayMs = 300;    // from answer to CONNECT
    int waitCarrierMs = 10000;   // S7: how long a dial or an answer waits for the other side
    int ringIntervalMs = 1000;
    int autoAnswerRings = 0;     // S0: answer by itself after this many rings (0: never)
    bool silent = false;         // reads everything, answers nothing
    bool ignoreEscape = false;   // the escape is data like any other
    bool answerError = false;    // every command line is answered ERROR
    qint64 dropAfterBytes = -1;  // the carrier drops once this many data bytes went to the peer

    // One step at time `nowMs`: reads what the program wrote, runs commands, timers and the
    // escape, and writes what is due. The modem's peer (if any) is stepped by its own call.
    void service(int64_t nowMs);
    // Bytes to the program as if the modem said them (RING, garbage, a NO CARRIER).
    void say(const QByteArray& bytes, int64_t nowMs);
    // The connection ends: both modems say NO CARRIER and go to command mode.
    void dropCarrier(int64_t nowMs);

    Call call() const { return call_; }
    bool online() const { return online_; }
    // What the program wrote, all of it; the transcript in order.
    QByteArray received() const;
    const std::vector<Entry>& entries() const { return entries_; }
    // The time at which `needle` (written by the program) arrived, and the quiet time on the
    // program's side before and after it (-1: not found; 0: other bytes in the same read).
    int64_t arrivedAt(const QByteArray& needle) const;
    int64_t quietBefore(const QByteArray& needle) const;
    int64_t quietAfter(const QByteArray& needle) const;
    // One line per entry: "[   312 ms] > AT A\r" (> from the program, < from the modem).
    QString transcript() const;

private:
    friend class ModemLine;
    void input(char ch, int64_t now);
    void dataByte(char ch, int64_t now);
    void runLine(const QByteArray& line, int64_t now);
    enum class Outcome { Done, Answered, Unknown };   // Answered: the command gave the result
    Outcome runCommand(const QByteArray& cmd, qsizetype& at, int64_t now, QByteArray& out);
    void result(const char* verbose, int code, int64_t now);
    void connectBoth(int64_t now);
    void hangUp(int64_t now, bool tellPeer);
    void deliver(const QByteArray& bytes, int64_t now);
    void send(const QByteArray& bytes, int64_t now);
    qsizetype entryIndex(const QByteArray& needle, qsizetype* offset) const;

    PtyPair pty_;
    PtyModem* peer_ = nullptr;
    QByteArray out_;       // waiting for room in the pty
    QByteArray lineBuf_;
    std::vector<Entry> entries_;
    bool echo_ = true, verbose_ = true, quiet_ = false, offHook_ = false;
    bool online_ = false;  // data mode (else command mode, connected or not)
    Call call_ = Call::Idle;
    int64_t callSince_ = 0, connectAt_ = 0, nextRing_ = 0;
    int rings_ = 0;
    int64_t lastData_ = 0, lastPlus_ = 0;
    int plus_ = 0;         // escape characters counted
    qint64 passed_ = 0;    // data bytes passed to the peer
};

// The telephone line: two modems, joined (a call from one rings the other) or each alone
// (data loops back). With start(), a thread steps both every millisecond on the line's clock.
class ModemLine {
public:
    explicit ModemLine(bool joined = true);
    ~ModemLine();
    ModemLine(const ModemLine&) = delete;
    ModemLine& operator=(const ModemLine&) = delete;
    bool ok() const { return a.ok() && b.ok(); }
    int64_t nowMs() const { return clock_.elapsed(); }
    void start();
    void stop();
    // Held while reading the transcripts or changing the script of a running line.
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

    PtyModem a, b;

private:
    QElapsedTimer clock_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};
