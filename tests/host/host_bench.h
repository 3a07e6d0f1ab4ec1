// A language test bench for engine runs: F12 on a fresh workbench with the engine host
// installed, and the results of the run.
#pragma once
#include "host/engine_host.h"
#include "support/test_bench.h"

class HostBench {
public:
    HostBench() : wb(bench.wb()) { installEngineHost(wb); }
    // Puts the program into the program box and presses F12 once.
    RunResult f12(const QString& program) {
        wb.f.TFX->setText(program);
        wb.f.TFX->setSelStart(0);
        wb.f.BxPctrF.takePrintLog();
        QmxStDll(wb);
        return result();
    }
    // F12 again and again while the run is halted (as the batch runner resumes).
    RunResult f12ResumingHalts(const QString& program) {
        f12(program);
        for (int guard = 0; guard < 1000 && wb.f.PgON != 0 && wb.f.HLTON != u"0" && wb.m.StopSw == 0; ++guard)
            QmxStDll(wb);
        return result();
    }
    RunResult result() {
        RunResult r;
        r.printed = wb.f.BxPctrF.printLog();
        r.report = wb.f.Lbl[3].text();
        r.status = wb.f.Lbl[2].text();
        r.tmp = wb.m.TmpD[0];
        r.shadow = wb.m.TmpI[0];
        r.stopSw = wb.m.StopSw;
        return r;
    }
    TestBench bench;
    Workbench& wb;
};

// The message of the last error report (TxtM0), its lines joined with "|".
inline QString lastMessage(const Workbench& wb) {
    return QString(wb.m.TxtM[0]).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}
