// Start-up folders and the start-up sequence. TmpDr starts in a folder only this user can
// read, not in the program folder, so temporary copies of memories and texts are never
// shared with other users.
#include "app/start_up.h"
#include "app/recent_files_load.h"
#include "app/settings_file.h"
#include "app/window_layout.h"
#include "core/errors.h"
#include "core/frame_size.h"
#include "core/private_folder.h"
#include "core/settings_apply.h"
#include "core/temp_folder.h"
#include "core/workbench.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <functional>

void applyStartupFolders(Workbench& wb) {
    wb.programDir = QCoreApplication::applicationDirPath();
    setProgramDirectory(wb.settings, wb.programDir);
    wb.settingsDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/tovexe");
    const QString temp = defaultTempFolder();
    if (!temp.isEmpty())
        wb.settings.ini.TmpDr = wb.settings.cur.TmpDr = temp;
    // The picture box starts in its set colours and font, cleared.
    applyPictureBox(wb);
    wb.f.BxPctrF.cls();
}

bool querySystemVersion(std::array<int, 4>& numbers, QString& text) {
    errno = 0;
    const QString version = QSysInfo::kernelVersion();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?")).match(version);
    if (!match.hasMatch())
        return false;
    numbers = {match.captured(1).toInt(), match.captured(2).toInt(), 0, match.captured(3).toInt()};
    text = QStringLiteral("OSVr ") + match.captured(1) + u'.' + match.captured(2) + u'_' + QSysInfo::kernelType();
    return true;
}

namespace {
const QString kProc = QStringLiteral("FMain_Load");

// Step 1: screen and label metrics, the colours the window starts with.
void metricsAndColours(Workbench& wb) {
    FMain& f = wb.f;
    QSize screen(1024, 768);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* s = QGuiApplication::primaryScreen())
            screen = s->availableGeometry().size();
    const LabelMetrics m = startUpLabelMetrics(screen.width() * 15.0, screen.height() * 15.0);
    f.LblH = m.LblH;
    f.LblW = m.LblW;
    f.FSzFntDX = m.FSzFntDX;
    f.BxPctrF.setBackColor(0xC0C0C0);
    f.LblClr = 0xFF0000;    // light blue
    f.Lbl2Clr = 0x00FFFF;   // yellow
    f.Lbl[9].setColour(0x00FFFF);
    f.LPgMssg.setColour(0x00FFFF);
}

// Steps 2 and 3: scales, page counters, the program box and the labels emptied.
void emptyControls(Workbench& wb) {
    FMain& f = wb.f;
    wb.settings.cur.ScrGX = wb.settings.cur.ScrGY = 1;
    f.PgCrMvBfr = -1;
    f.PgCrMvAft = 1;
    f.TFX->setText(QString());
    for (int n : {1, 2, 3, 5, 6, 9, 10, 11, 12})
        f.Lbl[n].clear();
    f.LPgMssg.clear();
    f.LCrMv.clear();
    f.LSrRrArLmt.clear();
}

// Step 5: the system version.
void systemVersion(Workbench& wb) {
    if (!querySystemVersion(wb.f.OSVrNo, wb.f.OSVr)) {
        const int error = errno;
        reportError(wb, kProc, error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("OSVr  None"),
                    QStringLiteral("ErMsgNPg"));
    }
}

// Step 8: the state of other Parts starts afresh. The serial line's own state is made on
// first use (port closed, "CS", both queues off).
void resets(Workbench& wb) {
    FMain& f = wb.f;
    f.FSrch.ChNCrPt = f.FSrch.SrRrArLmtChN = f.FSrch.BackFChN = 1;
    f.CrsrPLnBytN = 1;
    f.CrsrTxtPt = 1;
    f.CrsrTBxDTBx1 = f.CrsrTBxDTBx2 = 1;
    f.CmcON = 0;
    f.PctrFOpnDlg = f.AddPctrFOpnDlg = 0;
    f.PreviewData = 0;
}

// Step 10: the folders the file dialogs start in.
void rememberedFolders(Workbench& wb) {
    const SettingValues& s = wb.settings.cur;
    auto& d = wb.f.dirs;
    d.TxFOpnDr = s.TxFDr;
    d.PgFOpnDr = s.PrgDr;
    d.DBFOpnDr = s.DtBDr;
    d.PcFOpnDr = d.TxtMFDr = d.BnryMFDr = s.DtFDr;
    d.TxtBoxFDr = s.PrgDr;
    d.PctrBoxFDr = s.DtFDr;
}

// Step 12: the preset remembered for the way back from Icon and the maximised forms, then
// the layout.
void windowPreset(Workbench& wb) {
    FMain& f = wb.f;
    int& st = wb.settings.cur.WndSt;
    if (st >= 2 && st <= 4) {
        f.WndwStBfr234 = int16_t(st);
    } else if (st == 5) {
        f.WndwStBfr05 = 5;
    } else if (st == 1) {
        f.WndwStBfr05 = 0;
        f.WndwStBfr234 = 2;
    } else {
        st = wb.settings.ini.WndSt = 0;
        f.WndwStBfr05 = 0;
        f.WndwStBfr234 = 2;
    }
    FrmSz(wb, st, false);
}

// Step 13: the command-line file after the layout. Only a text waiting for its run keeps
// QMXFLoadSt; anything else (opened, shown, or failed to open) is done with.
void commandLineFile(Workbench& wb) {
    FMain& f = wb.f;
    if (f.QMXFLoadSt == 0)
        return;
    wb.yield();
    LoadCmmndTr(wb, 1);
    if (f.LdDlPgSt != 1 || f.QMXFLoadSt != 2) {
        f.QMXFLoadSt = 0;
        f.LdDlPgSt = 0;
    }
}
}  // namespace

void FMainLoad(Workbench& wb, const StartUpOptions& options) {
    const std::function<void()> steps[] = {
        [&] { metricsAndColours(wb); },
        [&] { emptyControls(wb); },
        // Step 4: the program folder (set with the start-up folders) holds nothing else the
        // start needs; the engine library is found beside the program or in its lib folder.
        [&] { systemVersion(wb); },
        [&] { loadSettingsAtStartup(wb, options.iniOption, options.createMissingIni); },
        // Step 7: the recent-file list of the File menu from the lines the load kept;
        // whatever the load reported, the start goes on.
        [&] {
            wb.m.StopSw = 0;
            PrvsFile(wb);
        },
        [&] { resets(wb); },
        // Step 9: the dialog filters are the fixed texts of dialogFilter().
        [&] { rememberedFolders(wb); },
        [&] { CmdLnTr(wb, options.commandLine); },
        [&] { windowPreset(wb); },
        [&] { commandLineFile(wb); },
        [&] { TmpDrtest(wb, kProc); },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            reportCurrentException(wb, kProc);
        }
        wb.m.BsySw = 0;
    }
}
