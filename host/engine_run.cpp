// Starting an engine run: the F12 menu item QmxStDll, the run start and HLT continuation
// QmxStDllTr, and the hooks that let the rest of the program reach them.
#include "core/workbench.h"
#include "host/engine_host.h"
#include "interp/errors.h"
#include "interp/hlt.h"
#include "interp/run.h"
#include "text/paged_text.h"
#include <algorithm>

namespace {
using namespace qmx;

// The engine of this workbench, or the failure report of the loop when there is none.
SbDlFunction engineEntry(Workbench& wb) {
    if (wb.SbDlEntry)
        return wb.SbDlEntry;
    QString error;
    SbDlFunction entry = loadedEngine(error);
    if (!entry) {
        wb.f.Lbl[2].setText(error);
        wb.f.VBDLLTr = QStringLiteral("DLL");
        wb.m.pendingError = RuntimeError{48, QStringLiteral("Error in loading DLL  (") + error + QStringLiteral(")")};
        wb.m.ErrSX.clear();
        wb.m.ErrSN = QStringLiteral("DLLPg");
        ErrEXE(wb, QStringLiteral("OnEr"));
    }
    return entry;
}

// A new run: the run state, the program bytes and the start mode.
bool startRun(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const int16_t dllSt = f.DLLSt, dllTr = f.DLLTr;
    const QString vbDllTr = f.VBDLLTr;
    f.VBDLLTr = QStringLiteral("DLL");
    f.DLLSt = 1;
    f.DLLTr = 1;
    if (!PgStTr1(wb)) {
        f.DLLSt = dllSt;
        f.DLLTr = dllTr;
        f.VBDLLTr = vbDllTr;
        return false;
    }
    m.EscSw = 0;
    f.GrfStDll = f.GrfEndDll = 0;
    DllTxtRc(wb);
    PgStTr2(wb);
    m.PgCtl[pgctl::kRangeStart] = 0;
    m.PgCtl[pgctl::kStop] = 0;
    m.PgCtl[pgctl::kPosition] = 0;
    m.PgCtl[pgctl::kMode] = mode::kRunStart;
    m.TmpI[tmpi::kBudget] = std::max(1, wb.settings.cur.OtCnt);
    if (wb.settings.cur.PgStP == 1) {
        m.PgCtl[pgctl::kMode] = mode::kRunAtPosition;
        m.PgCtl[pgctl::kPosition] = std::clamp<int32_t>(cursorCharacter(wb) - 1, 0, m.PgLen) - 1;
    }
    if (f.PgStCntrl >= 0) {
        // The label in the text as it is now, by the engine's own rule; an undefined label
        // starts at the text start, as the built-in interpreter does.
        const int32_t at = engineLabelOffset(reinterpret_cast<const uint8_t*>(m.PgByte.constData()), m.PgLen,
                                             std::min(f.PgStCntrl, qmx::kMaxLabel));
        m.PgCtl[pgctl::kMode] = at >= 0 ? mode::kRunAtPosition : mode::kRunStart;
        m.PgCtl[pgctl::kPosition] = std::max(at, 0);
        f.PgStCntrl = -2;
    }
    return true;
}

// After a HLT: the bytes follow the (possibly re-extracted) text; mode 9 was set by HltOfTr.
void resumeRun(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    f.Lbl[2].clear();
    m.EscSw = 0;
    f.HltOff = QStringLiteral("0");
    if (f.GrfTr != 1)
        DllTxtRc(wb);
}
}  // namespace

void QmxStDllTr(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    f.CallName = QStringLiteral("DLL");
    try {
        if (f.PgStCntrl < 0 && f.HltOff != u"0" && f.PgON != 0) {
            resumeRun(wb);
        } else if (!startRun(wb)) {
            return;
        }
        SbDlFunction entry = engineEntry(wb);
        if (!entry)
            return;
        DLLPg(wb, entry);
        if (m.StopSw == 10000 || f.PgON == 0 || f.PgSt != 1)
            return;
        // The loop left with the run still active: a HLT, else a stop (never a run that
        // stays active with nothing driving it).
        syncPatchedText(wb);
        if (f.HLTON != u"0" && m.StopSw == 0)
            HltTr(wb);
        else
            PgOfTr(wb);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("QmxStDllTr"));
    }
}

void QmxStDll(Workbench& wb) {
    startFromMenu(wb, QmxStDllTr);
}

void installEngineHost(Workbench& wb) {
    wb.QmxStDll = &QmxStDll;
    wb.QmxStDllTr = &QmxStDllTr;
}
