// The send's state machine. A step writes at most one piece, and only when the line's queue
// (ours and the device's) has room for it within the output buffer size; what wakes the
// next step is the line's written signal, or the tick when nothing will signal (the device
// draining its own queue, CTS low, the pause at the end).
#include "comm/send_machine.h"
#include "comm/comm_state.h"
#include "comm/serial_frame.h"
#include "comm/serial_receive.h"
#include "comm/transfer_codec.h"
#include "comm/transfer_files.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include <cmath>

namespace {
const QString kProc = QStringLiteral("CmmcSndSt");
// The longest a step waits for the line without looking at Esc, DSR and the port again.
constexpr int kTickMs = 10;

void abandon(CommState& c) {
    if (c.line && c.line->isOpen()) {
        c.line->clearOutput();
        // A modem in command mode would take the message for a command.
        if (!c.commandMode()) {
            c.line->write(abandonMessage());
            c.line->flush(1000);
        }
    }
}

QString summary(const Outgoing& out) {
    if (out.binary())
        return QString::number(out.sourceBytes) + QStringLiteral("[B],  ") + QString::number(out.length) +
               QStringLiteral("[B]");
    return out.kind == u"TF" ? QString::number(out.length) + QStringLiteral("[B]")
                             : QString::number(out.length) + QStringLiteral("[Chrctr]");
}
}  // namespace

bool Outgoing::binary() const { return isBinaryKind(kind); }

SendMachine::SendMachine(Workbench& wb, Outgoing out)
    : wb_(wb), c_(commState(wb)), out_(std::move(out)), encoder_(wb.settings.cur.CmCod.toUtf8().constData()) {
    if (wb_.svc.timers) {
        tick_ = wb_.svc.timers->create();
        tick_->setCallback([this] {
            // A dialog of the step (an error report) may start the next send, which drops this one.
            const std::shared_ptr<SendMachine> keep = shared_from_this();
            tick_->stop();
            step();
        });
    }
}

SendMachine::~SendMachine() {
    if (phase_ != Phase::Ended && c_.line)
        c_.line->setWrittenHandler({});
}

bool SendMachine::start() {
    FMain& f = wb_.f;
    CommState& c = c_;
    SerialLine& line = *c.line;
    f.Lbl[3].setText(QStringLiteral("Send Stop  -->  EscKey"));
    f.Lbl[4].setText(out_.shown + QStringLiteral(" のData Send"));
    line.setDtr(true);
    if (wb_.settings.cur.CmMdL != 1 && !line.dsr()) {
        stopped(QStringLiteral("Object   None Receive    Send Stop"), true);
        return false;
    }
    line.setRts(true);
    c.TCmc_SndPgSt = wb_.clockMs();
    if (out_.kind == u"TM")
        line.write(typedHeader(out_.kind, out_.length));
    if (out_.kind == u"TF") {
        line.write(typedHeader(out_.kind, out_.length));
        tail_ = QByteArray("Z|*|") + fileInformation(sentFileName(wb_, out_.fileName), out_.length) + QByteArray(1, kEof);
        f.Lbl[3].setText(QString::number(out_.length) + QStringLiteral(" [B]  TF"));
    } else if (out_.binary()) {
        // The transfer text file holds header and trailer already.
        tail_ = QByteArray(1, kEof);
        f.Lbl[3].setText(QString::number(out_.sourceBytes) + QStringLiteral(" [B],  ") + QString::number(out_.length) +
                         QStringLiteral(" [B]  ") + out_.kind);
    } else if (out_.kind == u"MdmSndC") {
        f.Lbl[3].setText(QString::number(out_.length) + QStringLiteral(" [Chrctr]  ") + out_.kind);
    } else {
        const QString end = c.CmcSndTxDtEnd;
        if (end == u"T" || end == u"TE")
            tail_ += encoder_.encode(wb_.settings.cur.CmTxE);
        if (end == u"E" || end == u"TE")
            tail_ += QByteArray(1, kEof);
        f.Lbl[3].setText(QString::number(out_.length) + QStringLiteral(" [Chrctr]  ") + out_.kind);
    }
    // Pieces: characters for text kinds (encoded piece by piece), bytes for a file.
    step_ = out_.fromFile() ? std::max(1, std::min(c.CmcOtBffrSz, c.CmcSndChrNmb)) : std::max(1, c.CmcSndChrNmb);
    total_ = out_.fromFile() ? out_.length : out_.text.size();
    line.setWrittenHandler([this](qint64) {
        if (phase_ == Phase::Pieces || phase_ == Phase::Draining)
            due(0);
    });
    return true;
}

void SendMachine::runByEvents() {
    // Without timers nothing would wake a step that waits for room.
    if (!tick_) {
        runToEnd();
        return;
    }
    byEvents_ = true;
    wb_.yield();
    step();
}

void SendMachine::runToEnd() {
    byEvents_ = false;
    while (phase_ != Phase::Ended) {
        wb_.yield();
        step();
        if (phase_ != Phase::Ended)
            idle();
    }
}

void SendMachine::step() {
    if (phase_ == Phase::Ended || inStep_)
        return;
    inStep_ = true;
    try {
        switch (phase_) {
        case Phase::Pieces: stepPieces(); break;
        case Phase::Draining: stepDraining(); break;
        case Phase::Settling: stepSettling(); break;
        case Phase::Ended: break;
        }
    } catch (...) {
        wb_.m.CmcStt = 9;
        end();
        reportCurrentException(wb_, kProc);
    }
    inStep_ = false;
}

// The next piece with its size in characters or bytes; false when the file gave less than
// it should (it shrank while it was sent).
bool SendMachine::preparePiece() {
    if (!piece_.isEmpty() || pieceLast_)
        return true;
    qint64 n = std::min(step_, total_ - at_);
    if (out_.fromFile()) {
        piece_ = out_.file->read(n);
        if (piece_.size() != n)
            return false;
    } else {
        // Never inside a surrogate pair.
        if (n > 0 && at_ + n < total_ && QChar::isHighSurrogate(out_.text.at(at_ + n - 1).unicode()))
            n += 1;
        piece_ = encoder_.encode(QStringView(out_.text).mid(at_, n));
    }
    pieceUnits_ = n;
    pieceLast_ = at_ + n >= total_;
    if (pieceLast_)
        piece_ += tail_;
    return true;
}

void SendMachine::stepPieces() {
    CommState& c = c_;
    SerialLine* line = c.line.get();
    if (!line || !line->isOpen() || wb_.f.CmcON != 112) {
        end();
        return;
    }
    const bool ignoreLines = wb_.settings.cur.CmMdL == 1;
    if (!ignoreLines && !line->dsr()) {
        stopped(QStringLiteral("Object   None Receive    Send Stop"), true);
        return;
    }
    const bool cts = ignoreLines || line->cts();
    if (cts)
        ctsWaits_ = 0;
    if (wb_.m.EscSw == 1) {
        stopped(QStringLiteral("Send Stop"), true);
        return;
    }
    if (!cts) {
        // CTS low: looked at again after 50 ms, then 100 ms.
        due(ctsWaits_++ % 2 == 0 ? 50 : 100);
        return;
    }
    if (!preparePiece()) {
        wb_.f.Lbl[2].setText(QStringLiteral("None File"));
        end();
        return;
    }
    const qint64 queued = line->bytesToWrite();
    const qint64 room = std::max<qint64>(c.CmcOtBffrSz, piece_.size());
    if (queued + piece_.size() > room) {
        due(int(drainMs(queued + piece_.size() - room)));
        return;
    }
    if (line->write(piece_) != piece_.size()) {
        end();
        return;
    }
    at_ += pieceUnits_;
    piece_.clear();
    if (pieceLast_) {
        phase_ = Phase::Draining;
        due(0);
        return;
    }
    wb_.f.Lbl[2].setText(QStringLiteral("Send [%1] ").arg(c.CmcEvnt0) + QString::number(total_ - at_) +
                         (out_.fromFile() ? QStringLiteral("[B]") : QStringLiteral("[Chrctr]")));
    due(0);
}

// The send ends when the last byte has left (a CTS of the program waits for it).
void SendMachine::stepDraining() {
    CommState& c = c_;
    SerialLine* line = c.line.get();
    if (!line || !line->isOpen()) {
        end();
        return;
    }
    const qint64 queued = line->bytesToWrite();
    if (queued > 0 && wb_.m.EscSw != 1 && wb_.f.CmcON == 112) {
        due(int(drainMs(queued)));
        return;
    }
    sent();
}

void SendMachine::sent() {
    CommState& c = c_;
    FMain& f = wb_.f;
    c.CmcMssg = QStringLiteral("Send End(Program) [");
    f.Lbl[2].setText(c.CmcMssg + QString::number(c.CmcEvnt0) + QStringLiteral("](3=CTS,4=DSR,5=CD)"));
    const double s = std::round((wb_.clockMs() - c.TCmc_SndPgSt) / 10.0) / 100.0;
    f.Lbl[3].setText(QString::number(s, 'g', 10) + QStringLiteral("[Sec] (Send)  ") + summary(out_) +
                     QStringLiteral(" ") + out_.kind);
    if (c.line)
        c.line->setWrittenHandler({});
    out_.file.reset();
    phase_ = Phase::Settling;
    settleUntil_ = wb_.clockMs() + 100;
    due(100);
}

void SendMachine::stepSettling() {
    if (wb_.clockMs() < settleUntil_) {
        due(int(std::ceil(settleUntil_ - wb_.clockMs())));
        return;
    }
    c_.CmcOtBfrCntSw = 1;
    end();
}

// The time the line takes for `bytes` at its speed, as a tick between 1 and 10 ms.
qint64 SendMachine::drainMs(qint64 bytes) const {
    const LineSettings& s = c_.line_;
    const double ms = s.baud > 0 ? double(bytes) * SerialLine::bitsPerByte(s) * 1000.0 / s.baud : kTickMs;
    return std::clamp<qint64>(qint64(std::ceil(ms)), 1, kTickMs);
}

void SendMachine::due(int ms) {
    dueAt_ = wb_.clockMs() + ms;
    if (byEvents_ && tick_)
        tick_->start(ms);
}

// Between steps of runToEnd: the line's written signal or the time of the next step.
void SendMachine::idle() {
    const double wait = dueAt_ - wb_.clockMs();
    if (wait <= 0)
        return;
    CommState& c = c_;
    if (c.line && c.line->isOpen() && phase_ != Phase::Settling)
        c.line->waitForWritten(int(std::ceil(wait)));
    const double left = dueAt_ - wb_.clockMs();
    if (left > 0)
        waitMs(wb_, int(std::ceil(left)));
}

void SendMachine::stopped(const QString& why, bool sendAbandon) {
    wb_.m.EscSw = 0;
    wb_.f.Lbl[3].setText(why);
    if (sendAbandon)
        abandon(c_);
    end();
}

void SendMachine::end() {
    CommState& c = c_;
    if (c.line)
        c.line->setWrittenHandler({});
    if (tick_)
        tick_->stop();
    out_.file.reset();
    piece_.clear();
    phase_ = Phase::Ended;
    c.CmcSndSw = 0;
}
