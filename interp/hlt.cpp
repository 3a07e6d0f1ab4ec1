// Entering and releasing a HLT. tmp is saved at every kind of HLT and restored at its resume;
// a program edited during a HLT by code is extracted again before it continues.
#include "interp/hlt.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/run.h"
#include "text/program_text.h"

namespace {
bool isKind(const QString& h, std::initializer_list<const char16_t*> kinds) {
    for (auto k : kinds)
        if (h == QStringView(k))
            return true;
    return false;
}
}  // namespace

void HltTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    f.THltSt = f.TQmx_PgEnd = wb.clockMs();
    if (isKind(f.HLTON, {u"DllKey", u"DllFrmKey", u"FrmKey"}))
        m.BsySw = 0;
    wb.yield();
    const int32_t shadow = m.TmpI[0];
    const double value = m.TmpD[0];
    f.NVBINI = value;
    if (isKind(f.HLTON, {u"VBCode", u"FrmKey"})) {
        f.PgPtINI = f.HltLC = m.PgPt;
    } else {
        f.HltLC = m.PgCtl[152] + 1;
    }
    f.Lbl[2].setText(intText(shadow) + QStringLiteral("  ") + numText(value) +
                     QStringLiteral("  ReOpen --> F11, F12"));
    f.DfTmQmx = (f.TQmx_PgEnd - f.TQmx_PgSt) / 1000.0;
    f.L3Cptn = QStringLiteral("HLT ") + intText(f.HltLC) + QStringLiteral("  ") + numText(f.DfTmQmx) +
               QStringLiteral("s  DLL") + numText(double(m.TmpI[9]) + m.TmpD[10]) + QStringLiteral("  VB") +
               numText(double(f.FXPGC1) + f.FXPGC2);
    f.Lbl[3].setText(f.L3Cptn);
    wb.yield();
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    if (wb.settings.cur.HltCr == 1)
        f.TFX->setSelStart(std::max(0, f.HltLC - 1));
}

void HltOfTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    m.PgCtl[190] = 0;
    f.HltOff = f.HLTON;
    if (isKind(f.HLTON, {u"DllCode", u"VBCode"}) && f.TFX->isModified() && f.GrfTr == 0) {
        QString program = extractProgram(wholeProgramText(wb));
        if (m.StopSw)
            return;
        m.PgTxt = program;
        m.PgLen = int32_t(program.size());
        m.PgByte = QByteArray(m.PgLen + 100, '\0');
        m.GrfByte = QByteArray(m.PgLen + 100, '\0');
        f.TFX->setModified(false);
    }
    f.Lbl[3].setText(QStringLiteral("HLT OFF (") + f.VBDLLTr + QStringLiteral(")  ") + f.L3Cptn);
    wb.yield();
    f.HLTON = QStringLiteral("0");
    f.LblTrSw = 0;
    m.PgCtl[150] = 9;
    m.TmpD[0] = f.NVBINI;
    f.Lbl[2].clear();
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    if (isKind(f.HltOff, {u"DllKey", u"DllCode", u"DllFrmKey"})) {
        if (wb.QmxStDllTr)
            wb.QmxStDllTr(wb);
    } else if (isKind(f.HltOff, {u"VBCode", u"FrmKey"})) {
        QmxStVBTr(wb);
    }
}
