// The sends: the checks and the source of each kind (text, file, binary, modem command). The
// text is encoded in the character code CmCod before anything is written, so that a character
// the code cannot hold stops the send instead of going out as "?"; the pieces go out through
// the send machine (comm/send_machine.h).
#include "comm/serial_send.h"
#include "comm/comm_state.h"
#include "comm/serial_frame.h"
#include "comm/send_machine.h"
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

// Reports the error and sets the status to 9, but leaves CmcSndSw alone. The caller has to release
// it through CmmcSndOff.
void sendFailed(Workbench& wb, const QString& detail, const QString& kind = QStringLiteral("ErMsgNPg")) {
    wb.m.CmcStt = 9;
    reportError(wb, kProc, detail, kind);
}

// The text of the source of CmCnt item 5; false after an error.
bool textSource(Workbench& wb, CommState& c, Outgoing& out) {
    QString& text = out.text;
    Module& m = wb.m;
    const QString& src = c.CmcSndTDt;
    if (src.startsWith(u'J')) {
        const QString rest = src.mid(1).trimmed();
        if (rest.isEmpty() || !(rest.at(0).isDigit() || rest.at(0) == u'+' || rest.at(0) == u'-')) {
            sendFailed(wb, QStringLiteral("CmCnt Set   J_"));
            return false;
        }
        const int n = roundToInt(leadingNumber(rest));
        // A signed number passes the test above, so negative values are stopped here, before n
        // becomes an index into MmryJ.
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

// Whether the whole text can be written in CmCod.
bool encodable(Workbench& wb, const QString& text) {
    // Stateless makes half of a surrogate pair at the end of the text an error, instead of holding
    // it back for a next call. An unknown code name makes the encoder invalid, and then no text is
    // accepted.
    QStringEncoder strict(wb.settings.cur.CmCod.toUtf8().constData(), QStringConverter::Flag::Stateless);
    if (!strict.isValid())
        return false;
    // Qt encodes lazily: hasError is meaningful only after the result has been turned into a
    // QByteArray. The variable looks unused but must stay, and must not become auto.
    const QByteArray bytes = strict.encode(text);
    return !strict.hasError();
}

QString qtFilter(const QString& kindFilter);

// The source of a binary send (CmCnt item 6) made into the transfer text BTxtTmp.TXT of the
// scratch folder, opened in `text`. False when the send ends here, with the text for Lbl2
// in `why` (empty: nothing to show).
bool binarySource(Workbench& wb, CommState& c, Outgoing& out, QString& why) {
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
        // Choosing the scratch file itself as the source would have the conversion overwrite what
        // it is reading. Canonical paths also catch links to it. They are empty for a file that
        // does not exist, so the isEmpty test keeps two missing files from counting as the same.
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
        // Checked before the bytes are made, since the encoder below reports nothing and would put
        // a substitute in place of a character that CmCod cannot hold.
        if (!encodable(wb, t)) {
            why = QStringLiteral("Send Data  Character Code Incorrect  ( CmCod )");
            return false;
        }
        QStringEncoder enc(wb.settings.cur.CmCod.toUtf8().constData());
        bytes = enc.encode(t);
        src.name = code + QStringLiteral(".TXT");
        src.shown = src.name;
    } else {
        // Stays -1 until a code is recognised, and is refused further down if still negative. "B2"
        // gives 2. P and p first call PctrBnryMRc and then read binary memory 0.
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
        // P and p end up reading a binary memory just as B0 does, but the kind must differ: on
        // receipt PM is shown as a picture, while BM goes into a binary memory.
        src.kind = n >= 0 && (code == u"P" || code == u"p") ? QStringLiteral("PM") : QStringLiteral("BM");
        const auto& mem = wb.m.BnryM[size_t(n)];
        f.Lbl[4].setText(QStringLiteral("BnryM%1").arg(n));
        // Only the recorded length is taken, as the buffer may hold more bytes than that.
        bytes = mem.BnryMDt.left(qsizetype(mem.BnryMLn));
        if (mem.BnryMSw == 0 || bytes.isEmpty()) {
            why = QStringLiteral("Send Data  None Record");
            return false;
        }
        src.name = QFileInfo(mem.BnryMF).fileName();
        src.shown = src.name.isEmpty() ? QStringLiteral("BnryM%1").arg(n) : src.name;
    }
    // The buffer refers to bytes without copying them, and src points at this buffer or at file.
    // All are locals, so src must not be kept beyond this function.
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
    // 0 means the transfer text is ready, 1 that the preparation was stopped, 2 that there was
    // nothing to send; other values are shown as a file error. On a stop EscSw is cleared, so that
    // it does not also end what comes next.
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
    auto text = std::make_unique<QFile>(textPath);
    if (!text->open(QIODevice::ReadOnly)) {
        why = QStringLiteral("None File");
        return false;
    }
    out.kind = src.kind;
    out.file = std::move(text);
    // Two sizes are passed on: length is that of the transfer text which goes over the line,
    // sourceBytes that of the data before conversion.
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

namespace {
// Steps 1-5 of a send: the checks, the source, its refusals. The send, ready to start; null
// when it ended here (its message shown).
std::shared_ptr<SendMachine> prepareSend(Workbench& wb, const QString& what) {
    // Everything up to the yield refuses without changing the send state. After CmcSndSw is set, a
    // refusal has to go through CmmcSndOff, otherwise the next attempt would end at "Error  Send
    // Process".
    CommState& c = commState(wb);
    FMain& f = wb.f;
    if (f.CmcON != 112) {
        f.Lbl[2].setText(QStringLiteral("RS-232C  Non ON"));
        return nullptr;
    }
    if (c.CmcRcvSw == 11 || c.CmcRcvSw == 12) {
        f.BxPctrF.print(QStringLiteral("Error  ReceiveProcess"));
        return nullptr;
    }
    if (c.CmcSndSw == 1) {
        f.BxPctrF.print(QStringLiteral("Error  Send Process"));
        return nullptr;
    }
    if (what != u"T" && what != u"B" && what != u"MdmSndC")
        return nullptr;
    wb.yield();
    // Tested after the yield and not before it, so that a line closed in the meantime ends the
    // send here instead of being written to.
    if (!c.line || !c.line->isOpen())
        return nullptr;
    c.CmcPrtOpn = 1;
    c.CmcSndSw = 1;
    c.CmcOtBfrCntSw = 0;
    wb.m.EscSw = 0;
    c.line->clearOutput();
    Outgoing out;
    // CmmcSndOff writes its own message to Lbl2, so the reason is set after it; in the other order
    // it would be overwritten. An empty reason leaves that message standing.
    auto refused = [&](const QString& why) {
        CmmcSndOff(wb, 0);
        if (!why.isEmpty())
            f.Lbl[2].setText(why);
        return nullptr;
    };
    if (what == u"B") {
        QString why;
        if (!binarySource(wb, c, out, why))
            return refused(why);
    } else if (what == u"MdmSndC") {
        out.kind = QStringLiteral("MdmSndC");
        out.text = wb.m.MmryJ[1];
        out.shown = QStringLiteral("J1");
        if (out.text.isEmpty())
            return refused(QStringLiteral("Send Data  None Record"));
        if (!encodable(wb, out.text))
            return refused(QStringLiteral("Send Data  Character Code Incorrect  ( CmCod )"));
        out.length = out.text.size();
    } else if (c.CmcSndTDt == u"TF") {
        out.kind = QStringLiteral("TF");
        // An empty path is a cancelled dialog: "Send Stop" goes to Lbl3 and the reason stays
        // empty.
        const QString path = CmmcFOpnCmDlg(wb, qtFilter(out.kind), wb.programDir);
        if (path.isEmpty()) {
            f.Lbl[3].setText(QStringLiteral("Send Stop"));
            return refused(QString());
        }
        auto file = std::make_unique<QFile>(path);
        if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly))
            return refused(QStringLiteral("None File"));
        out.length = file->size();
        out.fileName = QFileInfo(path).fileName();
        out.shown = path;
        if (out.length == 0)
            return refused(QStringLiteral("Send Data  None Record"));
        // A code 26 inside would end the transfer at the receiver: looked for before sending.
        while (!file->atEnd())
            if (file->read(1 << 20).contains(kEof))
                return refused(QStringLiteral("Send Data  Character 26  ( Send as BF )"));
        // The search has read to the end of the file. Without going back to the start there would
        // be nothing left to send.
        if (!file->seek(0))
            return refused(QStringLiteral("None File"));
        out.file = std::move(file);
    } else {
        // Item 8 of CmCnt decides the kind: "T" gives TM, anything else T.
        out.kind = c.CmcSndTxDtSt == u"T" ? QStringLiteral("TM") : QStringLiteral("T");
        // textSource has already reported its error, so just the send flag is released here and no
        // reason is added.
        if (!textSource(wb, c, out)) {
            CmmcSndOff(wb, 0);
            return nullptr;
        }
        if (out.text.isEmpty())
            return refused(QStringLiteral("Send Data  None Record"));
        if (!encodable(wb, out.text))
            return refused(QStringLiteral("Send Data  Character Code Incorrect  ( CmCod )"));
        QStringEncoder enc(wb.settings.cur.CmCod.toUtf8().constData());
        // Both forms are searched because a code can produce the byte 26 from another character:
        // in UTF-16LE U+011A becomes the bytes 1A 01. The text has no character 26, yet the
        // receiver would stop there.
        const QByteArray probe = enc.encode(out.text);
        // The receiver would end the transfer at a code 26 inside it.
        if (probe.contains(kEof) || out.text.contains(QChar(kEof)))
            return refused(QStringLiteral("Send Data  Character 26  ( Send as BF )"));
        // Text is measured in UTF-16 units, whereas the length of a TF send above is in bytes.
        out.length = out.text.size();
    }
    // Must come before the next line, which moves out into the machine and leaves its kind
    // unusable.
    c.CmcSndDtSrt = out.kind;
    c.send = std::make_shared<SendMachine>(wb, std::move(out));
    if (!c.send->start())
        return nullptr;
    return c.send;
}

void beginSend(Workbench& wb, const QString& what, bool waitForEnd) {
    try {
        // This shared pointer keeps the machine alive while it runs, even if c.send is replaced or
        // cleared by something served in between.
        const std::shared_ptr<SendMachine> send = prepareSend(wb, what);
        if (!send)
            return;
        if (waitForEnd)
            send->runToEnd();
        else
            send->runByEvents();
    } catch (...) {
        // An exception can leave prepareSend or the run after the flag was set. It is cleared here
        // so that later sends are not refused, and the error is reported instead of reaching the
        // event loop.
        commState(wb).CmcSndSw = 0;
        wb.m.CmcStt = 9;
        reportCurrentException(wb, kProc);
    }
}
}  // namespace

void CmmcSndSt(Workbench& wb, const QString& what) { beginSend(wb, what, true); }

void startSend(Workbench& wb, const QString& what) { beginSend(wb, what, false); }

void CmmcSndOff(Workbench& wb, int mode) {
    CommState& c = commState(wb);
    // With event 3 a finished send shows "Send End(Program) [3](3=CTS,4=DSR,5=CD)". Mode 0 keeps
    // the text CmcMssg already holds and adds the same ending.
    if (mode == 1)
        c.CmcMssg = QStringLiteral("Send End(Program) [");
    wb.f.Lbl[2].setText(c.CmcMssg + QString::number(c.CmcEvnt0) + QStringLiteral("](3=CTS,4=DSR,5=CD)"));
    c.CmcSndSw = 0;
}
