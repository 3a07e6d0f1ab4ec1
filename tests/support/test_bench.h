// A workbench on fake services for language tests: run a program as F11 would (a HLT is
// resumed at once, as the batch runner does) and read back the transcript and labels.
#pragma once
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QString>
#include <QStringList>
#include <memory>

struct RunResult {
    QStringList printed;   // the picture box's print log, one entry per printed line
    QString report;        // Lbl3 after the run
    QString status;        // Lbl2 after the run
    double tmp = 0;
    int shadow = 0;
    int stopSw = 0;
    // The printed lines joined with "|", handy for table tests.
    QString transcript() const { return printed.join(QLatin1Char('|')); }
};

class TestBench {
public:
    TestBench();
    Workbench& wb() { return *wb_; }
    FakeServices& fakes() { return fakes_; }
    // Puts the program into the program box (line ends LF or CR LF) and runs it with F11; a HLT
    // is resumed at once unless the interval timer will release it.
    RunResult run(const QString& program, bool resumeHalts = true);
    // Runs again with what is in the program box now.
    RunResult rerun(bool resumeHalts = true);

private:
    RunResult collect();
    FakeServices fakes_;
    std::unique_ptr<Workbench> wb_;
};

// One call: a fresh workbench runs the program.
RunResult runProgram(const QString& program);
