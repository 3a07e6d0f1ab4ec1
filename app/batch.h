// The batch runner: runs a program file without a window and reports what the picture box
// printed (standard output, one line per printed line) and the run report (standard error).
#pragma once
#include "ui/services.h"
#include <QString>
#include <QTextStream>

struct BatchOptions {
    QString programFile;
    QString iniFile;
    QString pngOut;
    QString dataOut;
    bool engine = false;
    // Also write every text that Lbl2 and Lbl4 show to the error stream, before the run report.
    bool verbose = false;
};

// Exit status: 0 a normal end or "E", 1 the run stopped with an error, 2 a usage or file error.
int runBatch(const BatchOptions& options, Services services, QTextStream& out, QTextStream& err);
