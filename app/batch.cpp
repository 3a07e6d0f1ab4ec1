// The batch runner. A HLT is resumed at once, as F11 would; the transcript is the picture
// box's print log, one printed line per output line.
#include "app/batch.h"
#include "graph/pictures_install.h"
#include "app/settings_file.h"
#include "app/start_up.h"
#include "core/atomic_file.h"
#include "core/temp_folder.h"
#include "core/text_file.h"
#include "comm/serial_receive.h"
#include "comm/serial_words.h"
#include "core/workbench.h"
#include "media/media_commands.h"
#include "host/engine_host.h"
#include "interp/run.h"
#include "interp/timers.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {
// A text with line ends as output lines: CR LF, CR and LF each end a line.
void writeLines(QTextStream& s, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    s << text << "\n";
}

// --verbose: every text Lbl2 and Lbl4 show goes to `err` as it is shown, while `echo` lives.
void echoStatusLabels(Workbench& wb, QTextStream& err, QObject& echo) {
    for (int n : {2, 4}) {
        LabelModel& label = wb.f.Lbl[n];
        QObject::connect(&label, &LabelModel::changed, &echo, [&label, &err, shown = QString()]() mutable {
            if (label.text() == shown)
                return;   // a change of colour or tool tip
            shown = label.text();
            if (!shown.isEmpty()) {
                writeLines(err, shown);
                err.flush();
            }
        });
    }
}
}  // namespace

int runBatch(const BatchOptions& options, Services services, QTextStream& out, QTextStream& err) {
    const TextFileContent read = readTextFile(options.programFile);
    if (read.status != TextRead::Read) {
        const char* why = read.status == TextRead::NotText    ? "not a standard text file"
                          : read.status == TextRead::TooLarge ? "too large"
                                                              : "no readable regular file";
        err << "tovexe: cannot read " << options.programFile << ": " << why << "\n";
        return 2;
    }
    const QString& program = read.text;
    Workbench wb(services);
    auto echo = std::make_unique<QObject>();
    if (options.verbose)
        echoStatusLabels(wb, err, *echo);
    applyStartupFolders(wb);
    // The settings file is read as a window start reads it, but never created or written.
    loadSettingsAtStartup(wb, options.iniFile, false);
    TmpDrtest(wb, QStringLiteral("FMain_Load"));
    wb.f.BxPctrF.resize(800, 400);
    setWholeProgramText(wb, program);
    wb.f.TFX->setSelStart(0);

    installEngineHost(wb);   // --engine: the run goes through libqmx (F12)
    installSerial(wb);
    installPictures(wb);
    installMedia(wb);
    if (options.engine)
        QmxStDll(wb);
    else
        QmxStVB(wb);
    // Halts are resumed at once unless the interval timer releases them; timers are waited for.
    const QStringList armedTimers = serveHaltsAndTimers(wb);
    waitForMediaEnd(wb);   // a sound the program started is heard to its end
    uninstallMedia(wb);

    for (const QString& line : wb.f.BxPctrF.printLog())
        writeLines(out, line);
    out.flush();
    echo.reset();   // the run report stays the last line
    err << wb.f.Lbl[3].text() << "\n";
    for (const QString& line : armedTimers)
        err << "tovexe: " << line << "\n";
    err.flush();
    if (wb.f.CmcON == 112)
        CmmcOff(wb);   // the port closes at the end of the run

    int status = wb.m.StopSw == 10000 ? 1 : 0;
    if (!options.pngOut.isEmpty()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const ReplaceResult written = wb.f.BxPctrF.image().save(&buffer, "PNG")
                                          ? atomicReplace(options.pngOut, png)
                                          : ReplaceResult{ReplaceResult::Failed, options.pngOut, QString()};
        if (!written) {
            err << "tovexe: cannot write " << written.error << "\n";
            status = 2;
        }
    }
    if (!options.dataOut.isEmpty()) {
        const ReplaceResult written = atomicReplace(options.dataOut, dataText(wb).toUtf8());
        if (!written) {
            err << "tovexe: cannot write " << written.error << "\n";
            status = 2;
        }
    }
    return status;
}
