// The receive machine. Bytes are read whole from the line at every tick of Timer1; the first
// ones decide the kind of the transfer (a typed header, else plain text). Text kinds are
// decoded with one stateful decoder per transfer; headed kinds (files and binary data) go as
// bytes to a private work file, holding back their tail so that a trailer split over two
// polls is still found. Bytes after the end of one transfer begin the next.
#include "comm/serial_receive.h"
#include "comm/comm_state.h"
#include "comm/modem.h"
#include "comm/received_names.h"
#include "comm/serial_frame.h"
#include "comm/serial_record.h"
#include "comm/serial_settings.h"
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/hlt.h"
#include <QDir>
#include <QTemporaryDir>
#include <QStorageInfo>
#include <cmath>

namespace {
// Drives one receive cycle after another from Timer1: CmmcStrt opens the line, CmmcRcvSt arms
// polling, Timer1Tick has CmmcRcvInpt pass the bytes to handlePiece, and CmmcRcvOff records the
// result, settles the halt and arms the next transfer. CmcStt steers the tick: 4 polls, 5 forces a
// finish, 9 and 10 leave it idle. CmcRcvSw holds the phase: 0 ready, 3 handling a piece, 2 end
// found, 20 void, 11 or 12 finishing, 10 stopped. Bytes in rcvRest survive clearTransfer, because
// they open the next transfer.
constexpr qsizetype kHold = 1100;                 // tail kept back while a trailer may be split
constexpr qsizetype kTextCap = 16 * 1024 * 1024;  // characters of a text transfer
// The qint64 factor comes first so that the product, 4294967296, is computed in 64 bits; it would
// overflow an int.
constexpr qint64 kFileCap = qint64(4) * 1024 * 1024 * 1024;
// Free space that must remain on the work file's disk; writeBody checks it after each write.
constexpr qint64 kMinFree = qint64(256) * 1024 * 1024;

bool isCodeHalt(const QString& h) { return h == u"DllCode" || h == u"VBCode"; }
// Seconds rounded to hundredths: 1234 ms gives 123.4, rounded to 123, and so 1.23.
double seconds(Workbench& wb, double since) { return std::round((wb.clockMs() - since) / 10.0) / 100.0; }
QString secondsText(double s) { return QString::number(s, 'g', 10); }

// Decodes one piece on its own with a throwaway decoder, so showing it cannot disturb the state of
// the transfer's decoder. An unknown codec name falls back to UTF-8.
QString decodeAll(const QString& codec, const QByteArray& b) {
    QStringDecoder d(codec.toUtf8().constData());
    if (!d.isValid())
        d = QStringDecoder(QStringDecoder::Utf8);
    return d.decode(b);
}

// The decoder is created once and kept until clearTransfer, because it remembers an incomplete
// character between pieces: a three-byte UTF-8 character split two and one over two polls still
// decodes as one. A change of CmCod therefore takes effect with the next transfer.
void ensureDecoder(Workbench& wb, CommState& c) {
    if (c.decoder)
        return;
    c.decoder.emplace(wb.settings.cur.CmCod.toUtf8().constData());
    if (!c.decoder->isValid())
        c.decoder.emplace(QStringDecoder::Utf8);
}

void stopTimer1(Workbench& wb) {
    if (wb.timers[1])
        wb.timers[1]->stop();
}

// An interval of 0 or less becomes 1 ms. Timer1Tick applies the same minimum when it compares
// intervals.
void startTimer1(Workbench& wb, int interval) {
    if (!wb.timers[1])
        return;
    wb.timers[1]->setCallback([&wb] { Timer1Tick(wb); });
    wb.timers[1]->start(std::max(1, interval));
}

// Drops everything that belongs to one transfer, deleting the work file as well, so the data must
// be recorded before this runs. rcvRest is left alone because it belongs to the next transfer;
// CmmRcvStp and CmmcOff, which end receiving, clear it themselves.
void clearTransfer(CommState& c) {
    c.CmcRcvDtSrt.clear();
    c.CmcRcvTxt.clear();
    c.rcvHead.clear();
    c.rcvHold.clear();
    c.CmcDtRcvStChr.clear();
    c.CmcDtInfrRcv.clear();
    c.CmcRcvBLn = 0;
    c.decoder.reset();
    if (c.rcvFile) {
        c.rcvFile->close();
        c.rcvFile->remove();
        c.rcvFile.reset();
    }
    c.capped = false;
    c.capNote.clear();
    c.convertStopped = false;
}

// The work file of a headed transfer, RcvTmp.TXT in the run's private scratch folder,
// emptied for every transfer.
QFile* workFile(Workbench& wb, CommState& c) {
    if (c.rcvFile)
        return c.rcvFile.get();
    const QString path = scratchFile(wb, QStringLiteral("RcvTmp.TXT"));
    if (path.isEmpty())
        return nullptr;
    c.rcvFile = std::make_unique<QFile>(path);
    if (!c.rcvFile->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        c.rcvFile.reset();
        return nullptr;
    }
    return c.rcvFile.get();
}

// Appends to the work file and counts only bytes written in full. The limits are checked after the
// write, so the file can pass 4 GiB by part of a piece. Reaching a limit only sets capped:
// CmmcRcvInpt turns that into an end, and CmmcRcvOff then stops receiving.
void writeBody(Workbench& wb, CommState& c, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    QFile* f = workFile(wb, c);
    if (!f || f->write(bytes) != bytes.size()) {
        wb.f.Lbl[2].setText(QStringLiteral("None File"));
        return;
    }
    c.CmcRcvBLn += bytes.size();
    const QStorageInfo where(f->fileName());
    if (c.CmcRcvBLn >= kFileCap || (where.isValid() && where.bytesAvailable() < kMinFree)) {
        c.capped = true;
        c.capNote = c.CmcRcvBLn >= kFileCap ? QStringLiteral("Receive Stop  (4 GiB  File Limit)")
                                            : QStringLiteral("Receive Stop  (Disk Free < 256 MiB)");
    }
}

void sizeDisplay(Workbench& wb, CommState& c, const QString& header) {
    // The size is read from header positions 5 and 6, so a header shorter than seven characters is
    // shown as Unidentified.
    const QString size = header.size() >= 7 ? headerSizeText(header.at(5), header.at(6)) : QStringLiteral("Unidentified");
    wb.f.Lbl[2].setText(c.CmcRcvDtSrt + QStringLiteral("  ") + size +
                        (c.CmcRcvDtSrt == u"TM" ? QStringLiteral("[Chrctr]") : QStringLiteral("[B]")) +
                        QStringLiteral("(K=1000, M=1000K)"));
}

// The text end check of the text kinds, from the first new character `from`; `ended`: the
// piece held the EOF (found in the bytes: a decoder may turn code 26 into another character).
void textEndCheck(Workbench& wb, CommState& c, qsizetype from, bool finishing, bool ended) {
    QString& t = c.CmcRcvTxt;
    if (ended) {
        if (t.isEmpty()) {
            c.CmcRcvSw = 20;
            wb.f.Lbl[2].setText(QStringLiteral("None ReceiveData"));
            return;
        }
        c.CmcRcvSw = 2;
    }
    const QString& mark = wb.settings.cur.CmTxE;
    if (c.CmcRcvTxEDtct == 1 && !mark.isEmpty() && t.size() >= mark.size()) {
        // The search steps back far enough to catch a mark split over two pieces. With a mark of 3
        // characters and new text from 10, it starts at 8, the earliest place where a mark can
        // include character 10. A finish searches the whole text.
        const qsizetype start = finishing ? 0 : std::max<qsizetype>(0, from - (mark.size() - 1));
        const qsizetype at = t.indexOf(mark, start, Qt::CaseInsensitive);
        // During polling a mark at position 0 does not end the transfer, as nothing would come
        // before it. In a finish it does, and leaves an empty text.
        if (at > 0 || (finishing && at == 0)) {
            t.truncate(at);
            c.CmcRcvSw = 2;
        }
    }
    // CmcRTxtLm of 0 or less means no limit of this kind. The text is cut to exactly the limit,
    // and the transfer ends there even without an EOF.
    if (c.CmcRTxtLm > 0 && t.size() >= c.CmcRTxtLm) {
        t.truncate(c.CmcRTxtLm);
        c.CmcRcvSw = 2;
    }
    if (t.size() > kTextCap) {
        t.truncate(kTextCap);
        c.CmcRcvSw = 2;
        c.capped = true;
        c.capNote = QStringLiteral("Receive Stop  (16 Mi Chrctr  Text Limit)");
    }
}

// Text kinds: decodes the bytes up to the first EOF; returns the bytes after it.
QByteArray appendText(Workbench& wb, CommState& c, const QByteArray& bytes, bool finishing) {
    ensureDecoder(wb, c);
    const qsizetype eof = bytes.indexOf(kEof);
    const qsizetype from = c.CmcRcvTxt.size();
    // Only the bytes before the EOF reach the decoder; those after it are returned undecoded,
    // since the next transfer may be of another kind.
    c.CmcRcvTxt += c.decoder->decode(eof < 0 ? bytes : bytes.left(eof));
    textEndCheck(wb, c, from, finishing, eof >= 0);
    return eof < 0 ? QByteArray() : bytes.mid(eof + 1);
}

// Headed kinds: the body bytes of one piece. Returns the bytes after the end (the next transfer).
QByteArray headedBytes(Workbench& wb, CommState& c, const QByteArray& bytes, bool finishing) {
    const bool nothingYet = c.CmcRcvBLn == 0 && c.rcvHold.isEmpty();
    QByteArray all = c.rcvHold + bytes;
    c.rcvHold.clear();
    const qsizetype eof = all.indexOf(kEof);
    if (eof < 0) {
        if (finishing) {
            wb.f.BxPctrF.print(QStringLiteral("None EOF"));
            writeBody(wb, c, all);
        } else {
            // Up to kHold bytes stay in memory until more arrive or the transfer finishes. From
            // 3000 bytes without an EOF, 1900 are written and 1100 held; the next piece is
            // appended to those 1100 before the search, so a "Z|*|" cut in two is whole again.
            const qsizetype keep = std::min(kHold, all.size());
            writeBody(wb, c, all.left(all.size() - keep));
            c.rcvHold = all.right(keep);
        }
        return {};
    }
    const QByteArray rest = all.mid(eof + 1);
    QByteArray part = all.left(eof);
    // An EOF with no body before it counts as an empty transfer only if nothing was written or
    // held earlier; otherwise it is the normal end of a body already stored.
    if (eof == 0 && nothingYet) {
        c.CmcDtInfrRcv.clear();
        c.CmcRcvSw = 20;
        wb.f.Lbl[2].setText(QStringLiteral("None ReceiveData"));
        return rest;
    }
    // Phase 11 means a forced finish is running in CmmcRcvOff, which must keep its phase.
    if (c.CmcRcvSw != 11)
        c.CmcRcvSw = 2;
    // The last "Z|*|" is taken, since the body itself may contain the same four bytes. Without
    // one, a TF file is still kept with a note that it is incomplete, while the other headed kinds
    // become void. The bytes are written below in both cases, so a void transfer has its data on
    // file for keepVoidTransfer.
    const qsizetype z = part.lastIndexOf("Z|*|");
    if (z < 0) {
        wb.f.Lbl[2].setText(QStringLiteral("Z|*|  None 検出"));
        if (c.CmcRcvDtSrt != u"TF") {
            c.CmcDtInfrRcv.clear();
            c.CmcRcvSw = 20;
            wb.f.Lbl[2].setText(QStringLiteral("None Z|*| "));
        } else {
            c.capNote = QStringLiteral(" (incomplete: None Z|*|)");
        }
    } else {
        const QByteArray info = part.mid(z + 4);
        const qsizetype bar = info.indexOf('|');
        // The information starts at the first bar after the mark and includes it: "Z|*|12|abc"
        // yields "|abc". TF then loses the trailer from its body; the other kinds keep it.
        c.CmcDtInfrRcv = bar < 0 ? QString() : QString::fromUtf8(info.mid(bar));
        if (c.CmcRcvDtSrt == u"TF")
            part.truncate(z);
    }
    writeBody(wb, c, part);
    return rest;
}

// Prints the piece and refreshes the counters. Text kinds show characters decoded so far, headed
// kinds show bytes written, so held bytes are not yet in the count.
void display(Workbench& wb, CommState& c, const QByteArray& piece) {
    FMain& f = wb.f;
    f.BxPctrF.print(shownPiece(decodeAll(wb.settings.cur.CmCod, piece)));
    const bool text = c.CmcRcvDtSrt == u"N" || c.CmcRcvDtSrt == u"T" || c.CmcRcvDtSrt == u"TM" || c.CmcRcvDtSrt == u"MdmJ";
    f.Lbl[1].setText(text ? QString::number(c.CmcRcvTxt.size()) + QStringLiteral("[Chrctr]  ") + c.CmcDtRcvStChr
                          : QString::number(c.CmcRcvBLn) + QStringLiteral("[B](2X)  ") + c.CmcDtRcvStChr);
    f.Lbl[3].setText(secondsText(seconds(wb, c.TCmc_RcvPgSt)) + QStringLiteral("[Sec] ") + c.CmcRcvDtSrt);
    // Kept for the clicks on Lbl1 and Lbl2, which show other things in between.
    f.L1Cptn = f.Lbl[1].text();
    f.L2Cptn = f.Lbl[2].text();
}

// Header analysis on the bytes gathered so far; returns the bytes after the end.
QByteArray analyse(Workbench& wb, CommState& c, bool finishing) {
    const HeaderFound h = findHeader(c.rcvHead);
    const QByteArray gathered = c.rcvHead;
    c.rcvHead.clear();
    // A header of a kind not handled here makes the whole transfer plain text, with the header
    // bytes left in it.
    if (!h.typed || !(h.kind == u"TM" || isHeadedKind(h.kind))) {
        c.CmcRcvDtSrt = QStringLiteral("T");
        c.CmcDtRcvStChr = QStringLiteral("T");
        return appendText(wb, c, gathered, finishing);
    }
    c.CmcRcvDtSrt = h.kind;
    c.CmcDtRcvStChr = h.header;
    sizeDisplay(wb, c, h.header);
    if (h.kind == u"TM")
        return appendText(wb, c, gathered.mid(h.start + 8), finishing);
    // Files lose their header; binary transfer text keeps it for its converter.
    const QByteArray body = h.kind == u"TF" ? gathered.mid(h.start + 8) : gathered.mid(h.start);
    return headedBytes(wb, c, body, finishing);
}

// One piece, in the poll or in the finish. Returns the bytes after the end of the transfer.
QByteArray handlePiece(Workbench& wb, CommState& c, const QByteArray& piece, bool finishing) {
    QByteArray rest;
    if (c.CmcMdmRcvJSw == 1 && (c.CmcRcvDtSrt.isEmpty() || c.CmcRcvDtSrt == u"MdmJ")) {
        // Modem text for J memory 2: plain text, whatever it looks like.
        if (c.CmcRcvDtSrt.isEmpty())
            c.TCmc_RcvPgSt = wb.clockMs();
        c.CmcRcvDtSrt = c.CmcDtRcvStChr = QStringLiteral("MdmJ");
        rest = appendText(wb, c, piece, finishing);
    } else if (c.CmcRcvDtSrt.isEmpty()) {
        c.TCmc_RcvPgSt = wb.clockMs();
        c.rcvHead = piece;
        // Nine bytes or fewer may be the beginning of a header, so they wait as kind N for one
        // more poll. That poll analyses them together with whatever has arrived, even if nothing
        // has. An EOF or a finish rules out waiting, and the analysis runs at once.
        if (piece.size() <= 9 && !finishing && !piece.contains(kEof)) {
            c.CmcRcvDtSrt = QStringLiteral("N");
            c.CmcDtRcvStChr = QStringLiteral("N");
        } else {
            rest = analyse(wb, c, finishing);
        }
    } else if (c.CmcRcvDtSrt == u"N") {
        c.rcvHead += piece;
        rest = analyse(wb, c, finishing);
    } else if (c.CmcRcvDtSrt == u"T" || c.CmcRcvDtSrt == u"TM" || c.CmcRcvDtSrt == u"MdmJ") {
        // Text kinds end at the first EOF; what follows it begins the next transfer.
        rest = appendText(wb, c, piece, finishing);
    } else {
        rest = headedBytes(wb, c, piece, finishing);
    }
    display(wb, c, piece);
    return rest;
}

void idlePoll(Workbench& wb, CommState& c) {
    FMain& f = wb.f;
    c.CmcRcvInptCnt1 += 1;
    // Status is refreshed about every three seconds whatever the interval: at 100 ms the 30th
    // empty poll gives 3000 and passes. The double keeps the product from overflowing an int.
    if (double(c.CmcRcvDtRcIntrvl) * c.CmcRcvInptCnt1 <= 2999)
        return;
    c.CmcRcvInptCnt1 = 0;
    CmmcEvntShw(wb);
    SerialLine& line = serialLine(wb);
    const bool ready = wb.settings.cur.CmMdL == 1 || line.dsr();
    const bool modem = c.CmcMdmMdSw == 1;
    if (modem) {
        f.Lbl[2].setText(c.CmcMssg);
    } else if (ready) {
        f.Lbl[2].setText(c.CmcMssg + QStringLiteral(" [Receive Prepare ON(Send)]"));
    } else {
        f.Lbl[2].setText(c.CmcMssg + QStringLiteral(" [Receive Prepare OFF(Send)]"));
        // Output still queued while the peer is not ready is discarded, but not during a send of
        // our own.
        if (c.CmcSndSw == 0 && line.bytesToWrite() > 0) {
            line.clearOutput();
            f.BxPctrF.print(QStringLiteral("Send Buffer Data Clear"));
        }
    }
    c.CmcRcvInptCnt2 += 1;
    // Every twentieth refresh also prints a line, so at three seconds each that is about once a
    // minute.
    if (c.CmcRcvInptCnt2 > 19) {
        c.CmcRcvInptCnt2 = 0;
        f.BxPctrF.print(modem ? QStringLiteral("None Receive")
                              : (ready ? QStringLiteral("[Receive Prepare ON (Send)]") : QStringLiteral("[Receive Prepare OFF(Send)]")) +
                                    QStringLiteral("None Receive"));
        CmmcEvntShw(wb);
        f.Lbl[2].setText(c.CmcMssg);
    }
}

// Releases the HLT of a halted run at once, or says why it waits.
void releaseHalt(Workbench& wb) {
    CommState& c = commState(wb);
    FMain& f = wb.f;
    if (f.PgON != 0 && f.HLTON == u"0") {
        // The run has not reached its HLT yet: try again on the next turn.
        c.pendingRelease = 1;
        startTimer1(wb, 10);
        return;
    }
    // Must be cleared before receiving restarts, because Timer1Tick serves a pending release
    // before any polling.
    c.pendingRelease = 0;
    // Only a halt made by DllCode or VBCode is released from here. After any other the receiver
    // just listens for the next transfer.
    if (!isCodeHalt(f.HLTON)) {
        if (f.CmcON == 112)
            CmmcRcvSt(wb);
        return;
    }
    f.CmcHLTOff = 2;
    HltOfTr(wb);
}

// The HLT step of a finish. `quiet`: a control message, a void or an empty transfer, which
// never release a HLT (only CRT's deadline does).
void hltStep(Workbench& wb, CommState& c, bool quiet) {
    FMain& f = wb.f;
    const QString& mark = wb.settings.cur.CmHOf;
    const QChar d = c.CmcRcvRcMmry.isEmpty() ? QChar() : c.CmcRcvRcMmry.at(0);
    bool release = false;
    // The order of these cases matters. 10, set when the deadline has passed, releases even after
    // a quiet finish; 1, a wait still within its deadline, releases only for real data and
    // otherwise stays armed for the next transfer.
    if (f.CmcRcvHLTOffSw == 10) {
        release = true;
    } else if (quiet) {
        release = false;
    } else if (f.CmcRcvHLTOffSw == 1) {
        f.CmcRcvHLTOffSw = 11;
        release = true;
    } else {
        f.CmcRcvHLTOffSw = 0;
        const QString& t = c.CmcRcvTxt;
        // Without a deadline, a release needs received text and a CmHOf mark in the settings. If
        // the record target starts with D or J, the text must also contain that mark, in either
        // case. The transfer's text is read here, so finalReset must come after this step.
        const bool rearm = t.isEmpty() || mark.isEmpty() ||
                           ((d == u'D' || d == u'd' || d == u'J' || d == u'j') && !t.contains(mark, Qt::CaseInsensitive));
        release = !rearm;
    }
    // Without a run there is no HLT to release: the receiver listens on.
    if (release && f.PgON == 0)
        release = false;
    if (release) {
        // On the next turn of the event loop, when the finish has returned.
        c.pendingRelease = 1;
        startTimer1(wb, 1);
    } else if (f.CmcON == 112) {
        CmmcRcvSt(wb);
    }
}

void finalReset(CommState& c) {
    clearTransfer(c);
    c.CmcRcvSw = 0;
}
}  // namespace

QString secondsSince(Workbench& wb, double since) { return secondsText(seconds(wb, since)); }

QString shownPiece(const QString& text) {
    if (text.size() <= 200)
        return text;
    return text.left(200) + QStringLiteral(" ...(%1)").arg(text.size());
}

void waitMs(Workbench& wb, int ms) {
    if (wb.svc.clock)
        wb.svc.clock->sleep(ms);
}

// Returns true only if the line took all the bytes. The flush waits up to 1000 ms, and its outcome
// does not change the result.
bool sendRaw(Workbench& wb, const QByteArray& bytes) {
    CommState& c = commState(wb);
    if (!c.line || !c.line->isOpen())
        return false;
    if (c.line->write(bytes) != bytes.size())
        return false;
    c.line->flush(1000);
    return true;
}

// Opens the line if it is closed, announces the start according to the mode and begins polling.
// Mode 0 is a direct line, 1 and 2 a modem, and any other value reopens a stopped receiver. A
// failed open is reported and returns before CmcON is set, so the record and stop commands still
// see the line as off.
void CmmcStrt(Workbench& wb, int mode) {
    CommState& c = commState(wb);
    FMain& f = wb.f;
    try {
        SerialLine& line = serialLine(wb);
        if (!line.isOpen()) {
            f.Lbl[1].setText(QStringLiteral("RS-232C ON"));
            if (!CmmStINI1(wb, 0) || !CmmStINI2(wb))
                return;
            f.BxPctrF.cls();
            wb.yield();
            OpenFailure why = OpenFailure::None;
            QString reason;
            if (!line.open(c.device, c.line_, &why, &reason)) {
                const QString port = QStringLiteral("COM%1 (").arg(c.CmcPrt) + c.device + QStringLiteral(")  ");
                QString text;
                int number = rt::PathFileAccess;
                switch (why) {
                case OpenFailure::Missing: text = port + QStringLiteral("None Device"); number = rt::FileNotFound; break;
                case OpenFailure::Permission:
                    text = port + QStringLiteral("Permission Denied  (group dialout)");
                    break;
                case OpenFailure::Busy: text = port + QStringLiteral("Port In Use"); break;
                case OpenFailure::Settings: text = port + QStringLiteral("Settings Refused  (CmSet)"); break;
                default: text = port + reason; break;
                }
                f.Lbl[1].clear();
                wb.m.CmcStt = 9;
                reportFailure(wb, QStringLiteral("CmmcStrt"), number, text);
                return;
            }
        }
        c.CmcPrtOpn = 1;
        line.setDtr(true);
        if (mode == 0) {
            c.CmcMdmMdSw = c.CmcMdmCmndMdSw = c.CmcMdmRcvJSw = 0;
            f.Lbl[2].setText(QStringLiteral("Receive Start(RS-232C)"));
            f.Lbl[4].clear();
            c.CmcMssg = QStringLiteral("Receive Start");
            sendRaw(wb, receiveStartMessage());
        } else if (mode == 1 || mode == 2) {
            // A modem: nothing is sent, the modem would pass it to the line.
            modemStart(wb, mode);
        } else {
            if (c.CmcMdmMdSw == 1) {
                // A modem in command mode goes through CmmMdmDt first; the reopen message below is
                // sent after that.
                if (c.commandMode())
                    CmmMdmDt(wb);
                f.Lbl[2].setText(QStringLiteral("DataReceive ReOpen(Modem)"));
            } else {
                f.Lbl[2].setText(QStringLiteral("DataReceive ReOpen(RS-232C)"));
            }
            c.CmcMssg = QStringLiteral("DataReceive ReOpen");
            sendRaw(wb, reopenMessage());
        }
        wb.yield();
        waitMs(wb, 50);
        // 112 marks the receiver as on; the tick and the record, stop and reopen commands test for
        // it.
        f.CmcON = 112;
        CmmcRcvSt(wb);
        c.CmcSndSw = 0;
    } catch (...) {
        wb.m.CmcStt = 9;
        reportCurrentException(wb, QStringLiteral("CmmcStrt"));
    }
}

// Arms the receiver for a fresh transfer and restarts Timer1 with the current interval. It also
// drops a pending release and zeroes the idle counters, but keeps rcvRest, so leftover bytes are
// handled at the next poll.
void CmmcRcvSt(Workbench& wb) {
    CommState& c = commState(wb);
    clearTransfer(c);
    wb.m.EscSw = 0;
    c.CmcRcvInptCnt1 = c.CmcRcvInptCnt2 = 0;
    c.CmcEvnt0 = c.CmcEvnt1 = 0;
    c.pendingRelease = 0;
    wb.m.CmcStt = 0;
    c.CmcRcvSw = 0;
    if (c.line && c.line->isOpen()) {
        c.line->setDtr(true);
        c.line->setRts(true);
    }
    wb.m.CmcStt = 4;
    startTimer1(wb, c.CmcRcvDtRcIntrvl);
}

// Works in a fixed order: a pending halt release, then line events, then the poll or a forced
// finish. The release comes first and takes the whole tick, so no new bytes are read until the
// halted run has been dealt with.
void Timer1Tick(Workbench& wb) {
    CommState& c = commState(wb);
    FMain& f = wb.f;
    if (c.pendingRelease) {
        stopTimer1(wb);
        releaseHalt(wb);
        return;
    }
    if (c.line && c.line->isOpen()) {
        const int event = c.line->takeEvent();
        if (event == 5)
            modemCarrierChange(wb, c.line->cd());
        if (event != 0)
            CmmcEvnt(wb, event);
        // Handling an event may have closed the line: a lost device leads through CmmcEvnt to
        // CmmcOff. Without this second look the poll would go on with a receiver that is off.
        if (!c.line || !c.line->isOpen() || f.CmcON != 112)
            return;
    }
    if (wb.m.CmcStt == 4) {
        // Picks up an interval changed while receiving. The minimum of 1 matches startTimer1;
        // without it a setting of 0 would restart the timer at every tick.
        if (wb.timers[1] && wb.timers[1]->interval() != std::max(1, c.CmcRcvDtRcIntrvl))
            startTimer1(wb, c.CmcRcvDtRcIntrvl);
        CmmcRcvInpt(wb);
        if (c.CmcRcvSw == 2 || c.CmcRcvSw == 20) {
            CmmcRcvOff(wb);
            return;
        }
        if (!(f.CmcRcvHLTOffSw == 1 && wb.clockMs() >= c.CmcRcvHLTDl))
            return;
        // The deadline has passed, so control falls through to a forced finish, and 10 makes
        // hltStep release the halt even if nothing was received.
        f.CmcRcvHLTOffSw = 10;
    } else if (wb.m.CmcStt != 5) {
        return;
    }
    if (c.CmcRcvDtSrt.isEmpty())
        c.CmcRcvDtSrt = c.CmcMdmRcvJSw == 1 ? QStringLiteral("MdmJ") : QStringLiteral("N");
    // CmmcRcvOff starts a forced finish only from 0, so other phases are reset here, such as 10
    // left by a stop command before a record request.
    if (c.CmcRcvSw != 0 && c.CmcRcvSw != 2 && c.CmcRcvSw != 20)
        c.CmcRcvSw = 0;
    CmmcRcvOff(wb);
}

void CmmcRcvInpt(Workbench& wb) {
    CommState& c = commState(wb);
    if (c.CmcPrtOpn != 1 || c.CmcRcvSw != 0 || !c.line || c.modemWaiting)
        return;
    try {
        SerialLine& line = *c.line;
        if (c.CmcOtBfrCntSw == 1 && line.bytesToWrite() == 0 && c.CmcMdmRcvJSw != 1) {
            c.CmcOtBfrCntSw = 0;
            wb.f.BxPctrF.print(QStringLiteral("Buffer Data Send End"));
        }
        const QByteArray fresh = line.readAll();
        modemTextRead(wb, fresh);
        QByteArray piece = c.rcvRest + fresh;
        c.rcvRest.clear();
        // An empty poll is idle unless a short beginning is waiting as N; that one must go on to
        // handlePiece to be analysed.
        if (piece.isEmpty() && c.CmcRcvDtSrt != u"N") {
            idlePoll(wb, c);
            return;
        }
        // While the phase is 3, a nested call returns at the test above and CmmcEvnt ignores line
        // errors, so one piece is finished before another starts.
        c.CmcRcvSw = 3;
        const QByteArray rest = handlePiece(wb, c, piece, false);
        if (c.CmcRcvSw == 2 || c.CmcRcvSw == 20)
            c.rcvRest = rest;
        // A limit ends the transfer like an EOF would, but a void one stays void.
        if (c.capped && c.CmcRcvSw != 20)
            c.CmcRcvSw = 2;
        if (c.CmcRcvSw != 2 && c.CmcRcvSw != 20)
            c.CmcRcvSw = 0;
    } catch (...) {
        c.CmcRcvSw = 0;
        wb.m.CmcStt = 9;
        reportCurrentException(wb, QStringLiteral("CmmcRcvInpt"));
    }
}

// Finishes a transfer in one of three ways. From 2 the data is complete and is recorded; from 0
// the finish is forced, so the remaining bytes are read and handled first; from 20 the transfer is
// void and its bytes are only kept aside. Each normal way out runs hltStep before finalReset,
// because the halt decision needs the text and the reset deletes it.
void CmmcRcvOff(Workbench& wb) {
    CommState& c = commState(wb);
    FMain& f = wb.f;
    wb.m.EscSw = 0;
    bool control = false;
    try {
        if (c.CmcRcvSw == 0 || c.CmcRcvSw == 2) {
            wb.m.CmcStt = 10;
            stopTimer1(wb);
            if (c.CmcPrtOpn != 1) {
                finalReset(c);
                return;
            }
            waitMs(wb, 50);
            if (c.CmcRcvSw == 2) {
                c.CmcRcvSw = 12;
            } else {
                c.CmcRcvSw = 11;
                QByteArray piece = c.rcvRest;
                c.rcvRest.clear();
                if (c.line) {
                    const QByteArray fresh = c.line->readAll();
                    modemTextRead(wb, fresh);
                    piece += fresh;
                }
                // With finishing set, the held tail is written and a missing EOF is tolerated.
                // Bytes after an EOF go back to rcvRest for the next transfer.
                c.rcvRest = handlePiece(wb, c, piece, true);
                if (c.CmcRcvSw == 20)
                    c.CmcRcvSw = 11;
                const bool text = c.CmcRcvDtSrt == u"T" || c.CmcRcvDtSrt == u"TM" || c.CmcRcvDtSrt == u"N" ||
                                  c.CmcRcvDtSrt == u"MdmJ";
                // Nothing was received, so there is nothing to record. The quiet step releases a
                // halt only if its deadline has passed.
                if (text && c.CmcRcvTxt.isEmpty()) {
                    f.Lbl[4].setText(QStringLiteral("None Receive"));
                    c.CmcDtInfrRcv.clear();
                    hltStep(wb, c, true);
                    finalReset(c);
                    return;
                }
            }
        }
        if (c.CmcRcvSw == 20) {
            const QString kept = keepVoidTransfer(wb);
            if (!kept.isEmpty())
                f.Lbl[2].setText(QStringLiteral("None Z|*|  Data Kept  ") + kept);
            c.CmcRcvTxt.clear();
            c.CmcRcvSw = 11;
            hltStep(wb, c, true);
            finalReset(c);
            return;
        }
        if (c.CmcRcvDtSrt != u"MdmJ")
            f.Lbl[3].setText(secondsText(seconds(wb, c.TCmc_RcvPgSt)) + QStringLiteral("[Sec] (Receive)  ") + c.CmcDtInfrRcv);
        control = recordTransfer(wb);
        if (c.convertStopped) {
            // Esc during the conversion: receiving stops until ReOpen.
            wb.m.CmcStt = 10;
            c.CmcRcvSw = 10;
            stopTimer1(wb);
            f.BxPctrF.print(QStringLiteral("ReceiveProcess Stop (Receive ReOpen --> Alt+R, R)"));
            clearTransfer(c);
            return;
        }
        // Copied first because finalReset clears both. The limit is applied last because hltStep
        // may just have restarted polling, which the stop below has to undo.
        const bool capped = c.capped;
        const QString note = c.capNote;
        hltStep(wb, c, control);
        finalReset(c);
        if (capped) {
            // A cap stops receiving as the stop command does, without telling the peer.
            wb.m.CmcStt = 10;
            c.CmcRcvSw = 10;
            stopTimer1(wb);
            f.Lbl[2].setText(note);
        }
    } catch (...) {
        finalReset(c);
        reportCurrentException(wb, QStringLiteral("CmmcRcvOff"));
    }
}

// Only requests the finish: state 5 makes the next tick run it. It is refused while a finish is
// already under way or a send is active.
void CmmcRcvRc(Workbench& wb) {
    CommState& c = commState(wb);
    if (wb.f.CmcON != 112) {
        wb.f.Lbl[2].setText(QStringLiteral("RS-232C   Non ON"));
        return;
    }
    if (c.CmcRcvSw == 11 || c.CmcRcvSw == 12) {
        wb.f.BxPctrF.print(QStringLiteral("Error  ReceiveProcess"));
        return;
    }
    if (c.CmcSndSw == 1) {
        wb.f.BxPctrF.print(QStringLiteral("Error  Send Process"));
        return;
    }
    wb.m.CmcStt = 5;
    startTimer1(wb, c.CmcRcvDtRcIntrvl);
}

void CmmcRcvHLTOff(Workbench& wb) {
    CommState& c = commState(wb);
    if (wb.f.CmcON != 112) {
        wb.f.Lbl[2].setText(QStringLiteral("RS-232C   Non ON"));
        return;
    }
    // The wait is given in seconds in TmpD[0], and its sign is ignored: -2.5 sets the deadline
    // 2500 ms ahead. NaN counts as 0, so the next tick that finds no end forces the finish.
    double s = std::fabs(wb.m.TmpD[0]);
    if (std::isnan(s))
        s = 0;
    // Keeps the wait at 2147483000 ms at most, just below the signed 32-bit limit of 2147483647.
    s = std::min(s, 2147483.0);
    wb.f.CmcRcvHLTOffSw = 1;
    c.CmcRcvHLTDl = wb.clockMs() + s * 1000.0;
    wb.m.CmcStt = 4;
    if (wb.timers[1] && !wb.timers[1]->isActive())
        startTimer1(wb, c.CmcRcvDtRcIntrvl);
}

// Stops receiving but leaves the line open and CmcON at 112, so a reopen can go on from here.
// Unrecorded data and leftover bytes are dropped.
void CmmRcvStp(Workbench& wb) {
    CommState& c = commState(wb);
    FMain& f = wb.f;
    if (f.CmcON != 112) {
        f.Lbl[2].setText(QStringLiteral("RS-232C Non ON"));
        return;
    }
    if (c.commandMode()) {
        f.Lbl[2].setText(QStringLiteral("Non DataMode"));
        return;
    }
    wb.m.CmcStt = 10;
    c.CmcRcvSw = 10;
    clearTransfer(c);
    c.rcvRest.clear();
    stopTimer1(wb);
    sendRaw(wb, receiveStopMessage());
    wb.yield();
    waitMs(wb, 50);
    // DTR is lowered only after the stop message and the pause, and not on a modem line, where
    // many modems hang up when DTR drops.
    if (c.line && c.CmcMdmMdSw != 1)
        c.line->setDtr(false);
    f.BxPctrF.print(QStringLiteral("DataReceive Stop (Receive ReOpen --> Alt+R, R)"));
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
}

void CmmRcvDtMdRStTr(Workbench& wb) {
    if (wb.f.CmcON != 112) {
        wb.f.Lbl[2].setText(QStringLiteral("RS-232C Non ON"));
        return;
    }
    CmmcStrt(wb, 3);
}

// A lost device switches everything off in any state. Other errors are taken only while the
// receiver is ready, and they set state 9, in which later ticks no longer read the line. An
// unlisted event is noted in CmcEvnt0 but changes no state.
void CmmcEvnt(Workbench& wb, int event) {
    CommState& c = commState(wb);
    if (event == -1) {
        // The device went away (unplugged).
        reportError(wb, QStringLiteral("CmmcEvnt"), QStringLiteral("Port Device Lost"));
        CmmcOff(wb);
        return;
    }
    const int s = wb.m.CmcStt;
    if (!(s == 0 || s == 4 || s == 5) || c.CmcRcvSw != 0)
        return;
    c.CmcEvnt1 = c.CmcEvnt0;
    c.CmcEvnt0 = event;
    QString detail;
    switch (event) {
    case 1001: detail = QStringLiteral("Signal Interrupt ( Transmit Speed ,etc. )"); break;
    case 1004: detail = QStringLiteral("Frame Error  ( CmSet Set )"); break;
    case 1006: detail = QStringLiteral("Port Overrun"); break;
    case 1008: detail = QStringLiteral("Receive Buffer Overflow"); break;
    case 1009: detail = QStringLiteral("Parity Error"); break;
    case 1010: detail = QStringLiteral("Send Buffer Overflow"); break;
    case 1011: detail = QStringLiteral("Port Device Control Block Error"); break;
    default: return;
    }
    wb.m.CmcStt = 9;
    reportError(wb, QStringLiteral("CmmcEvnt"), detail);
}

// Shuts the receiver down and can be called when it is already off: it returns at once if there is
// no comm state, and closes the line only if it is open. The timer stops before the transfer is
// cleared, so no tick meets half-cleared data.
void CmmcOff(Workbench& wb) {
    if (!wb.comm)
        return;
    CommState& c = commState(wb);
    FMain& f = wb.f;
    wb.m.CmcStt = 9;
    stopTimer1(wb);
    clearTransfer(c);
    c.rcvRest.clear();
    c.pendingRelease = 0;
    if (f.CmcON == 112)
        f.Lbl[2].setText(QStringLiteral("RS-232C OFF"));
    f.CmcON = 0;
    if (c.line && c.line->isOpen()) {
        // Unsent output is discarded rather than waited for, and both control lines are lowered
        // while the port is still open to take the change.
        c.line->clearOutput();
        c.line->setDtr(false);
        c.line->setRts(false);
        c.line->close();
    }
    c.CmcPrtOpn = 0;
    c.CmcRcvSw = 0;
    c.CmcMdmMdSw = 0;
    c.CmcMdmCmndMdSw = 1;
    c.CmcMdmRcvJSw = 2;
    c.modemLine.clear();
    f.Lbl[1].clear();
    f.Lbl[3].clear();
    f.Lbl[4].clear();
}

// CmmcOff must come first, since it closes the receive work file before the names below are
// removed. Removing a file that does not exist simply fails without effect.
void CmmEnd(Workbench& wb) {
    CmmcOff(wb);
    wb.f.BxPctrF.cls();
    wb.f.BxPctrF.print(QStringLiteral("RS-232C End"));
    // Only the transfer work files, and only in the run's own scratch folder; received files stay.
    if (wb.scratch)
        for (const char* name : {"RcvTmp.TXT", "CmSndTmp.Bnr", "CmSndTmpQ.TXT", "BTxtTmp.TXT"})
            QFile::remove(QDir(wb.scratch->path()).filePath(QString::fromLatin1(name)));
}
