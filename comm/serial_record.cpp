// The destinations of received text (text box, data text box, text and J memories, a file),
// received text files and the transfer text of binary kinds.
#include "comm/serial_record.h"
#include "comm/comm_state.h"
#include "comm/received_names.h"
#include "comm/serial_frame.h"
#include "comm/transfer_files.h"
#include "graph/pictures_added.h"
#include "text/binary_memories.h"
#include <QStringDecoder>
#include "core/atomic_file.h"
#include "core/leading_number.h"
#include "core/workbench.h"
#include "interp/control_words.h"
#include "interp/errors.h"
#include "interp/run.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include <QDir>
#include <QStringList>

namespace {
const QString kProc = QStringLiteral("CmmcRcvOff");

bool isControlText(const QString& text) {
    static const QStringList messages = {"Receive Start", "DataReceive ReOpen", "DataReceive Stop",
                                         "Send Stop ( Send Buffer Data Clear )"};
    // The end mark is taken out and the blanks trimmed before the comparison, because the message
    // arrives with its framing. The match is on the whole text: data that merely contains "Receive
    // Start" somewhere is still recorded.
    QString t = text;
    t.remove(QChar(kEof));
    return messages.contains(t.trimmed());
}

void completed(Workbench& wb, const QString& shown) {
    wb.f.BxPctrF.print(QStringLiteral("ReceiveData ") + shown + QStringLiteral(" Record"));
    wb.f.Lbl[4].setText(shown + QStringLiteral(" Record"));
}


// The number after the destination letter: digits from the second character.
bool memoryNumber(const QString& code, int& n) {
    const QString rest = code.mid(1).trimmed();
    // A code with no digit or sign after the letter, such as "J" or "Jx", is refused here, so a
    // missing number is not mistaken for a memory. A sign is let through, which is why the caller
    // must still check the range.
    if (rest.isEmpty() || !(rest.at(0).isDigit() || rest.at(0) == u'+' || rest.at(0) == u'-'))
        return false;
    n = roundToInt(leadingNumber(rest));
    return true;
}

// The file name is fixed: destination F replaces RcvF.TXT and f adds to its end. The text is
// written as UTF-8 whatever character code the line uses. A missing folder or a failed write shows
// "None File" and leaves out the completion message.
void recordFile(Workbench& wb, const QString& text, bool append) {
    const QString dir = receiveFolder(wb);
    if (dir.isEmpty()) {
        wb.f.Lbl[2].setText(QStringLiteral("None File"));
        return;
    }
    const QString path = QDir(dir).filePath(QStringLiteral("RcvF.TXT"));
    bool ok;
    if (append) {
        QFile f(path);
        ok = f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(text.toUtf8()) >= 0;
    } else {
        ok = bool(atomicReplace(path, text.toUtf8()));
    }
    if (!ok) {
        wb.f.Lbl[2].setText(QStringLiteral("None File"));
        return;
    }
    completed(wb, append ? path + QStringLiteral(" [ + ]") : path);
}

// The first letter of the destination picks the store. F, #, J, D and T replace what is there; f,
// +, j, d and t add to it. A refused code returns after its error without reaching completed, so
// the label does not claim a record. An empty code gives a null QChar and ends in the default
// case.
void recordText(Workbench& wb, CommState& c) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const QString& code = c.CmcRcvRcMmry;
    const QString& text = c.CmcRcvTxt;
    const QChar d = code.isEmpty() ? QChar() : code.at(0);
    switch (d.unicode()) {
    case u'F':
    case u'f': recordFile(wb, text, d == u'f'); return;
    case u'#':
    case u'+': {
        const QChar n = code.size() == 2 ? code.at(1) : QChar();
        // A code that is not two characters long leaves n null, which sorts below "1" and is
        // refused with the rest. Text memories 1 to 3 are accepted, so "#0" is an error too.
        if (n < u'1' || n > u'3') {
            reportError(wb, kProc, QStringLiteral("CmCnt Set   ") + d + QStringLiteral("_"), QStringLiteral("ErMsgNPg"));
            return;
        }
        const int i = n.unicode() - u'0';
        const QString name = QStringLiteral("TxtM%1.TXT").arg(i);
        if (d == u'#')
            m.TxtM[size_t(i)] = text;
        else
            m.TxtM[size_t(i)] += text;
        m.TxtMF[size_t(i)] = name;
        QString shown = QStringLiteral("TxtMmry%1( ").arg(i) + name + QStringLiteral(" )");
        completed(wb, d == u'+' ? shown + QStringLiteral(" [ + ]") : shown);
        return;
    }
    case u'J':
    case u'j': {
        int n = 0;
        if (!memoryNumber(code, n)) {
            reportError(wb, kProc, QStringLiteral("CmCnt Set   J_"), QStringLiteral("ErMsgNPg"));
            return;
        }
        if (n < 0 || n > 22000) {
            reportError(wb, kProc, QStringLiteral("Communication"), QStringLiteral("JEr"));
            return;
        }
        // For j the old and new text are joined before the limit is applied. With TxtEx at 1000,
        // 900 characters held and 300 arriving, the 1200 are cut to 1000 and the end of the new
        // text is lost. Memories 0 to 9 are exempt from the cut.
        QString value = d == u'j' ? m.MmryJ[size_t(n)] + text : text;
        QString note;
        const int limit = wb.settings.cur.TxtEx;
        if (n >= 10 && value.size() > limit) {
            value.truncate(limit);
            note = QStringLiteral(" (cut to %1 Chrctr)").arg(limit);
        }
        m.MmryJ[size_t(n)] = value;
        completed(wb, code + note);
        return;
    }
    case u'D':
        DTxt32Rc(wb, text);
        f.DtFNm = QStringLiteral("DtTxtBx.TXT");
        completed(wb, QStringLiteral("DtTxtBx"));
        return;
    case u'd':
        appendDataText(wb, text);
        completed(wb, QStringLiteral("DtTxtBx [ + ]"));
        return;
    case u'T':
    case u't': {
        // The program box's text is kept before it is replaced; no run starts or resumes.
        keepRecoveryText(wb);
        if (f.PgON != 0)
            PgOfTr(wb);
        // With t the box is read and joined here, before setWholeProgramText replaces its
        // contents; the other order would lose the old text.
        const QString whole = d == u't' ? wholeProgramText(wb) + text : text;
        setWholeProgramText(wb, whole);
        f.TFXFNm = QStringLiteral("TxBxTmp.TXT");
        placeCursor(wb, 1);
        completed(wb, d == u't' ? QStringLiteral("TxtBx [ + ]") : QStringLiteral("TxtBx"));
        return;
    }
    default: completed(wb, code); return;
    }
}

// Copies the work file of a headed transfer into a new file of the receive folder.
QString keepWorkFile(Workbench& wb, CommState& c, const QString& name) {
    // Returns the path of the new file, or an empty string on failure, which the callers use as
    // their only error sign. With no work file open the result is an empty file, not a failure.
    const QString dir = receiveFolder(wb);
    QFile out;
    if (dir.isEmpty() || !createNewFile(dir, name, out))
        return QString();
    if (c.rcvFile) {
        // The work file has been written up to its end, so it is rewound before copying. It is
        // read in blocks of 1 MiB, which keeps a long transfer out of memory.
        c.rcvFile->flush();
        c.rcvFile->seek(0);
        while (!c.rcvFile->atEnd()) {
            const QByteArray chunk = c.rcvFile->read(1 << 20);
            // A short write, as on a full disk, removes the partial copy so that a cut file is not
            // left looking like a complete one.
            if (out.write(chunk) != chunk.size()) {
                out.remove();
                return QString();
            }
        }
    }
    out.close();
    return out.fileName();
}

// A converted binary transfer by its kind: pictures shown as the added picture, BM into
// BnryM0, QM back to text for the destination, sound and video played only with CmPly = 1.
void recordBinary(Workbench& wb, CommState& c, const BinaryResult& r) {
    QString shown = r.output;
    if (r.kind == u"PF" || r.kind == u"PM") {
        AddPctrOpnTr(wb, r.output);
    } else if (r.kind == u"BM") {
        QFile f(r.output);
        if (!f.open(QIODevice::ReadOnly)) {
            wb.f.Lbl[2].setText(QStringLiteral("None File"));
            return;
        }
        setBinaryMemory(wb, 0, f.readAll(), r.output);
    } else if (r.kind == u"QM") {
        QFile f(r.output);
        if (!f.open(QIODevice::ReadOnly)) {
            wb.f.Lbl[2].setText(QStringLiteral("None File"));
            return;
        }
        // When Qt does not know the name in CmCod the decoder is invalid, and UTF-8 is used
        // instead.
        QStringDecoder d(wb.settings.cur.CmCod.toUtf8().constData());
        if (!d.isValid())
            d = QStringDecoder(QStringDecoder::Utf8);
        // The decoded text takes the place of the raw transfer in CmcRcvTxt, because recordText
        // reads its input from there. The converted file is then deleted, and the return skips the
        // completed call below, since recordText shows its own message.
        c.CmcRcvTxt = d.decode(f.readAll());
        f.close();
        f.remove();
        recordText(wb, c);
        return;
    } else if ((r.kind == u"SF" || r.kind == u"VF") && wb.settings.cur.CmPly == 1) {
        // Untrusted media reach a player only when the user asked for it.
        if (wb.playInnerMedia)
            wb.playInnerMedia(wb, r.output);
        else
            wb.f.Lbl[2].setText(QStringLiteral("Media Player  Not Available Yet  ( ") + r.output + QStringLiteral(" )"));
    }
    completed(wb, shown);
}

// The name of a received text file: between the leading "|" and "|_" of the file information.
QString peerFileName(const QString& info) {
    if (!info.startsWith(u'|'))
        return QString();
    // With "|AB.TXT|_" the closing mark is found at 7, so six characters from position 1 give
    // "AB.TXT". Without a leading bar or a closing mark the result is empty and the caller falls
    // back to a fixed name.
    const qsizetype end = info.indexOf(QStringLiteral("|_"), 1);
    return end < 0 ? QString() : info.mid(1, end - 1);
}
}  // namespace

bool recordTransfer(Workbench& wb) {
    CommState& c = commState(wb);
    const QString& kind = c.CmcRcvDtSrt;
    if (kind == u"MdmJ") {
        // Modem text goes to J memory 2 whatever the destination says.
        wb.m.MmryJ[2] = c.CmcRcvTxt;
        completed(wb, QStringLiteral("J2"));
        return false;
    }
    if (kind == u"T" || kind == u"TM" || kind == u"N") {
        // Control messages are looked for before recordText runs, so they never overwrite the
        // destination. This is the one path that returns true.
        if (isControlText(c.CmcRcvTxt)) {
            wb.f.Lbl[2].setText(c.CmcRcvTxt.trimmed());
            return true;
        }
        recordText(wb, c);
        return false;
    }
    if (kind == u"TF") {
        // The name was chosen by the sender, so it goes through sanitisedBaseName before it is
        // joined to the receive folder. When nothing usable remains the file is called TFTmp.TXT.
        QString name = sanitisedBaseName(peerFileName(c.CmcDtInfrRcv));
        if (name.isEmpty())
            name = QStringLiteral("TFTmp.TXT");
        const QString path = keepWorkFile(wb, c, name);
        if (path.isEmpty()) {
            wb.f.Lbl[2].setText(QStringLiteral("None File"));
            return false;
        }
        completed(wb, path + (c.capNote.startsWith(u' ') ? c.capNote : QString()));
        return false;
    }
    if (isBinaryKind(kind)) {
        if (!c.rcvFile) {
            wb.f.Lbl[2].setText(QStringLiteral("None File"));
            return false;
        }
        // The converter is given the work file by name, not by this handle. Bytes still in the
        // handle's buffer would be missing from what it reads, so they are flushed first.
        c.rcvFile->flush();
        const BinaryResult r = CmmcBDtTFBF(wb, 1, c.rcvFile->fileName(), kind, c.CmcDtInfrRcv);
        // EscSw of the result decides what follows: 0 goes on to recordBinary, 1 marks the
        // conversion as stopped, 4 shows where the scrambled data was kept, and other values end
        // without a record.
        if (r.EscSw == 1) {
            c.convertStopped = true;
            return false;
        }
        if (r.EscSw == 4) {
            wb.f.Lbl[2].setText(QStringLiteral("Scrambled Data Kept  ") + r.output);
            return false;
        }
        if (r.EscSw != 0) {
            // Not transfer text, or bad data kept as ".incomplete": nothing is recorded.
            if (r.EscSw == 3)
                wb.f.Lbl[2].setText(QStringLiteral("BinaryFile Convert  Error"));
            return false;
        }
        recordBinary(wb, c, r);
    }
    return false;
}

QString keepVoidTransfer(Workbench& wb) {
    CommState& c = commState(wb);
    if (!isBinaryKind(c.CmcRcvDtSrt) || !c.rcvFile || c.rcvFile->size() == 0)
        return QString();
    // The name is built from the kind's usual output name plus ".txt", or from the kind itself
    // when it has none: a kind "XX" without one would give "XXTmp.txt".
    const QString base = kindOutputName(c.CmcRcvDtSrt);
    return keepWorkFile(wb, c, (base.isEmpty() ? c.CmcRcvDtSrt + QStringLiteral("Tmp") : base) + QStringLiteral(".txt"));
}
