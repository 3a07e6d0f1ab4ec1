// The sends. The text is encoded in the character code CmCod before anything is written,
// so that a character the code cannot hold stops the send instead of going out as "?". Each
// piece is written when the line has room for it (its queue plus the device's within the
// output buffer size); between pieces the window's events run, so Esc can stop the send.
#include "comm/serial_send.h"
#include "comm/comm_state.h"
#include "comm/serial_frame.h"
#include "comm/serial_receive.h"
#include "comm/transfer_codec.h"
#include "comm/transfer_files.h"
#include "core/leading_number.h"
#include "core/scratch_folder.h"
#include "graph/pictures_memory.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "text/paged_text.h"
#include "text/data_text_box.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <cmath>

namespace {
const QString kProc = QStringLiteral("CmmcSndSt");

struct Outgoing {
    QString kind;        // T, TM, TF, MdmSndC, or a binary kind
    QString shown;       // the source as shown
    QFile* file = nullptr; // TF and binary kinds: the file, read piece by piece
    qint64 length = 0;   // characters (text kinds) or bytes (TF, the transfer text)
    qint64 sourceBytes = 0; // binary kinds: the bytes of the source
    QString fileName;    // TF: the name sent in the trailer
    bool binary() const { return isBinaryKind(kind); }
    bool fromFile() const { return file != nullptr; }
};

void sendFailed(Workbench& wb, const QString& detail, const QString& kind = QStringLiteral("ErMsgNPg")) {
    wb.m.CmcStt = 9;
    reportError(wb, kProc, detail, kind);
}

// The text of the source of CmCnt item 5; false after an error.
bool textSource(Workbench& wb, CommState& c, Outgoing& out, QString& text) {
    Module& m = wb.m;
    const QString& src = c.CmcSndTDt;
    if (src.startsWith(u'J')) {
        const QString rest = src.mid(1).trimmed();
        if (rest.isEmpty() || !(rest.at(0).isDigit() || rest.at(0) == u'+' || rest.at(0) == u'-')) {
            sendFailed(wb, QStringLiteral("CmCnt Set   J_"));
            return false;
        }
        const int n = roundToInt(leadingNumber(rest));
        if (n < 0 || n > 22000) {
            sendFailed(wb, QStringLiteral("Communication"), QStringLiteral("JEr"));
            return false;
        }
        text = m.MmryJ[size_t(n)];
        out.shown = QStringLiteral("J%1").arg(n);
    } else if (src.startsWith(u'#')) {
        const QChar n = src.size() == 2 ? src.at(1) : QChar();
        if (n < u'1' || n > u'3') {
            sendFailed(wb, QStringLiteral("CmCnt Set   #_"));
            return false;
        }
        const size_t i = n.unicode() - u'0';
        text = m.TxtM[i];
        out.shown = QStringLiteral("TxtMmry%1( ").arg(i) + m.TxtMF[i] + QStringLiteral(" )");
    } else if (src == u"D") {
        text = dataText(wb);
        out.shown = QStringLiteral("DtTxtBx");
    } else if (src == u"T") {
        text = wholeProgramText(wb);
        out.shown = QStringLiteral("TxtBx ( ") + wb.f.TFXFNm + QStringLiteral(" )");
    } else {
        sendFailed(wb, QStringLiteral("Sender Unidentified"));
        return false;
    }
    return true;
}

// Waits until the line has room for `size` more bytes. False when the send must stop: the
// port closed, Esc, or the peer went away (the reason in *why).
enum class Stop { None, Closed, Esc, Peer };

Stop readyFor(Workbench& wb, CommState& c, qint64 size) {
    SerialLine* line = c.line.get();
    const bool ignoreLines = wb.settings.cur.CmMdL == 1;
    for (;;) {
        if (!line || !line->isOpen() || wb.f.CmcON != 112)
            return Stop::Closed;
        wb.yield();
        if (!c.line || !c.line->isOpen())
            return Stop::Closed;
        if (!ignoreLines && !line->dsr())
            return Stop::Peer;
        if (!ignoreLines && !line->cts()) {
            waitMs(wb, 50);
            wb.yield();
            if (!line->cts())
                waitMs(wb, 100);
        }
        if (wb.m.EscSw == 1)
            return Stop::Esc;
        if ((ignoreLines || line->cts()) && line->bytesToWrite() + size <= std::max<qint64>(c.CmcOtBffrSz, size))
            return Stop::None;
        line->flush(10);
    }
}

void abandon(Workbench& wb, CommState& c) {
    (void)wb;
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

// Splits text into pieces of at most n characters, never inside a surrogate pair, and
// encodes each; a piece's bytes and its character count.
struct Piece {
    QByteArray bytes;
    qint64 chars = 0;
};

bool transmit(Workbench& wb, CommState& c, Outgoing& out, const QString& text) {
    FMain& f = wb.f;
    SerialLine& line = *c.line;
    f.Lbl[3].setText(QStringLiteral("Send Stop  -->  EscKey"));
    f.Lbl[4].setText(out.shown + QStringLiteral(" のData Send"));
    line.setDtr(true);
    if (wb.settings.cur.CmMdL != 1 && !line.dsr()) {
        f.Lbl[3].setText(QStringLiteral("Object   None Receive    Send Stop"));
        wb.m.EscSw = 0;
        abandon(wb, c);
        return false;
    }
    line.setRts(true);
    c.TCmc_SndPgSt = wb.clockMs();
    QByteArray tail;
    if (out.kind == u"TM")
        line.write(typedHeader(out.kind, out.length));
    if (out.kind == u"TF") {
        line.write(typedHeader(out.kind, out.length));
        tail = QByteArray("Z|*|") + fileInformation(sentFileName(wb, out.fileName), out.length) + QByteArray(1, kEof);
        f.Lbl[3].setText(QString::number(out.length) + QStringLiteral(" [B]  TF"));
    } else if (out.binary()) {
        // The transfer text file holds header and trailer already.
        tail = QByteArray(1, kEof);
        f.Lbl[3].setText(QString::number(out.sourceBytes) + QStringLiteral(" [B],  ") + QString::number(out.length) +
                         QStringLiteral(" [B]  ") + out.kind);
    } else if (out.kind == u"MdmSndC") {
        f.Lbl[3].setText(QString::number(out.length) + QStringLiteral(" [Chrctr]  ") + out.kind);
    } else {
        const QString end = c.CmcSndTxDtEnd;
        QStringEncoder enc(wb.settings.cur.CmCod.toUtf8().constData());
        if (end == u"T" || end == u"TE")
            tail += enc.encode(wb.settings.cur.CmTxE);
        if (end == u"E" || end == u"TE")
            tail += QByteArray(1, kEof);
        f.Lbl[3].setText(QString::number(out.length) + QStringLiteral(" [Chrctr]  ") + out.kind);
    }
    // Pieces: characters for text kinds (encoded one by one), bytes for a file.
    const bool file = out.fromFile();
    const qint64 step = file ? std::max(1, std::min(c.CmcOtBffrSz, c.CmcSndChrNmb)) : std::max(1, c.CmcSndChrNmb);
    QStringEncoder enc(wb.settings.cur.CmCod.toUtf8().constData());
    qint64 at = 0;
    const qint64 total = file ? out.length : text.size();
    while (true) {
        qint64 n = std::min(step, total - at);
        if (!file && n > 0 && at + n < total && QChar::isHighSurrogate(text.at(at + n - 1).unicode()))
            n += 1;
        const bool last = at + n >= total;
        QByteArray piece = file ? out.file->read(n) : QByteArray(enc.encode(QStringView(text).mid(at, n)));
        if (file && piece.size() != n) {
            f.Lbl[2].setText(QStringLiteral("None File"));   // the file shrank while it was sent
            return false;
        }
        if (last)
            piece += tail;
        const Stop stop = readyFor(wb, c, piece.size());
        if (stop == Stop::Closed)
            return false;
        if (stop == Stop::Peer) {
            f.Lbl[3].setText(QStringLiteral("Object   None Receive    Send Stop"));
            wb.m.EscSw = 0;
            abandon(wb, c);
            return false;
        }
        if (stop == Stop::Esc) {
            wb.m.EscSw = 0;
            f.Lbl[3].setText(QStringLiteral("Send Stop"));
            abandon(wb, c);
            return false;
        }
        if (line.write(piece) != piece.size())
            return false;
        at += n;
        if (last)
            break;
        f.Lbl[2].setText(QStringLiteral("Send [%1] ").arg(c.CmcEvnt0) + QString::number(total - at) +
                         (file ? QStringLiteral("[B]") : QStringLiteral("[Chrctr]")));
    }
    // The send ends when the last byte has left (a CTS of the program waits for it).
    while (line.isOpen() && line.bytesToWrite() > 0 && wb.m.EscSw != 1 && wb.f.CmcON == 112) {
        wb.yield();
        if (!c.line || !c.line->isOpen())
            return false;
        line.flush(10);
    }
    return true;
}

// Whether the whole text can be written in CmCod.
bool encodable(Workbench& wb, const QString& text) {
    QStringEncoder strict(wb.settings.cur.CmCod.toUtf8().constData(), QStringConverter::Flag::Stateless);
    if (!strict.isValid())
        return false;
    const QByteArray bytes = strict.encode(text);
    return !strict.hasError();
}

QString qtFilter(const QString& kindFilter);

// The source of a binary send (CmCnt item 6) made into the transfer text BTxtTmp.TXT of the
// scratch folder, opened in `text`. False when the send ends here, with the text for Lbl2
// in `why` (empty: nothing to show).
bool binarySource(Workbench& wb, CommState& c, Outgoing& out, QFile& text, QString& why) {
    FMain& f = wb.f;
    const QString code = c.CmcSndBDt;
    const QString textPath = scratchFile(wb, QStringLiteral("BTxtTmp.TXT"));
    if (textPath.isEmpty()) {
        why = QStringLiteral("None File");
        return false;
    }
    QByteArray bytes;     // memory kinds
    QFile file;           // file kinds
    BinarySource src;
    if (code == u"BF" || code == u"PF" || code == u"SF" || code == u"VF" || code == u"QF") {
        src.kind = code;
        const QString path = CmmcFOpnCmDlg(wb, qtFilter(code), wb.f.dirs.DtDrTr);
        if (path.isEmpty()) {
            f.Lbl[3].setText(QStringLiteral("Send Stop"));
            return false;
        }
        const QString canon = QFileInfo(path).canonicalFilePath();
        if (!canon.isEmpty() && canon == QFileInfo(textPath).canonicalFilePath()) {
            why = QStringLiteral("FileName Same");
            return false;
        }
        file.setFileName(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            why = QStringLiteral("None File");
            return false;
        }
        src.data = &file;
        src.length = file.size();
        src.name = QFileInfo(path).fileName();
        src.shown = path;
    } else if (code == u"QT" || code == u"QD") {
        src.kind = QStringLiteral("QM");
        const QString t = code == u"QT" ? wholeProgramText(wb) : dataText(wb);
        f.Lbl[4].setText(code == u"QT" ? QStringLiteral("Q  TxtBx ( ") + f.TFXFNm + QStringLiteral(" )")
                                       : QStringLiteral("Q  DtTxtBx"));
        if (t.isEmpty()) {
            why = QStringLiteral("Send Data  None Record");
            return false;
        }
        if (!encodable(wb, t)) {
            why = QStringLiteral("Send Data  Character Code Incorrect  ( CmCod )");
            return false;
        }
        QStringEncoder enc(wb.settings.cur.CmCod.toUtf8().constData());
        bytes = enc.encode(t);
        src.name = code + QStringLiteral(".TXT");
        src.shown = src.name;
    } else {
        int n = -1;
        if (code.size() == 2 && code.at(0) == u'B' && code.at(1) >= u'0' && code.at(1) <= u'3') {
            n = code.at(1).unicode() - u'0';
        } else if (code == u"P" || code == u"p") {
            if (code == u"p" && f.BxPctrVVsbl <= 0) {
                why = QStringLiteral("AddPicture  None Display");
                return false;
            }
            if (!PctrBnryMRc(wb, code == u"P" ? 1 : 2, 0)) {
                why = QStringLiteral("None File");
                return false;
            }
            n = 0;
        }
        if (n < 0) {
            why = QStringLiteral("Sender Unidentified");
            return false;
        }
        src.kind = n >= 0 && (code == u"P" || code == u"p") ? QStringLiteral("PM") : QStringLiteral("BM");
        const auto& mem = wb.m.BnryM[size_t(n)];
        f.Lbl[4].setText(QStringLiteral("BnryM%1").arg(n));
        bytes = mem.BnryMDt.left(qsizetype(mem.BnryMLn));
        if (mem.BnryMSw == 0 || bytes.isEmpty()) {
            why = QStringLiteral("Send Data  None Record");
            return false;
        }
        src.name = QFileInfo(mem.BnryMF).fileName();
        src.shown = src.name.isEmpty() ? QStringLiteral("BnryM%1").arg(n) : src.name;
    }
    QBuffer memory(&bytes);
    if (!src.data) {
        memory.open(QIODevice::ReadOnly);
        src.data = &memory;
        src.length = bytes.size();
    }
    if (src.length == 0) {
        why = QStringLiteral("Send Data  None Record");
        return false;
    }
    qint64 length = 0;
    const int done = CmmcBDtBFTF(wb, src, textPath, &length);
    if (done == 1) {
        wb.m.EscSw = 0;
        f.Lbl[3].setText(QStringLiteral("Send Prepare Stop"));
        return false;
    }
    if (done != 0) {
        why = done == 2 ? QStringLiteral("Send Data  None Record") : QStringLiteral("File Error");
        return false;
    }
    text.setFileName(textPath);
    if (!text.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("None File");
        return false;
    }
    out.kind = src.kind;
    out.file = &text;
    out.length = length;
    out.sourceBytes = src.length;
    out.shown = src.shown;
    return true;
}

QString qtFilter(const QString& kindFilter) {
    if (kindFilter == u"TF")
        return QStringLiteral("All (*);;TXT, INI, CSV (*.[tT][xX][tT] *.[iI][nN][iI] *.[cC][sS][vV])");
    return QStringLiteral("All (*)");
}
}  // namespace

QString CmmcFOpnCmDlg(Workbench& wb, const QString& filter, const QString& folder) {
    if (!wb.svc.dialogs)
        return QString();
    const QString path = wb.svc.dialogs->openFile(QStringLiteral("Send File"), folder, filter);
    return path;
}

void CmmcSndSt(Workbench& wb, const QString& what) {
    CommState& c = commState(wb);
    FMain& f = wb.f;
    if (f.CmcON != 112) {
        f.Lbl[2].setText(QStringLiteral("RS-232C  Non ON"));
        return;
    }
    if (c.CmcRcvSw == 11 || c.CmcRcvSw == 12) {
        f.BxPctrF.print(QStringLiteral("Error  ReceiveProcess"));
        return;
    }
    if (c.CmcSndSw == 1) {
        f.BxPctrF.print(QStringLiteral("Error  Send Process"));
        return;
    }
    if (what != u"T" && what != u"B" && what != u"MdmSndC")
        return;
    try {
        wb.yield();
        if (!c.line || !c.line->isOpen())
            return;
        c.CmcPrtOpn = 1;
        c.CmcSndSw = 1;
        c.CmcOtBfrCntSw = 0;
        wb.m.EscSw = 0;
        c.line->clearOutput();
        Outgoing out;
        QString text;
        QFile sendFile;
        if (what == u"B") {
            QString why;
            if (!binarySource(wb, c, out, sendFile, why)) {
                CmmcSndOff(wb, 0);
                if (!why.isEmpty())
                    f.Lbl[2].setText(why);
                return;
            }
        } else if (what == u"MdmSndC") {
            out.kind = QStringLiteral("MdmSndC");
            text = wb.m.MmryJ[1];
            out.shown = QStringLiteral("J1");
            if (text.isEmpty() || !encodable(wb, text)) {
                CmmcSndOff(wb, 0);
                f.Lbl[2].setText(text.isEmpty() ? QStringLiteral("Send Data  None Record")
                                                : QStringLiteral("Send Data  Character Code Incorrect  ( CmCod )"));
                return;
            }
            out.length = text.size();
        } else if (c.CmcSndTDt == u"TF") {
            out.kind = QStringLiteral("TF");
            const QString path = CmmcFOpnCmDlg(wb, qtFilter(out.kind), wb.programDir);
            if (path.isEmpty()) {
                f.Lbl[3].setText(QStringLiteral("Send Stop"));
                CmmcSndOff(wb, 0);
                return;
            }
            QFile file(path);
            if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
                CmmcSndOff(wb, 0);
                f.Lbl[2].setText(QStringLiteral("None File"));
                return;
            }
            out.length = file.size();
            out.fileName = QFileInfo(path).fileName();
            out.shown = path;
            out.file = &sendFile;
            sendFile.setFileName(path);
            if (out.length == 0 || !sendFile.open(QIODevice::ReadOnly)) {
                CmmcSndOff(wb, 0);
                f.Lbl[2].setText(out.length == 0 ? QStringLiteral("Send Data  None Record") : QStringLiteral("None File"));
                return;
            }
            // A code 26 inside would end the transfer at the receiver: looked for before sending.
            while (!file.atEnd())
                if (file.read(1 << 20).contains(kEof)) {
                    CmmcSndOff(wb, 0);
                    f.Lbl[2].setText(QStringLiteral("Send Data  Character 26  ( Send as BF )"));
                    return;
                }
        } else {
            out.kind = c.CmcSndTxDtSt == u"T" ? QStringLiteral("TM") : QStringLiteral("T");
            if (!textSource(wb, c, out, text)) {
                CmmcSndOff(wb, 0);
                return;
            }
            if (text.isEmpty()) {
                CmmcSndOff(wb, 0);
                f.Lbl[2].setText(QStringLiteral("Send Data  None Record"));
                return;
            }
            if (!encodable(wb, text)) {
                CmmcSndOff(wb, 0);
                f.Lbl[2].setText(QStringLiteral("Send Data  Character Code Incorrect  ( CmCod )"));
                return;
            }
            QStringEncoder enc(wb.settings.cur.CmCod.toUtf8().constData());
            const QByteArray probe = enc.encode(text);
            // The receiver would end the transfer at a code 26 inside it.
            if (probe.contains(kEof) || text.contains(QChar(kEof))) {
                CmmcSndOff(wb, 0);
                f.Lbl[2].setText(QStringLiteral("Send Data  Character 26  ( Send as BF )"));
                return;
            }
            out.length = text.size();
        }
        c.CmcSndDtSrt = out.kind;
        const bool sent = transmit(wb, c, out, text);
        if (!sent) {
            c.CmcSndSw = 0;
            return;
        }
        c.CmcMssg = QStringLiteral("Send End(Program) [");
        f.Lbl[2].setText(c.CmcMssg + QString::number(c.CmcEvnt0) + QStringLiteral("](3=CTS,4=DSR,5=CD)"));
        const double s = std::round((wb.clockMs() - c.TCmc_SndPgSt) / 10.0) / 100.0;
        f.Lbl[3].setText(QString::number(s, 'g', 10) + QStringLiteral("[Sec] (Send)  ") + summary(out) +
                         QStringLiteral(" ") + out.kind);
        wb.yield();
        waitMs(wb, 100);
        c.CmcOtBfrCntSw = 1;
        c.CmcSndSw = 0;
    } catch (...) {
        c.CmcSndSw = 0;
        wb.m.CmcStt = 9;
        reportCurrentException(wb, kProc);
    }
}

void CmmcSndOff(Workbench& wb, int mode) {
    CommState& c = commState(wb);
    if (mode == 1)
        c.CmcMssg = QStringLiteral("Send End(Program) [");
    wb.f.Lbl[2].setText(c.CmcMssg + QString::number(c.CmcEvnt0) + QStringLiteral("](3=CTS,4=DSR,5=CD)"));
    c.CmcSndSw = 0;
}
