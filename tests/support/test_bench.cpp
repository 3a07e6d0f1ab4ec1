// The language test bench.
#include "support/test_bench.h"
#include "interp/run.h"

// Runs programs on a workbench made from fake services. run fills the program box and hands over
// to rerun, which starts the interpreter, resumes it after halts and lets collect copy log, labels
// and values into a RunResult.
TestBench::TestBench() : wb_(std::make_unique<Workbench>(fakes_.services())) {
    wb_->programDir = QStringLiteral("/tmp");
    setProgramDirectory(wb_->settings, wb_->programDir);
}

RunResult TestBench::run(const QString& program, bool resumeHalts) {
    wb_->f.TFX->setText(program);
    wb_->f.TFX->setSelStart(0);
    return rerun(resumeHalts);
}

RunResult TestBench::rerun(bool resumeHalts) {
    // Takes out the log of an earlier run, so that the result holds only lines of this one.
    wb_->f.BxPctrF.takePrintLog();
    QmxStVB(*wb_);
    // A HLT that the interval timer releases is left to the timer (advance the fake clock).
    auto timerWaits = [this] { return wb_->timers[2] && wb_->timers[2]->isActive(); };
    // Resumes only while the program is active, halted and free of errors; the count bounds a
    // program that halts forever.
    for (int guard = 0; resumeHalts && guard < 100000 && wb_->f.PgON != 0 && wb_->f.HLTON != u"0" &&
                        wb_->m.StopSw == 0 && !timerWaits();
         ++guard)
        QmxStVB(*wb_);
    return collect();
}

RunResult TestBench::collect() {
    RunResult r;
    r.printed = wb_->f.BxPctrF.printLog();
    r.report = wb_->f.Lbl[3].text();
    r.status = wb_->f.Lbl[2].text();
    r.tmp = wb_->m.TmpD[0];
    r.shadow = wb_->m.TmpI[0];
    r.stopSw = wb_->m.StopSw;
    return r;
}

RunResult runProgram(const QString& program) {
    TestBench bench;
    return bench.run(program);
}
