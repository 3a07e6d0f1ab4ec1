// FXPGDLL and the pieces: commands the engine hands back (code 9) run one at a time in the
// built-in interpreter on PgTxt, at the engine's position (plus the block start inside a
// graph block); the engine then continues after the last character the command consumed.
#include "core/workbench.h"
#include "host/engine_host.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/fxpg.h"
#include <cstring>

namespace {
using namespace qmx;

const QString kDllVb = QStringLiteral("DLL+VB");

int32_t base(const FMain& f) { return f.GrfTr == 1 ? f.GrfStDll : 0; }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool runActive(const Workbench& wb) { return wb.m.StopSw == 0 && wb.f.PgON != 0 && wb.f.PgSt == 1; }

// "@": the conversion display of the built-in interpreter, PgPt on the "@".
bool atPiece(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const int32_t b = base(f);
    const double before = m.TmpD[tmpd::kTmp];
    m.PgPt = m.PgCtl[pgctl::kPosition] + b + 1;
    m.NmbrX = before;
    VBTr1(wb);
    if (m.StopSw)
        return false;
    m.PgCtl[pgctl::kPosition] = m.PgPt - 1 - b;
    m.PgCtl[pgctl::kMode] = sameBits(before, m.TmpD[tmpd::kTmp]) ? mode::kAfterPiece : mode::kNewTmp;
    f.FXPGC2 += 1;
    return runActive(wb);
}
}  // namespace

bool runPiece(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const int32_t b = base(f);
    const double before = m.TmpD[tmpd::kTmp];
    // FXPG starts with the character at PgPt: the one after the engine's last consumed one.
    m.PgPt = m.PgCtl[pgctl::kPosition] + b + 2;
    FXPG(wb);
    if (m.StopSw != 0 || f.PgON == 0 || f.PgSt != 1)
        return false;
    m.PgCtl[pgctl::kPosition] = m.PgPt - 1 - b;
    if (!sameBits(before, m.TmpD[tmpd::kTmp]))
        m.PgCtl[pgctl::kMode] = mode::kNewTmp;   // the command loaded tmp
    // A HLT asked for meanwhile (Esc) holds after this command; the resume goes on after it.
    return f.HLTON == u"0";
}

bool FXPGDLL(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    f.VBDLLTr = kDllVb;
    const int32_t request = m.PgCtl[pgctl::kRequest];
    bool goOn = false;
    try {
        syncPatchedText(wb);
        if (f.GrfTr == 1 && request != '@') {
            // Inside a graph block only "@" pieces run; the position names the request.
            const bool onRequest = request == 'P';
            m.PgPt = m.PgCtl[pgctl::kPosition] + base(f) + (onRequest ? 1 : 2);
            reportError(wb, QStringLiteral("DLLPg"), QStringLiteral("gS[gs]~gE  Between    Non Code"));
        } else if (request == '@') {
            m.PgCtl[pgctl::kVersion] = kEngineVersion;
            m.PgCtl[pgctl::kBuild] = kEngineBuild;
            goOn = atPiece(wb);
        } else {
            // "P" (with "J" or any other character) stands on the request character: the
            // piece starts there; every other request was left before it.
            if (request == 'P')
                m.PgCtl[pgctl::kPosition] -= 1;
            goOn = runPiece(wb);
        }
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("FXPGDLL"));
        goOn = false;
    }
    m.PgCtl[pgctl::kRequest] = m.PgCtl[pgctl::kRequestNext] = m.PgCtl[pgctl::kVersion] = 0;
    return goOn;
}
