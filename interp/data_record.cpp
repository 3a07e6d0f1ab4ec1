// Destinations of the data record and its menu items.
#include "interp/data_record.h"
#include "core/atomic_file.h"
#include "core/private_folder.h"
#include "core/menu_guard.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include <QDir>
#include <QStringEncoder>

namespace {
// DtM1AddTr compares the start of the record with this text, line end included; a record that
// begins otherwise is appended whole.
const QString kF1Line = QStringLiteral("F1\r\n");

// The three menu items need a record; without one they show "None Data".
bool hasRecord(Workbench& wb) {
    // Called first inside each menu command. On false the command returns at once, which leaves
    // the "None Data" text standing and the focus where it was.
    FMain& f = wb.f;
    if (f.QmxDt.isEmpty()) {
        f.Lbl[2].setColour(f.Lbl2Clr);
        f.Lbl[2].setText(QStringLiteral("None Data"));
        return false;
    }
    return true;
}

// Gives the focus to TFX only when it is visible, the window is not minimised and EndCr or HltCr
// is set. Without a window service the window counts as not minimised.
void focusBack(Workbench& wb) {
    FMain& f = wb.f;
    const auto& s = wb.settings.cur;
    if (f.TFX->isVisible() && !(wb.svc.window && wb.svc.window->isMinimised()) && (s.EndCr != 0 || s.HltCr != 0))
        f.TFX->setFocus();
}
}  // namespace

QString dataRecordPath(const Workbench& wb) {
    // The slash is added only where it is lacking, so "/a" and "/a/" lead to the same file. An
    // empty TmpDr gives the bare file name.
    QString dir = wb.settings.cur.TmpDr;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir + QStringLiteral("MmDtTmp.TXT");
}

void DtFlRcTr(Workbench& wb) {
    const QString path = dataRecordPath(wb);
    QStringEncoder enc("windows-31j");
    const QByteArray bytes = enc.encode(wb.f.QmxDt);
    // A file of fixed name: only in a folder no other user can write, never through a link.
    const bool ok = !checkedPrivateFolder(wb.settings.cur.TmpDr).isEmpty() &&
                    atomicReplace(path, bytes, FileKind::Work);
    // A refused folder and a failed write end in the same text; the folder is checked first and a
    // refusal skips the write.
    wb.f.Lbl[2].setText(ok ? path + QStringLiteral("   MemoryData Save") : QStringLiteral("None File"));
}

void DTxtBoxRcTr(Workbench& wb) {
    FMain& f = wb.f;
    // The name is set before Lbl[4] is composed from it.
    f.DtFNm = QStringLiteral("QmxMmryDt.TXT");
    DTxt32Rc(wb, f.QmxDt);
    f.Lbl[4].setText(f.DtFNm + QStringLiteral(" (DtTxtBx)"));
    f.Lbl[2].setText(QStringLiteral("DtTxtBx   MemoryData Record"));
}

// Unlike DTxtBoxRcTr, this sets neither DtFNm nor Lbl[4], and unlike DtM1AddTr it passes the
// record on with its "F1" line.
void DTxtBoxAddTr(Workbench& wb) {
    appendDataText(wb, wb.f.QmxDt);
    wb.f.Lbl[2].setText(QStringLiteral("DtTxtBx   Add MemoryData"));
}

void DtM1RcTr(Workbench& wb) {
    // Replaces the former text of TxtM1 together with its file name; QmxDt keeps the record for
    // other destinations.
    wb.m.TxtM[1] = wb.f.QmxDt;
    wb.m.TxtMF[1] = QStringLiteral("M1Dt.TXT");
    wb.f.Lbl[2].setText(QStringLiteral("TxtM1   MemoryData Record  ") + wb.m.TxtMF[1]);
}

void DtM1AddTr(Workbench& wb) {
    // Works on a copy, so QmxDt keeps its first line. A record of "F1", a line end and "abc" adds
    // just "abc".
    QString record = wb.f.QmxDt;
    if (record.startsWith(kF1Line))
        record.remove(0, kF1Line.size());
    wb.m.TxtM[1] += record;
    wb.f.Lbl[2].setText(QStringLiteral("TxtM1   Add MemoryData"));
}

void DtFlRc(Workbench& wb) {
    // The check for a record runs inside the guarded command, as in the other two menu items, so
    // it sees the record at the moment the command runs.
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) {
        if (!hasRecord(w))
            return;
        DtFlRcTr(w);
        focusBack(w);
    }, QStringLiteral("DtFlRc_Click"));
}

void DtClpBRc(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) {
        if (!hasRecord(w))
            return;
        // The clipboard service may be null; the copy is then skipped.
        if (w.svc.clipboard) {
            w.svc.clipboard->clear();
            w.svc.clipboard->setText(w.f.QmxDt);
        }
        w.f.Lbl[2].setText(QStringLiteral("Clipboard  Data Record"));
        focusBack(w);
    }, QStringLiteral("DtClpBRc_Click"));
}

void DtDTxtBoxRc(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) {
        if (!hasRecord(w))
            return;
        DTxtBoxRcTr(w);
        // The box is made visible before it is given the focus. focusBack comes last, so TFX takes
        // the focus over when its conditions hold.
        w.f.BxTxD->setVisible(true);
        w.f.BxTxD->setFocus();
        focusBack(w);
    }, QStringLiteral("DtDTxtBoxRc_Click"));
}
