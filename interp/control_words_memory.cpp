// Control words on the stores: clearing the memory banks, the text and binary memories, the
// data text box and the clipboard, copies between them, and showing or clearing the boxes.
#include "core/workbench.h"
#include "interp/control_words.h"
#include "text/data_text_box.h"
#include "interp/errors.h"

namespace {
QString clipboardText(Workbench& wb) { return wb.svc.clipboard ? wb.svc.clipboard->text() : QString(); }

void setClipboardText(Workbench& wb, const QString& text) {
    if (wb.svc.clipboard)
        wb.svc.clipboard->setText(text);
}

void clearBinaryMemory(Module& m, int n) { m.BnryM[size_t(n)] = Module::BinaryMemory{}; }

void clearJ(Module& m) {
    for (QString& j : m.MmryJ)
        j.clear();
}

// "M1D" .. "m3C": copy or append the data text or the clipboard to TxtM1..TxtM3.
bool textMemoryCopy(Workbench& wb, const QString& w) {
    if (w.size() != 3 || (w[0] != u'M' && w[0] != u'm') || w[1] < u'1' || w[1] > u'3' ||
        (w[2] != u'D' && w[2] != u'C'))
        return false;
    Module& m = wb.m;
    const int n = w[1].unicode() - u'0';
    const QString N = QString::number(n);
    const bool append = w[0] == u'm';
    const bool fromData = w[2] == u'D';
    const QString text = fromData ? dataText(wb) : clipboardText(wb);
    if (append) {
        m.TxtM[n] += text;
    } else {
        m.TxtM[n] = text;
        m.TxtMF[n] = fromData ? QStringLiteral("DtTxtBxCpy.TXT") : QStringLiteral("ClpbrdCpy.TXT");
    }
    QString msg;
    if (fromData)
        msg = QStringLiteral("[DtTxtBx]  TxtM") + N + (append ? QStringLiteral("  Add") : QStringLiteral("  Copy"));
    else
        msg = QStringLiteral("[Clipboard]  TxtM") + N + (append ? QStringLiteral(" Add") : QStringLiteral(" Copy"));
    wb.f.Lbl[2].setText(msg);
    return true;
}

// "DM0".."DM3", "CM0".."CM3", "TM1C".."TM3C", "BM1C".."BM3C".
bool numberedMemoryWord(Workbench& wb, const QString& w) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (w.size() == 3 && (w.startsWith(u"DM") || w.startsWith(u"CM")) && w[2] >= u'0' && w[2] <= u'3') {
        const int n = w[2].unicode() - u'0';
        const QString N = QString::number(n);
        if (w[0] == u'D') {
            f.DtFNm = m.TxtMF[n];
            f.Lbl[4].setText(f.DtFNm + QStringLiteral(" (DtTxtBx)"));
            DTxt32Rc(wb, m.TxtM[n]);
            f.BxTxD->setVisible(true);
            f.Lbl[2].setText(QStringLiteral("[TxtM") + N + QStringLiteral("]  DtTxtBx  Copy"));
        } else {
            setClipboardText(wb, m.TxtM[n]);
            f.Lbl[2].setText(QStringLiteral("[TxtM") + N + QStringLiteral("]    Clipboard Copy"));
        }
        return true;
    }
    if (w.size() == 4 && (w.startsWith(u"TM") || w.startsWith(u"BM")) && w[2] >= u'1' && w[2] <= u'3' &&
        w[3] == u'C') {
        const int n = w[2].unicode() - u'0';
        if (w[0] == u'T') {
            m.TxtM[n].clear();
            m.TxtMF[n].clear();
            f.Lbl[2].setText(QStringLiteral("TxtM%1 Clear").arg(n));
        } else {
            clearBinaryMemory(m, n);
            f.Lbl[2].setText(QStringLiteral("BnryM%1 Clear").arg(n));
        }
        return true;
    }
    return false;
}
}  // namespace

bool memoryWord(Workbench& wb, const QString& w) {
    Module& m = wb.m;
    FMain& f = wb.f;
    LabelModel& status = f.Lbl[2];
    if (w == u"MC") {
        m.MmryM.fill(0);
        status.setText(QStringLiteral("M Memory  Clear"));
    } else if (w == u"NC") {
        m.MmryN.fill(0);
        status.setText(QStringLiteral("N Memory  Clear"));
    } else if (w == u"XC") {
        m.MmryX.fill(0);
        m.MmryXD.fill(0);
        status.setText(QStringLiteral("X Memory  Clear"));
    } else if (w == u"JC") {
        clearJ(m);
        status.setText(QStringLiteral("J Memory  Clear"));
    } else if (w == u"MNXJC") {
        m.MmryN.fill(0);
        m.MmryM.fill(0);
        m.MmryX.fill(0);
        m.MmryXD.fill(0);
        clearJ(m);
        status.setText(QStringLiteral("Memory ( N, M, X, J )  Clear"));
    } else if (w == u"TMC") {
        m.TxtM.fill(QString());
        m.TxtMF.fill(QString());
        status.setText(QStringLiteral("TextMemory (TxtM0 ~ 3)  Clear"));
    } else if (w == u"BMC") {
        for (int n = 0; n <= 4; ++n)
            clearBinaryMemory(m, n);
        status.setText(QStringLiteral("BinaryMemory (BnryM0~3)  Clear"));
    } else if (w == u"DCb") {
        DTxt32Rc(wb, clipboardText(wb));
        f.DtFNm = QStringLiteral("Clpbrd.TXT");
        status.setText(QStringLiteral("[Clipboard]      DtTxtBx Copy"));
    } else if (w == u"dCb") {
        DTxt32Rc(wb, dataText(wb) + clipboardText(wb));
        status.setText(QStringLiteral("[Clipboard]     DtTxtBx Add"));
    } else if (w == u"CbD") {
        setClipboardText(wb, dataText(wb));
        status.setText(QStringLiteral("[DtTxtBx]     Copy to Clipboard"));
    } else if (w == u"D0") {
        f.BxTxD->setVisible(false);
    } else if (w == u"D1") {
        f.BxTxD->setVisible(true);
    } else if (w == u"PC") {
        f.BxPctrF.cls();
    } else if (w == u"DC") {
        f.BxTxD->setText(QString());
        f.DtAft.clear();
        f.DtFNm.clear();
    } else if (w == u"TC") {
        if (f.PgON != 0) {
            reportError(wb, QStringLiteral("CntrlTr"), QStringLiteral("Invalid [Program in Process]"));
            return true;
        }
        keepRecoveryText(wb);
        f.TFX->setText(QString());
    } else {
        return textMemoryCopy(wb, w) || numberedMemoryWord(wb, w);
    }
    return true;
}
