// Destinations of the data record and its menu items.
#include "interp/data_record.h"
#include "core/atomic_file.h"
#include "core/private_folder.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include <QDir>
#include <QStringEncoder>

namespace {
const QString kF1Line = QStringLiteral("F1\r\n");

// The common start of the three menu items; false: refused or busy.
bool menuStart(Workbench& wb) {
    FMain& f = wb.f;
    if (f.PgON != 0 && f.HLTON == u"0") {
        f.Lbl[2].setText(QStringLiteral("Program End Need"));
        f.Lbl[4].setText(QStringLiteral("Program End Need"));
        return false;
    }
    if (wb.m.BsySw)
        return false;
    if (f.QmxDt.isEmpty()) {
        f.Lbl[2].setColour(f.Lbl2Clr);
        f.Lbl[2].setText(QStringLiteral("None Data"));
        return false;
    }
    return true;
}

void focusBack(Workbench& wb) {
    FMain& f = wb.f;
    const auto& s = wb.settings.cur;
    if (f.TFX->isVisible() && !(wb.svc.window && wb.svc.window->isMinimised()) && (s.EndCr != 0 || s.HltCr != 0))
        f.TFX->setFocus();
}
}  // namespace

QString dataRecordPath(const Workbench& wb) {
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
    wb.f.Lbl[2].setText(ok ? path + QStringLiteral("   MemoryData Save") : QStringLiteral("None File"));
}

void DTxtBoxRcTr(Workbench& wb) {
    FMain& f = wb.f;
    f.DtFNm = QStringLiteral("QmxMmryDt.TXT");
    DTxt32Rc(wb, f.QmxDt);
    f.Lbl[4].setText(f.DtFNm + QStringLiteral(" (DtTxtBx)"));
    f.Lbl[2].setText(QStringLiteral("DtTxtBx   MemoryData Record"));
}

void DTxtBoxAddTr(Workbench& wb) {
    appendDataText(wb, wb.f.QmxDt);
    wb.f.Lbl[2].setText(QStringLiteral("DtTxtBx   Add MemoryData"));
}

void DtM1RcTr(Workbench& wb) {
    wb.m.TxtM[1] = wb.f.QmxDt;
    wb.m.TxtMF[1] = QStringLiteral("M1Dt.TXT");
    wb.f.Lbl[2].setText(QStringLiteral("TxtM1   MemoryData Record  ") + wb.m.TxtMF[1]);
}

void DtM1AddTr(Workbench& wb) {
    QString record = wb.f.QmxDt;
    if (record.startsWith(kF1Line))
        record.remove(0, kF1Line.size());
    wb.m.TxtM[1] += record;
    wb.f.Lbl[2].setText(QStringLiteral("TxtM1   Add MemoryData"));
}

void DtFlRc(Workbench& wb) {
    if (!menuStart(wb))
        return;
    DtFlRcTr(wb);
    focusBack(wb);
}

void DtClpBRc(Workbench& wb) {
    if (!menuStart(wb))
        return;
    if (wb.svc.clipboard) {
        wb.svc.clipboard->clear();
        wb.svc.clipboard->setText(wb.f.QmxDt);
    }
    wb.f.Lbl[2].setText(QStringLiteral("Clipboard  Data Record"));
    focusBack(wb);
}

void DtDTxtBoxRc(Workbench& wb) {
    if (!menuStart(wb))
        return;
    DTxtBoxRcTr(wb);
    wb.f.BxTxD->setVisible(true);
    wb.f.BxTxD->setFocus();
    focusBack(wb);
}
