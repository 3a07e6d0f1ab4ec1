// Workbench: one running instance of the program's logic. It owns the module state, the
// main window's members, the settings and the program timers, and holds the desktop services.
#pragma once
#include "core/fmain.h"
#include "core/module.h"
#include "core/settings.h"
#include "ui/services.h"
#include <QStringList>
#include <array>
#include <memory>

class ControlDesktop;
class QTemporaryDir;
struct CommState;

// What the rest of the program asks of the serial line (comm/), set by installSerial():
// every hook may be null while the serial line is not installed.
struct SerialHooks {
    void (*off)(Workbench&) = nullptr;            // CmmcOff: close the port, reset its state
    void (*rearm)(Workbench&) = nullptr;          // re-arm the receiver after a released HLT
    QString (*state)(Workbench&) = nullptr;       // the state shown by a click on Lbl2
    bool (*apply)(Workbench&, int mode) = nullptr; // CmmStINI0(mode) after a `#` setting
    QString (*portText)(Workbench&) = nullptr;     // what Lbl3Cmmc shows: the port settings
    QString (*transferText)(Workbench&) = nullptr; // what Lbl4Cmmc shows: the transfer settings
};

class FDtBs;
class FPrnt;

class Workbench {
public:
    explicit Workbench(Services services);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

private:
    std::unique_ptr<Module> modulePtr_;
    std::unique_ptr<FMain> fmainPtr_;

public:
    Module& m;
    FMain& f;
    Settings settings;
    Services svc;
    // Timer1..Timer6 of the main window (index 0 unused): serial poll, Tm, Tw, Td,
    // delayed re-show, event tick.
    std::array<std::unique_ptr<ITimer>, 7> timers;
    // The folder of the program (settings defaults, manual, temporary files).
    QString programDir;
    // The folder of the settings file (run-time settings: never a temporary folder); set at start-up.
    QString settingsDir;
    // The folder the folder settings (TxFDr, PrgDr, DtFDr, DtBDr) default to: the program
    // folder in a portable install, else the home folder; empty: programDir.
    QString defaultDir;
    // The settings file QMX.INI in use (app/settings_file.h); empty when there is none.
    QString iniPath;
    // The private scratch folder of this run inside TempDrTr (core/scratch_folder.h);
    // null until first used. Removed with the workbench.
    std::unique_ptr<QTemporaryDir> scratch;
    // More folders the file commands never delete in, remove or rename (core/path_check.h),
    // besides the root, the home, program, settings and library folders.
    QStringList extraProtectedFolders;

    // Engine runs, set by the engine host: the F12 start, and the continuation after a HLT.
    void (*QmxStDll)(Workbench&) = nullptr;
    void (*QmxStDllTr)(Workbench&) = nullptr;
    // The engine entry SbDl (engine/sbdl.h) this workbench calls; null: libqmx.so, loaded at the
    // first engine run. Tests put a scripted engine here.
    int32_t (*SbDlEntry)(int32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                         int32_t*, double*, double*, double*, uint8_t*) = nullptr;
    // Displays of a binary memory's staging file that later subsystems provide: the added-
    // picture box (pictures) and the inner media player (media). Null: not available yet.
    void (*showAddedPicture)(Workbench&, const QString& path) = nullptr;
    void (*playInnerMedia)(Workbench&, const QString& path) = nullptr;
    // The picture subsystem's procedures the language and the settings reach (graph/
    // pictures_install.h): a picture file opened into the main box or as the added picture
    // (false: no such file), and the clear of the picture box. Null: not installed.
    bool (*openPictureFile)(Workbench&, const QString& path, bool added) = nullptr;
    void (*clearPictureBox)(Workbench&) = nullptr;
    // The layout steps of FrmSz (app/frame_layout.h): the controls placed for a preset, and
    // for a normal preset not laid out in place the window sized and centred. Null: no window.
    void (*layOutFrame)(Workbench&, int preset, bool inPlace) = nullptr;
    // The database window's settings text put into effect at once (DBSetTr, set by
    // installDatabase); null while the database window is not installed.
    void (*applyDBSet)(Workbench&) = nullptr;
    // Minimises the database window while it is in use (set by installDatabase).
    void (*minimiseDatabaseWindow)(Workbench&) = nullptr;
    // The database window's state (db/fdtbs.h), made on first use by dtbsOf().
    std::unique_ptr<FDtBs, void (*)(FDtBs*)> dtbs{nullptr, nullptr};
    // The print window's state (print/fprnt.h), made on first use by prntOf().
    std::unique_ptr<FPrnt, void (*)(FPrnt*)> prnt{nullptr, nullptr};
    // Control words (interp/control_words_desktop.h): the desktop they use; null: the real one.
    ControlDesktop* controlDesktop = nullptr;
    // The serial line's state (comm/comm_state.h), made on first use, and its hooks.
    std::unique_ptr<CommState, void (*)(CommState*)> comm{nullptr, nullptr};
    SerialHooks serial;

    double clockMs() const;
    void yield();
    // Stops Timer1..Timer6.
    void stopTimers();
};
