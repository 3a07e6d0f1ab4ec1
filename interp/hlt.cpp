// Entering and releasing a HLT. tmp is saved at every kind of HLT and restored at its resume;
// a program edited during a HLT by code is extracted again before it continues. An Esc HLT
// while the interval timer has an action pauses the timer; the first release restarts it.
#include "interp/hlt.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/run.h"
#include "interp/timers.h"
#include "core/cursor_display.h"
#include "text/paged_text.h"
#include <algorithm>

namespace {
bool isKeyHalt(const QString& h) { return h == u"DllKey" || h == u"DllFrmKey" || h == u"FrmKey"; }
bool isCodeHalt(const QString& h) { return h == u"DllCode" || h == u"VBCode"; }
bool isBuiltInHalt(const QString& h) { return h == u"VBCode" || h == u"FrmKey"; }

// Ticks wait while the HLT is being recorded (HltTr lets events run).
struct Recording {
    explicit Recording(FMain& f) : f_(f), was_(f.HltTrOn) { f_.HltTrOn = 1; }
    ~Recording() { f_.HltTrOn = was_; }
    FMain& f_;
    int16_t was_;
};
}  // namespace

void HltTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    Recording recording(f);
    if (!intervalActionArmed(wb))
        f.Tmr2Sw = 0;
    f.THltSt = f.TQmx_PgEnd = wb.clockMs();
    const bool keyHalt = isKeyHalt(f.HLTON);
    if (keyHalt) {
        if (wb.timers[2] && wb.timers[2]->isActive()) {
            f.TmrScHltTm = f.TmDl - wb.clockMs();
            f.Lbl[10].setText(QStringLiteral("HLT"));
            wb.timers[2]->stop();
        }
        m.BsySw = 0;
    }
    // The position is recorded before events run, so that nothing seen meanwhile is lost.
    f.HltLX = m.TmpI[0];
    f.HltDX = m.TmpD[0];
    f.NVBINI = m.TmpD[0];
    if (isBuiltInHalt(f.HLTON))
        f.PgPtINI = f.HltLC = m.PgPt;
    else
        f.HltLC = m.PgCtl[152] + 1 + (f.GrfTr == 1 ? f.GrfStDll : 0);   // engine: a graph block runs from GrfStDll
    wb.yield();

    if (f.Tmr2Sw != 0) {
        if (keyHalt) {
            f.HltSX = QStringLiteral("Tm ReOpen --> F11, F12");
            f.Lbl[2].setText(f.HltSX);
        }
    } else {
        f.HltSX = intText(f.HltLX) + QStringLiteral("  ") + numText(f.HltDX) + QStringLiteral("  ReOpen --> F11, F12");
        f.Lbl[2].setText(f.HltSX);
    }
    f.DfTmQmx = (f.TQmx_PgEnd - f.TQmx_PgSt) / 1000.0;
    f.L3Cptn = QStringLiteral("HLT ") + intText(f.HltLC) + QStringLiteral("  ") + numText(f.DfTmQmx) +
               QStringLiteral("s  DLL") + numText(double(m.TmpI[9]) + m.TmpD[10]) + QStringLiteral("  VB") +
               numText(double(f.FXPGC1) + f.FXPGC2);
    f.Lbl[3].setText(f.L3Cptn);
    wb.yield();
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    if (wb.settings.cur.HltCr == 1) {
        placeCursor(wb, std::max(1, f.HltLC));
        updateCursorDisplay(wb);
    }

    if (f.Tmr2Sw == 1 || f.Tmr2Sw == 2 || f.Tmr2Sw == 11) {
        if (f.Tmr2Sw == 1)
            f.Tmr2Sw = 11;
        // With an interval action armed, the timer decides when the run goes on.
        if (f.HLTON == u"DllKey" || f.HLTON == u"DllFrmKey")
            f.HLTON = QStringLiteral("DllCode");
        else if (f.HLTON == u"FrmKey")
            f.HLTON = QStringLiteral("VBCode");
    }
}

void HltOfTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    f.DfTmHlt = (wb.clockMs() - f.THltSt) / 1000.0;
    m.PgCtl[190] = 0;
    f.HltOff = f.HLTON;
    if (isCodeHalt(f.HLTON) && f.TFX->isModified() && f.GrfTr == 0) {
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

    const bool serialRelease = f.CmcHLTOff == 2;
    if (serialRelease)
        f.CmcRcvHLTOffSw = 0;
    if (!serialRelease && f.Lbl[10].text() == u"HLT") {
        // An Esc HLT paused the interval timer: restart only the timer; the run stays halted
        // until it fires.
        f.Lbl[10].setText(QStringLiteral("Tm"));
        f.TmDl = wb.clockMs() + f.TmrScHltTm;
        f.HLTON = f.HltOff;
        startTimer2(wb);
        if (wb.svc.window)
            wb.svc.window->setBusyCursor(false);
        return;
    }
    f.Lbl[2].clear();
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    if (serialRelease) {
        // The serial receiver listens again before the run goes on (it may send or wait again).
        f.CmcHLTOff = 0;
        if (f.CmcON == 112 && wb.serial.rearm)
            wb.serial.rearm(wb);
    }
    if (f.HltOff == u"DllKey" || f.HltOff == u"DllCode" || f.HltOff == u"DllFrmKey") {
        if (wb.QmxStDllTr)
            wb.QmxStDllTr(wb);
    } else if (isBuiltInHalt(f.HltOff)) {
        QmxStVBTr(wb);
    }
}

void PgOfShw0(Workbench& wb) {
    wb.f.Lbl[2].setText(QStringLiteral("Program End Need"));
    wb.f.Lbl[4].setText(QStringLiteral("Program End Need"));
}

void PgHltShw0(Workbench& wb) {
    wb.f.Lbl[2].setText(QStringLiteral("Program End or HLT(Code)   Need"));
    wb.f.Lbl[4].setText(QStringLiteral("Program End or HLT(Code)   Need"));
}
