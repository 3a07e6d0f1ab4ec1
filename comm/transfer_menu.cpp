// The conversion commands, the binary send key, the language's conversion words and the
// Alt+Q prompt. The scrambled kinds are a substitution of sixteen characters, not
// encryption: every text the user sees says so.
#include "comm/transfer_menu.h"
#include "comm/comm_state.h"
#include "comm/serial_send.h"
#include "comm/serial_settings.h"
#include "comm/transfer_files.h"
#include "core/errors.h"
#include "core/frame_size.h"
#include "core/menu_guard.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include "interp/control_words.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {
// Turns the user's conversion commands into calls of CmmcBDtBFTF (bytes to text) and CmmcBDtTFBF
// (text to bytes). There are three ways in: menu handlers wrapped in runMenuCommand, language
// words that take their path from J memory and report through reportError, and the Alt+Q prompt,
// whose typed codes BnryQShw sorts out. They share the CommState: "[" sets CmcQSw, and until then
// the codes beginning with Q, and FQT, are turned away. Codes for the binary send are only stored
// in CmcSndBDt; the send itself is started by a separate command.
const QString kPrompt = QStringLiteral("BnryQ");
const QString kTextFilter = QStringLiteral("All (*);;TXT (*.[tT][xX][tT])");
const QString kAllFilter = QStringLiteral("All (*)");

QString tempFolder(Workbench& wb) {
    // A non-empty TempDrTr takes precedence over the TmpDr of the settings.
    const QString dir = wb.f.dirs.TempDrTr.isEmpty() ? wb.settings.cur.TmpDr : wb.f.dirs.TempDrTr;
    return QDir(dir).absolutePath();
}

QString userTextFile(Workbench& wb) { return QDir(tempFolder(wb)).filePath(QStringLiteral("BTxtTmp.TXT")); }

// The two work names of the temporary folder that a conversion must not read from.
bool isOwnWorkFile(Workbench& wb, const QString& path) {
    // The canonical path resolves links and relative parts, so another spelling of a work file is
    // still recognised. It is empty for a missing file, which therefore counts as no work file and
    // is left to the caller's own "None File" check.
    const QString canon = QFileInfo(path).canonicalFilePath();
    if (canon.isEmpty())
        return false;
    // A work file that does not exist yet gives an empty canonical path here, which cannot equal
    // the non-empty `canon`.
    for (const char* name : {"BTxtTmp.TXT", "QTTmp.TXT"})
        if (canon == QFileInfo(QDir(tempFolder(wb)).filePath(QString::fromLatin1(name))).canonicalFilePath())
            return true;
    return false;
}

// The Open dialog of a conversion in the remembered folder (the temporary folder until a file
// was chosen). Empty when cancelled (Lbl4 emptied).
QString chooseFile(Workbench& wb, const QString& filter, QString& remembered) {
    if (!wb.svc.dialogs)
        return QString();
    const QString start = remembered.isEmpty() ? tempFolder(wb) : remembered;
    const QString path = wb.svc.dialogs->openFile(QStringLiteral("Convert"), start, filter);
    if (path.isEmpty()) {
        // Lbl4 is emptied only on a cancel; with no dialog service the function leaves the label
        // alone.
        wb.f.Lbl[4].clear();
        return QString();
    }
    // Written only after a choice, so a cancel keeps the former folder. `remembered` refers to a
    // CommState field, which lets the menu command and the prompt code of the same direction share
    // one folder.
    remembered = QFileInfo(path).absolutePath();
    return path;
}

// A binary file to BTxtTmp.TXT of the temporary folder as `kind`.
void binaryToText(Workbench& wb, const QString& path, const QString& kind) {
    FMain& f = wb.f;
    // The result is written to BTxtTmp.TXT, so taking that file as the source would replace it
    // with its own conversion. The test therefore comes before the file is opened.
    if (isOwnWorkFile(wb, path)) {
        f.Lbl[2].setText(QStringLiteral("Error   FileName Same"));
        return;
    }
    QFile file(path);
    // isFile is asked first because a folder must be turned away as well as a missing name.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        f.Lbl[2].setText(QStringLiteral("None File"));
        return;
    }
    if (file.size() == 0) {
        f.Lbl[2].setText(QStringLiteral("None DataRecord"));
        return;
    }
    // The converter reads from the device's current position, which is the start of the freshly
    // opened file. The file information gets the bare file name, while the printed lines show the
    // full path.
    const int done = CmmcBDtBFTF(wb, BinarySource{&file, file.size(), kind, QFileInfo(path).fileName(), path}, userTextFile(wb));
    if (done == 2)
        f.Lbl[2].setText(QStringLiteral("None DataRecord"));
    // The converter leaves EscSw at 1 after a stop. It is cleared here, where the command ends, so
    // the old stop does not carry over.
    if (done == 1)
        wb.m.EscSw = 0;
}

// A transfer text file back to bytes in the temporary folder.
void textToBinary(Workbench& wb, const QString& path, int mode) {
    // Only an existing empty file is caught here. A missing one fails isFile and goes on to the
    // converter.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0) {
        wb.f.Lbl[2].setText(QStringLiteral("None DataRecord"));
        return;
    }
    // The result is not examined, since the converter prints its own error lines. Mode is 0 from
    // the menu and 10 from the prompt's QTF.
    CmmcBDtTFBF(wb, mode, path);
}

// The path held in J memory tmp; empty after a reported error.
QString pathInJ(Workbench& wb, const QString& procedure) {
    const double v = wb.m.TmpD[0];
    // The test is written as a negation so that a NaN, which fails every comparison, is reported
    // too. The open limits keep the rounded index within 0 to MaxJ: -0.4 gives 0, while -0.5 is
    // refused.
    if (!(v > -0.5 && v < bounds::MaxJ + 0.5)) {
        reportError(wb, procedure, QStringLiteral("%"), QStringLiteral("JEr"));
        return QString();
    }
    // nearbyint takes the nearest whole number, and by default a half goes to the even one: 2.4
    // and 2.5 both select memory 2, 3.5 selects memory 4.
    return trimCommandLine(wb.m.MmryJ[size_t(std::nearbyint(v))]);
}

// Gate for the scrambled codes: when "[" has not been entered it writes the reason to Lbl2 itself,
// so callers simply do nothing on false.
bool prepared(Workbench& wb) {
    if (commState(wb).CmcQSw == 1)
        return true;
    wb.f.Lbl[2].setText(QStringLiteral("ScrambleCommunication Prepare   Non ON"));
    return false;
}

void scramblePreparation(Workbench& wb) {
    FMain& f = wb.f;
    wb.m.EscSw = 0;
    commState(wb).CmcQSw = 1;
    f.PrntPtX = 4;
    FrmSz(wb, 3);
    f.Lbl[2].setText(QStringLiteral("ScrambleCommunication Prepare  ( Not Encryption )"));
    // Focus goes back to the open prompt so that the codes listed in the help can be typed
    // straight away.
    if (f.TInput.isOpen())
        f.TInput.box->setFocus();
    f.BxTxD->setVisible(false);
    f.BxPctrF.cls();
    for (const QString& line : scrambleHelpLines())
        f.BxPctrF.print(line);
}

// Records the kind for the next binary send and shows it; nothing is read, converted or sent here.
void setBinarySource(Workbench& wb, const QString& code) {
    commState(wb).CmcSndBDt = code;
    wb.f.Lbl[2].setText(QStringLiteral("CmCnt [6]  ") + code + QStringLiteral(" Convert"));
    Lbl4Cmmc(wb);
}
}  // namespace

// The codes named in these lines are the literals BnryQShw compares with. A code renamed or added
// there has to be changed here as well, as nothing ties the two together.
QStringList scrambleHelpLines() {
    return {
        QStringLiteral("QF, QT, QD  +  Enter  -->   CmCnt [6]   Convert   [ Scramble Send Alt + B ]"),
        QStringLiteral("QF( File ),  QT( TxtBx ),  QD( DtTxtBx )   [ #CmCnt ]"),
        QString(),
        QStringLiteral("BF,  PF,  SF,  VF,  P,  p,  B0 ~ B3  +  Enter  -->   CmCnt [6]  Convert"),
        QString(),
        QStringLiteral("QON  +  Enter   -->   Receive ScrambleData    OriginalData Convert"),
        QStringLiteral("QOF  +  Enter   -->   Receive ScrambleData    No OriginalData Convert   ( Kept in ReceiveFolder )"),
        QStringLiteral("QF Receive          Save [ ReceiveFolder/FileName ( or QFTmp.Bnr ) ]   (QON)"),
        QStringLiteral("QM ( QT,  QD )  Receive    CmCnt [1] Set Same   (QON)"),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("FQT  +  Enter   -->   ScrambleTextConvert  &  Save ( TmpDr/BTxtTmp.TXT )"),
        QStringLiteral("QTF  +  Enter   -->   OriginalFile Convert  [  TmpDr/FileName ( or QFTmp.Bnr or QMTmp.Bnr )  ]"),
        QString(),
        QString(),
        QStringLiteral("Scramble Convert    -->   TxtBx   #CmcBT; 10 digit NumberChrctr ( 0 ~ 9  All )  [CRLF]    F11Key or F12Key"),
        QStringLiteral("RS-232C  Initialize  &  TOVEX.EXE  Boot  Dflt  or  OriginalSetData "),
        QString(),
        QStringLiteral("InitializeFile  ScrambleNumberChrctr Set   ( CmcBT= )"),
        QString(),
        QStringLiteral("Scramble Only : NOT Encryption  ( anyone can undo it )"),
        QStringLiteral("( Kind, FileName, ByteNumber in Clear ;  Wrong Key --> Other Data, No Error )"),
        QString(),
        QStringLiteral("RestoreConfirmation Need"),
        QStringLiteral("FileByteNumber  >= 1MB   much time "),
    };
}

void CmmBBFTF_Click(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) {
        // Cleared before the dialog, so that the test after it sees only an Esc that arrived while
        // the dialog was open.
        w.m.EscSw = 0;
        const QString path = chooseFile(w, kAllFilter, commState(w).binarySourceDir);
        if (path.isEmpty())
            return;
        // Esc during the dialog abandons the conversion even though a file was chosen, and the
        // switch is reset because the stop has now been served.
        if (w.m.EscSw == 1) {
            w.m.EscSw = 0;
            return;
        }
        binaryToText(w, path, QStringLiteral("BF"));
    }, QStringLiteral("CmmBBFTF_Click"));
}

void CmmBTFBF_Click(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) {
        w.m.EscSw = 0;
        const QString path = chooseFile(w, kTextFilter, commState(w).textSourceDir);
        if (path.isEmpty())
            return;
        // No kind is passed: in mode 0 the converter takes the kind and the file information from
        // the text file.
        textToBinary(w, path, 0);
    }, QStringLiteral("CmmBTFBF_Click"));
}

void CmmSndB_Click(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) { startSend(w, QStringLiteral("B")); },
                   QStringLiteral("CmmSndB_Click"));
}

void CBFTr(Workbench& wb) {
    const QString path = pathInJ(wb, QStringLiteral("CBF"));
    if (path.isEmpty() || wb.m.StopSw != 0)
        return;
    // A missing file is reported as an error of the word, whereas an empty one below only sets
    // Lbl2 and returns.
    if (!QFileInfo(path).isFile()) {
        reportError(wb, QStringLiteral("CBF"), QStringLiteral("None File"));
        return;
    }
    if (QFileInfo(path).size() == 0) {
        wb.f.Lbl[2].setText(QStringLiteral("Data  None Record"));
        return;
    }
    const BinaryResult r = CmmcBDtTFBF(wb, 0, path);
    // Every nonzero outcome is reported alike, so a stop by Esc (1) gives the same message as bad
    // data (3).
    if (r.EscSw != 0)
        reportError(wb, QStringLiteral("CBF"), QStringLiteral("BinaryFile Convert  Error"));
}

void CTFTr(Workbench& wb) {
    const QString path = pathInJ(wb, QStringLiteral("CTF"));
    if (path.isEmpty() || wb.m.StopSw != 0)
        return;
    // Same refusal as in binaryToText, but raised through reportError because a language word is
    // running.
    if (isOwnWorkFile(wb, path)) {
        reportError(wb, QStringLiteral("CTF"), QStringLiteral("Error   FileName Same"));
        return;
    }
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        reportError(wb, QStringLiteral("CTF"), QStringLiteral("None File"));
        return;
    }
    if (file.size() == 0) {
        wb.f.Lbl[2].setText(QStringLiteral("Data  None Record"));
        return;
    }
    const int done = CmmcBDtBFTF(wb, BinarySource{&file, file.size(), QStringLiteral("BF"), QFileInfo(path).fileName(), path},
                                 userTextFile(wb));
    // Results 2 and 3 share "File Error"; only a stop by Esc is told apart.
    if (done != 0)
        reportError(wb, QStringLiteral("CTF"), done == 1 ? QStringLiteral("ProcessStop") : QStringLiteral("File Error"));
}

void BnryQTr(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    // The mode is registered on the first call only; later calls find it and just open the prompt.
    // BnryQShw is stored as the handler of its Enter.
    if (!p.mode(kPrompt))
        p.registerMode(kPrompt, PromptMode{QString(), BnryQShw, nullptr});
    openPrompt(wb, kPrompt, QString(), QString(), 750);
}

// Codes are compared exactly, with case, so "P" and "p" are two different codes. The codes in
// plainCodes need no preparation, while each scrambled one passes through prepared() first.
void BnryQShw(Workbench& wb, const QString& text) {
    FMain& f = wb.f;
    CommState& c = commState(wb);
    static const QStringList plainCodes = {"BF", "PF", "SF", "VF", "P", "p", "B0", "B1", "B2", "B3"};
    if (text == u"[") {
        scramblePreparation(wb);
    } else if (text == u"QF" || text == u"QT" || text == u"QD") {
        if (prepared(wb))
            setBinarySource(wb, text);
    } else if (plainCodes.contains(text)) {
        setBinarySource(wb, text);
    } else if (text == u"QON") {
        if (prepared(wb)) {
            // With 1, received scrambled data is converted back to the original; QOF sets 0, and
            // the data is then kept as received.
            c.CmcRcvQSw = 1;
            f.Lbl[2].setText(QStringLiteral("Original Data Convert"));
        }
    } else if (text == u"QOF") {
        if (prepared(wb)) {
            c.CmcRcvQSw = 0;
            f.Lbl[2].setText(QStringLiteral("Original Data No Convert"));
        }
    } else if (text == u"FQT") {
        if (prepared(wb)) {
            const QString path = chooseFile(wb, kAllFilter, c.binarySourceDir);
            if (!path.isEmpty())
                binaryToText(wb, path, QStringLiteral("QF"));
        }
    } else if (text == u"QTF") {
        if (prepared(wb)) {
            const QString path = chooseFile(wb, kTextFilter, c.textSourceDir);
            // Mode 10 lets the converter undo a scrambled file whatever QON or QOF has set; mode 0
            // would refuse it without QON.
            if (!path.isEmpty())
                textToBinary(wb, path, 10);
        }
    } else {
        // An unknown code, or an empty Enter, only wipes the last message.
        f.Lbl[2].clear();
    }
}
