// Entry point of tovexe: the main window, or a batch run with --batch.
#include "db/db_install.h"
#include "graph/pictures_install.h"
#include "app/batch.h"
#include "app/main_window.h"
#include "app/recent_files_load.h"
#include "app/settings_file.h"
#include "app/shut_down.h"
#include "app/start_up.h"
#include "text/program_file.h"
#include "comm/serial_receive.h"
#include "comm/serial_words.h"
#include "core/workbench.h"
#include "interp/control_words_session_window.h"
#include "host/engine_host.h"
#include "media/media_commands.h"
#include "ui/qt/qt_media_player.h"
#include "ui/qt/qt_services.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstdio>

namespace {
// Services for a run without a window: dialogs are answered as cancelled.
class BatchDialogs : public IDialogs {
public:
    // The stream is held by reference, so it must outlive this object; main declares it before the
    // dialogs in the batch branch.
    explicit BatchDialogs(QTextStream& err) : err_(err) {}
    QString openFile(const QString& title, const QString&, const QString&) override { return refuse(title); }
    QString saveFile(const QString& title, const QString&, const QString&) override { return refuse(title); }
    // Reports the refusal and returns false with the caller's font untouched; the colour and the
    // input text passed by reference are likewise never written.
    bool chooseFont(QFont&) override { refuse(QStringLiteral("font")); return false; }
    bool chooseColour(int&, const QString& title) override { refuse(title.isEmpty() ? QStringLiteral("colour") : title); return false; }
    // The text goes to standard error so that it is not lost, and the answer is Cancel whichever
    // buttons were offered.
    Answer message(const QString& title, const QString& text, Buttons) override {
        err_ << title << ": " << text << "\n";
        return Answer::Cancel;
    }
    bool input(const QString& title, const QString&, QString&) override { refuse(title); return false; }

private:
    // Logs what was asked for and returns a null string, which openFile and saveFile hand on as
    // their result; the bool dialogs drop it and return false.
    QString refuse(const QString& what) {
        err_ << "tovexe: no dialog in a batch run (" << what << ")\n";
        return QString();
    }
    QTextStream& err_;
};

class NoWindow : public IWindow {
public:
    bool isMinimised() const override { return false; }
    void showWindow() override {}
    void setBusyCursor(bool) override {}
};

// The program's icon in its rendered sizes (docs/icons, built into the program).
QIcon programIcon() {
    QIcon icon;
    // Both %1 marks take the same number, so 16 loads :/icons/hicolor/16x16/apps/tovexe.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/tovexe.png").arg(size), QSize(size, size));
    return icon;
}

// Looks for an exact match in the raw arguments, skipping the program name; it is needed because
// the option parser runs only after QApplication exists.
bool hasArg(int argc, char** argv, const char* arg) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], arg) == 0)
            return true;
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    const bool batch = hasArg(argc, argv, "--batch");
    // The information options print and exit: like batch runs they need no display.
    bool infoOnly = false;
    for (const char* option : {"--help", "-h", "-?", "--help-all", "--version", "-v"})
        infoOnly = infoOnly || hasArg(argc, argv, option);
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    if ((batch || infoOnly) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovexe"));
    QApplication::setApplicationVersion(QStringLiteral(TOVEXE_VERSION));
    // The desktop matches the window to tovexe.desktop, and with it to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tovexe"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "TovexE, a workbench for numerical calculation.\n\n"
        "FILE may be followed by marks, as arguments of their own or in one quoted argument:\n"
        "  '*'  run the text in the engine once it is loaded (quote it: a shell expands a bare *)\n"
        "  N#   open the window with size preset N (0 Standard, 1 Icon, 2 Max, 3 PictureBox Max,\n"
        "       4 TextBox Max, 5 Reduced)\n"
        "A FILE that exists is taken as it stands, marks or not in its name."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption batchOpt(QStringLiteral("batch"), QStringLiteral("Run FILE without a window and exit."));
    QCommandLineOption engineOpt(QStringLiteral("engine"), QStringLiteral("Run in the engine (F12) instead of the built-in interpreter."));
    QCommandLineOption iniOpt(QStringLiteral("ini"), QStringLiteral("Use FILE as the settings file."), QStringLiteral("FILE"));
    QCommandLineOption pngOpt(QStringLiteral("png"), QStringLiteral("Save the picture box to OUT.png (batch)."), QStringLiteral("OUT.png"));
    QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Save the data text box to OUT.txt (batch)."), QStringLiteral("OUT.txt"));
    QCommandLineOption verboseOpt(QStringLiteral("verbose"),
                                  QStringLiteral("Also write every status text (Lbl2, Lbl4) to standard error (batch)."));
    QCommandLineOption runOpt(QStringLiteral("run"), QStringLiteral("Run FILE in the engine once it is loaded (as the mark '*')."));
    QCommandLineOption presetOpt(QStringLiteral("preset"), QStringLiteral("Open the window with size preset N (as the mark N#)."),
                                 QStringLiteral("N"));
    parser.addOptions({batchOpt, engineOpt, iniOpt, pngOpt, dataOpt, verboseOpt, runOpt, presetOpt});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Program or text file to open or run."));
    // parse() only reports errors and never exits by itself, so help and version are handled by
    // hand below. A bad option ends with status 2 even when --help is also given.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "tovexe: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("tovexe %s\n", TOVEXE_VERSION);
        return 0;
    }

    // These services serve both modes and are passed on by pointer. They are declared after the
    // application and before the workbench, so they are destroyed after the workbench and before
    // the application.
    QtClock clock;
    QtYield yield;
    QtClipboard clipboard;
    QtTimerFactory timers;
    QtMediaPlayer player;
    // Marks given as arguments of their own are in this list too, not just the file name.
    const QStringList files = parser.positionalArguments();

    if (parser.isSet(batchOpt)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        // A separate mark counts as a second argument here: a file name followed by '*' is refused
        // with status 2.
        if (files.size() != 1) {
            err << "tovexe: --batch needs exactly one FILE\n";
            return 2;
        }
        BatchDialogs dialogs(err);
        NoWindow window;
        Services services{&clock, &yield, &clipboard, &dialogs, &window, &timers, &player};
        BatchOptions options;
        options.programFile = files.first();
        // An option that was not given yields an empty string here, as for the two output paths
        // below.
        options.iniFile = parser.value(iniOpt);
        options.pngOut = parser.value(pngOpt);
        options.dataOut = parser.value(dataOpt);
        options.engine = parser.isSet(engineOpt);
        options.verbose = parser.isSet(verboseOpt);
        return runBatch(options, services, out, err);
    }

    // Stands for "no preset given"; negative values are refused below, so no --preset argument can
    // produce it.
    int preset = -10;
    if (parser.isSet(presetOpt)) {
        bool ok = false;
        // toInt returns 0 for text that is no number, and 0 is a real preset (Standard), so ok has
        // to be tested as well: "abc" ends with status 2 instead of opening Standard.
        preset = parser.value(presetOpt).toInt(&ok);
        if (!ok || preset < 0 || preset > 9) {
            std::fprintf(stderr, "tovexe: --preset takes a digit 0..5\n");
            return 2;
        }
    }

    QtDialogs dialogs;
    // The window service stays null until the MainWindow constructor puts its own in place, so
    // nothing run before that may call it.
    Services services{&clock, &yield, &clipboard, &dialogs, nullptr, &timers, &player};
    // Must be declared before the window: locals are destroyed in reverse order, and the
    // MainWindow destructor still writes its texts back into the workbench.
    Workbench wb(services);
    installEngineHost(wb);
    installSerial(wb);
    installDatabase(wb);
    installPictures(wb);
    installMedia(wb);
    installSessionConfirmation();
    applyStartupFolders(wb);
    QApplication::setWindowIcon(programIcon());
    // The constructor already lays the window out from the WndSt held at this point, before
    // FMainLoad receives the settings file option.
    MainWindow window(wb);   // installs its own window service
    StartUpOptions start;
    start.iniOption = parser.value(iniOpt);
    start.commandLine = readCommandLine(files, parser.isSet(runOpt), preset);
    // Arguments that could not be used are only reported; the start goes on without them.
    for (const QString& a : start.commandLine.ignored)
        std::fprintf(stderr, "tovexe: ignored argument %s\n", qPrintable(a));
    // Start-up always completes: the window comes up whatever the settings or the file did.
    FMainLoad(wb, start);
    // Start-up may have shown the window already; this covers the case where it did not.
    if (!window.isVisible())
        window.show();
    const int status = app.exec();
    // A normal close runs FMainUnload in closeEvent and then hides the window, so this test keeps
    // the unload from running twice. A minimised window still counts as visible.
    if (window.isVisible())
        FMainUnload(wb);   // the program ended without the window's close
    // Done while the workbench and the media player both still exist; they are destroyed when main
    // returns.
    uninstallMedia(wb);
    return status;
}
