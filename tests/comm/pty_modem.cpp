// The scripted modem: command lines, the call between two modems, data mode with the guarded
// escape, and the line's stepping thread.
#include "pty_modem.h"
#include <chrono>
#include <cstdio>

namespace {
constexpr char kCr = '\r';
constexpr qsizetype kLineMax = 255;   // longer command lines are thrown away, as modems do

// Keeps each transcript entry on one line: CR becomes \r, and byte 26 becomes \x1a. The two-digit
// padding turns byte 5 into \x05.
QByteArray printable(const QByteArray& bytes) {
    QByteArray out;
    for (char ch : bytes) {
        if (ch == '\r')
            out += "\\r";
        else if (ch == '\n')
            out += "\\n";
        else if (uchar(ch) < 32 || uchar(ch) > 126)
            out += "\\x" + QByteArray::number(uchar(ch), 16).rightJustified(2, '0');
        else
            out += ch;
    }
    return out;
}

// The number after a command letter (none: 0); `at` moves past it.
int number(const QByteArray& cmd, qsizetype& at, bool* present = nullptr) {
    int n = 0;
    bool any = false;
    while (at < cmd.size() && cmd.at(at) >= '0' && cmd.at(at) <= '9') {
        n = n * 10 + (cmd.at(at) - '0');
        any = true;
        ++at;
    }
    // Lets the S command tell a missing register number from register 0, as both return 0.
    if (present)
        *present = any;
    return n;
}
}  // namespace

// Only queues and logs the bytes; service() writes out_ to the pty at the end of a step.
void PtyModem::send(const QByteArray& bytes, int64_t now) {
    if (bytes.isEmpty())
        return;
    // One entry for what the modem says at one moment (an echo comes byte by byte).
    if (!entries_.empty() && !entries_.back().fromDte && entries_.back().ms == now)
        entries_.back().bytes += bytes;
    else
        entries_.push_back({now, false, bytes});
    out_ += bytes;
}

void PtyModem::say(const QByteArray& bytes, int64_t nowMs) { send(bytes, nowMs); }

// Callers change the call state themselves, so a silent or quiet modem still connects and hangs
// up, only without saying so. After V0, "CONNECT 19200" goes out as "1" and a CR.
void PtyModem::result(const char* text, int code, int64_t now) {
    if (silent || quiet_)
        return;
    if (verbose_)
        send(QByteArray("\r\n") + text + "\r\n", now);
    else
        send(QByteArray::number(code) + "\r", now);
}

// One step of the modem. Input comes before the timers, so a byte read in this step can still
// cancel an escape whose guard time has just run out.
void PtyModem::service(int64_t now) {
    const QByteArray got = pty_.readAvailable();
    if (!got.isEmpty()) {
        // A whole read is one entry with the time of the step. The search functions below depend
        // on this grouping.
        entries_.push_back({now, true, got});
        for (char ch : got)
            input(ch, now);
    }
    // The call's timers.
    if (call_ == Call::Connecting && now >= connectAt_) {
        call_ = Call::Connected;
        online_ = true;
        // The guard time before an escape counts from the connection, even if no data has passed
        // yet.
        lastData_ = now;
        plus_ = 0;
        result("CONNECT 19200", 1, now);
    } else if (call_ == Call::Ringing && now >= nextRing_) {
        ++rings_;
        nextRing_ = now + ringIntervalMs;
        result("RING", 2, now);
        if (autoAnswerRings > 0 && rings_ >= autoAnswerRings)
            connectBoth(now);
    } else if ((call_ == Call::Dialling || call_ == Call::AnswerWait) && now - callSince_ > waitCarrierMs) {
        // The caller gives up, so the other end must stop ringing too. A modem in AnswerWait has
        // made nobody ring.
        if (call_ == Call::Dialling && peer_ && peer_->call_ == Call::Ringing)
            peer_->call_ = Call::Idle;
        call_ = Call::Idle;
        result("NO CARRIER", 3, now);
    }
    // The escape: three escape characters, then the guard time without a byte.
    if (online_ && plus_ == 3 && now - lastPlus_ >= guardMs) {
        plus_ = 0;
        // Only data mode ends here. call_ stays Connected, which is what lets ATO go back to the
        // call.
        online_ = false;
        result("OK", 0, now);
    }
    if (!out_.isEmpty())
        out_.remove(0, pty_.writeSome(out_));
}

// The mode is tested for each byte, so one read can hold both: what follows the CR of an ATO in
// the same read is already data.
void PtyModem::input(char ch, int64_t now) {
    if (online_) {
        dataByte(ch, now);
        return;
    }
    // The echo goes out before the line is run, so it precedes the result. The line "ATE0" is
    // therefore still echoed itself.
    if (echo_ && !silent)
        send(QByteArray(1, ch), now);
    if (ch == kCr) {
        const QByteArray line = lineBuf_;
        lineBuf_.clear();
        runLine(line, now);
    } else if (ch == '\b') {
        lineBuf_.chop(1);
    } else if (ch != '\n') {
        lineBuf_ += ch;
        if (lineBuf_.size() > kLineMax)
            lineBuf_.clear();
    }
}

// Counts the escape. With guardMs 1000 and the last data at 4000, a '+' at 5000 starts it, those
// at 5100 and 5200 complete it, and service() says OK at 6200. A fourth '+' or any other byte
// resets the count. The '+' characters still go to the peer as data.
void PtyModem::dataByte(char ch, int64_t now) {
    if (ch == '+' && !ignoreEscape) {
        if (plus_ == 0 && now - lastData_ >= guardMs)
            plus_ = 1;
        else if (plus_ > 0 && plus_ < 3 && now - lastPlus_ < guardMs)
            ++plus_;
        else
            plus_ = 0;
        lastPlus_ = now;
    } else {
        plus_ = 0;
    }
    // Set after the test above, which needs the time of the byte before this one.
    lastData_ = now;
    if (peer_) {
        peer_->deliver(QByteArray(1, ch), now);
    } else {
        send(QByteArray(1, ch), now);   // alone: the data comes back
    }
    // The byte that reaches the limit is still passed on. Setting -1 then disarms the drop, so it
    // happens once.
    if (dropAfterBytes >= 0 && ++passed_ >= dropAfterBytes) {
        dropAfterBytes = -1;
        dropCarrier(now);
    }
}

void PtyModem::deliver(const QByteArray& bytes, int64_t now) {
    // Data that reaches a modem in command mode is lost, as on a real line.
    if (online_)
        send(bytes, now);
}

// Both ends get the same connectAt_, but each goes online and says CONNECT in its own service().
void PtyModem::connectBoth(int64_t now) {
    call_ = Call::Connecting;
    connectAt_ = now + connectDelayMs;
    if (peer_) {
        peer_->call_ = Call::Connecting;
        peer_->connectAt_ = connectAt_;
    }
}

// Ends the call at both ends. A peer that only rings falls idle without a word; NO CARRIER goes to
// a peer that was connected or connecting. This end gets no result here, as the callers have their
// own.
void PtyModem::hangUp(int64_t now, bool tellPeer) {
    // Taken before call_ is cleared, since the peer is touched only if this end was in a call or
    // dialling.
    const bool wasUp = call_ == Call::Connected || call_ == Call::Connecting;
    if (peer_ && peer_->call_ != Call::Idle && (wasUp || call_ == Call::Dialling)) {
        PtyModem& p = *peer_;
        const bool peerUp = p.call_ == Call::Connected || p.call_ == Call::Connecting;
        p.call_ = Call::Idle;
        p.online_ = false;
        if (tellPeer && peerUp)
            p.result("NO CARRIER", 3, now);
    }
    call_ = Call::Idle;
    online_ = false;
    plus_ = 0;
}

void PtyModem::dropCarrier(int64_t now) {
    if (call_ != Call::Connected)
        return;
    hangUp(now, true);
    result("NO CARRIER", 3, now);
}

// Runs the commands from left to right after dropping spaces and raising the case. An error stops
// the line but undoes nothing: "ATE0H2" turns the echo off and then answers ERROR.
void PtyModem::runLine(const QByteArray& raw, int64_t now) {
    QByteArray cmd;
    for (char ch : raw)
        if (ch != ' ')
            cmd += char(toupper(uchar(ch)));
    // A modem waits for "AT" and passes over whatever came before it.
    const qsizetype start = cmd.indexOf("AT");
    if (start < 0)
        return;
    cmd.remove(0, start);
    if (answerError) {
        result("ERROR", 4, now);
        return;
    }
    QByteArray out;
    qsizetype at = 2;
    while (at < cmd.size()) {
        const char letter = cmd.at(at);
        // A and D take the rest of the line, so the number dialled is never looked at.
        if (letter == 'A' || letter == 'D') {
            ++at;
            if (letter == 'A') {
                if (call_ == Call::Ringing) {
                    connectBoth(now);
                } else if (call_ == Call::Idle) {
                    // Nobody rings yet: the modem waits, and a dial from the peer within
                    // waitCarrierMs connects at once without a RING.
                    call_ = Call::AnswerWait;
                    callSince_ = now;
                }
            } else if (call_ == Call::Idle) {
                if (!peer_) {
                    connectBoth(now);   // alone: the call is a loop back
                } else if (peer_->call_ == Call::AnswerWait) {
                    connectBoth(now);
                } else if (peer_->call_ != Call::Idle || peer_->offHook_) {
                    result("BUSY", 7, now);
                    return;
                } else {
                    call_ = Call::Dialling;
                    callSince_ = now;
                    peer_->call_ = Call::Ringing;
                    peer_->rings_ = 0;
                    // The first RING is due at the peer's next step, not one interval later.
                    peer_->nextRing_ = now;
                }
            }
            offHook_ = false;
            return;   // the result comes with the call
        }
        const Outcome done = runCommand(cmd, at, now, out);
        if (done == Outcome::Unknown) {
            result("ERROR", 4, now);
            return;
        }
        if (done == Outcome::Answered)
            return;   // ATO: CONNECT or NO CARRIER
    }
    // Text from ATI is held back until the whole line has succeeded; a later unknown command
    // discards it.
    send(out, now);
    result("OK", 0, now);
}

// One command of a line other than A and D.
PtyModem::Outcome PtyModem::runCommand(const QByteArray& cmd, qsizetype& at, int64_t now, QByteArray& out) {
    // Moving past the letter first guarantees that the loop in runLine() advances.
    const char letter = cmd.at(at++);
    bool given = false;
    switch (letter) {
    case 'E': echo_ = number(cmd, at) != 0; return Outcome::Done;
    case 'V': verbose_ = number(cmd, at) != 0; return Outcome::Done;
    case 'Q': {
        const int n = number(cmd, at);
        if (n > 1)
            return Outcome::Unknown;
        // Takes effect before the result, so ATQ1 gets no OK of its own while ATQ0 does.
        quiet_ = n == 1;
        return Outcome::Done;
    }
    case 'X': return number(cmd, at) <= 4 ? Outcome::Done : Outcome::Unknown;
    case 'L':
    case 'M': return number(cmd, at) <= 3 ? Outcome::Done : Outcome::Unknown;
    case 'H': {
        const int n = number(cmd, at);
        if (n > 1)
            return Outcome::Unknown;
        if (n == 0)
            hangUp(now, true);
        // H1 does not end a call; it makes an idle modem answer BUSY to the peer's dial.
        offHook_ = n == 1;
        return Outcome::Done;
    }
    case 'O':
        number(cmd, at);
        if (call_ != Call::Connected) {
            result("NO CARRIER", 3, now);
            return Outcome::Answered;
        }
        online_ = true;
        // A new escape needs a full guard time after the return to data mode.
        lastData_ = now;
        plus_ = 0;
        result("CONNECT 19200", 1, now);
        return Outcome::Answered;
    case 'Z':
        number(cmd, at);
        hangUp(now, true);
        // Z resets only echo, result form and quiet; values set through S registers stay.
        echo_ = verbose_ = true;
        quiet_ = false;
        return Outcome::Done;
    case 'I':
        number(cmd, at);
        out += "\r\nTovexE test modem\r\n";
        return Outcome::Done;
    case '&':
        if (at >= cmd.size() || cmd.at(at) < 'A' || cmd.at(at) > 'Z')
            return Outcome::Unknown;
        ++at;
        number(cmd, at);
        return Outcome::Done;
    // "S12=50" sets guardMs to 1000, as the register counts in 20 ms, and "S12?" then answers
    // "050". Other registers can be set without effect and read as 000.
    case 'S': {
        const int reg = number(cmd, at, &given);
        if (!given || at >= cmd.size())
            return Outcome::Unknown;
        if (cmd.at(at) == '?') {
            ++at;
            int value = 0;
            switch (reg) {
            case 0: value = autoAnswerRings; break;
            case 2: value = '+'; break;
            case 3: value = kCr; break;
            case 7: value = waitCarrierMs / 1000; break;
            case 12: value = guardMs / 20; break;
            default: break;
            }
            char text[8];
            std::snprintf(text, sizeof text, "%03d", value);
            out += QByteArray("\r\n") + text + "\r\n";
            return Outcome::Done;
        }
        if (cmd.at(at) != '=')
            return Outcome::Unknown;
        ++at;
        const int value = number(cmd, at);
        if (reg == 0)
            autoAnswerRings = value;
        else if (reg == 7)
            waitCarrierMs = value * 1000;
        else if (reg == 12)
            guardMs = value * 20;
        return Outcome::Done;
    }
    default: return Outcome::Unknown;
    }
}

QByteArray PtyModem::received() const {
    QByteArray all;
    for (const Entry& e : entries_)
        if (e.fromDte)
            all += e.bytes;
    return all;
}

// Finds the first read that holds the needle whole; one split over two reads is not found. The
// offset is written only on a hit.
qsizetype PtyModem::entryIndex(const QByteArray& needle, qsizetype* offset) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].fromDte)
            continue;
        const qsizetype at = entries_[i].bytes.indexOf(needle);
        if (at >= 0) {
            *offset = at;
            return qsizetype(i);
        }
    }
    return -1;
}

int64_t PtyModem::arrivedAt(const QByteArray& needle) const {
    qsizetype offset = 0;
    const qsizetype i = entryIndex(needle, &offset);
    return i < 0 ? -1 : entries_[size_t(i)].ms;
}

// Only bytes from the computer break the quiet, not the modem's own output. With "data" read at
// 100 and "+++" at 1300 the answer is 1200; "data+++" in one read gives 0.
int64_t PtyModem::quietBefore(const QByteArray& needle) const {
    qsizetype offset = 0;
    const qsizetype i = entryIndex(needle, &offset);
    if (i < 0)
        return -1;
    if (offset > 0)
        return 0;
    for (qsizetype j = i - 1; j >= 0; --j)
        if (entries_[size_t(j)].fromDte)
            return entries_[size_t(i)].ms - entries_[size_t(j)].ms;
    // Nothing came earlier, so the quiet counts from the clock's zero.
    return entries_[size_t(i)].ms;
}

int64_t PtyModem::quietAfter(const QByteArray& needle) const {
    qsizetype offset = 0;
    const qsizetype i = entryIndex(needle, &offset);
    if (i < 0)
        return -1;
    if (offset + needle.size() < entries_[size_t(i)].bytes.size())
        return 0;
    for (size_t j = size_t(i) + 1; j < entries_.size(); ++j)
        if (entries_[j].fromDte)
            return entries_[j].ms - entries_[size_t(i)].ms;
    // The largest value, so a test for at least the guard time passes.
    return INT64_MAX;   // nothing came after it
}

QString PtyModem::transcript() const {
    QString text;
    for (const Entry& e : entries_)
        text += QStringLiteral("[%1 ms] %2 ").arg(e.ms, 6).arg(e.fromDte ? u'>' : u'<') +
                QString::fromLatin1(printable(e.bytes)) + u'\n';
    return text;
}

ModemLine::ModemLine(bool joined) {
    clock_.start();
    if (joined) {
        a.peer_ = &b;
        b.peer_ = &a;
    }
}

// The thread uses both modems and the mutex, so it must have ended before these members are
// destroyed.
ModemLine::~ModemLine() { stop(); }

void ModemLine::start() {
    if (running_.exchange(true))
        return;
    thread_ = std::thread([this] {
        while (running_) {
            {
                // One lock covers both modems, so a holder of the mutex never sees a call changed
                // at one end only. Bytes that a passes to b go out in the same step.
                std::lock_guard<std::mutex> hold(mutex_);
                const int64_t now = nowMs();
                a.service(now);
                b.service(now);
            }
            // Sleeps outside the lock, so that other threads can get at the modems between steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

// Must not be called with mutex_ held: the join would wait for a thread that waits for the mutex.
// A second call returns at once.
void ModemLine::stop() {
    if (!running_.exchange(false))
        return;
    if (thread_.joinable())
        thread_.join();
}
