// The settings menu commands.
#include "app/settings_menu.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "app/settings_file.h"
#include "app/settings_record.h"
#include "comm/serial_settings.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/frame_size.h"
#include "core/settings_apply.h"
#include "core/temp_folder.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "text/text_files.h"
#include "interp/control_words_desktop.h"
#include "interp/dump_format.h"
#include "interp/run.h"
#include "text/binary_memories.h"
#include "text/text_memories.h"
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
void warn(Workbench& wb, const QString& text) {
    wb.f.Lbl[2].setText(text);
    wb.f.Lbl[2].setColour(wb.f.Lbl2Clr);
}

// Saves the whole text of TFX to its file (asked for when it has none), in the form the file
// was read in. False when cancelled or failed (reported).
bool saveProgramBox(Workbench& wb) {
    FMain& f = wb.f;
    QString path = f.TFXFNm;
    TextFormat format = f.TFXFmt;
    if (path.isEmpty()) {
        path = wb.svc.dialogs ? wb.svc.dialogs->saveFile(QStringLiteral("TextBox Save"), f.dirs.TxtBoxFDr,
                                                         dialogFilter(DialogFilter::TxtIC))
                              : QString();
        if (path.isEmpty()) {
            wb.m.StopSw = rt::Cancelled;
            return false;
        }
        format = TextFormat{};
    }
    const TextFileWritten w = writeTextFile(path, f.TFX->text(), format);
    if (!w.ok) {
        reportFailure(wb, QStringLiteral("INIFEd_Click"), rt::PathFileAccess, w.error);
        return false;
    }
    f.TFXFNm = path;
    f.TFXFmt = w.format;
    f.TFX->setEdited(false);
    return true;
}

// Opens the settings file in TFX as a text file of type INI (the whole text at once).
void openSettingsInTextBox(Workbench& wb) {
    TextFileContent read = readTextFile(wb.iniPath);
    if (read.status == TextRead::NoFile)
        throwFailure(QFileInfo::exists(wb.iniPath) ? rt::PathFileAccess : rt::FileNotFound);
    if (reportUnreadText(wb, read, QStringLiteral("TxtFOpn")) != FileOutcome::Done)
        return;
    showOpenedText(wb, wb.iniPath, std::move(read));
    wb.f.FlTyp = ftype::Ini;
}

void startOuterEditor(Workbench& wb) {
    INIFOpn(wb);   // a missing file ends the command through its error
    wb.m.WkTxt.clear();
    const QString command = FlNmTr(wb.settings.cur.INIEP).text;   // its window digit is not used
    QStringList parts = QProcess::splitCommand(command);
    if (parts.isEmpty() || parts.first().isEmpty()) {
        warn(wb, QStringLiteral("None Path for Editor"));
        return;
    }
    const QString program = parts.takeFirst();
    parts << wb.iniPath;
    if (wb.svc.window)
        wb.svc.window->minimise();
    QString error;
    if (!controlDesktop(wb).startProgram(program, parts, WindowStyle::Maximised, &error)) {
        if (wb.svc.window)
            wb.svc.window->showWindow();
        warn(wb, QStringLiteral("Editor Start Incorrect  [") + program + u']');
    }
}
}  // namespace

void SetShwPctr(Workbench& wb) {
    FrmSz(wb, 3, false);
    if (wb.clearPictureBox)
        wb.clearPictureBox(wb);   // "Picture Box   Clear": the picture and its name go too
    else
        wb.f.BxPctrF.cls();
    SetShw(wb, 1);
}

void SetShwDtTxt(Workbench& wb) {
    FrmSz(wb, 3, false);
    showSettingsInDataBox(wb);
}

void INIFNew(Workbench& wb) {
    FMain& f = wb.f;
    if (!QFileInfo(wb.iniPath).isFile()) {
        reportError(wb, QStringLiteral("INIFNew_Click"), QStringLiteral("Path Incorrect"), QStringLiteral("ErMsgNPg"));
        return;
    }
    f.Lbl[3].clear();
    f.Lbl[2].setColour(f.LblClr);
    INILoad(wb);
    if (wb.m.StopSw)
        return;
    if (!MDtRcTr(wb))
        return;
    // The serial settings are checked and put into effect (the port goes off).
    if (!CmmStINI0(wb, 0) || wb.m.StopSw)
        return;
    // The database window lets go of its connection, so its next command reconnects with
    // the settings just loaded.
    if (f.FDtBsVsbl == 1 && dtbsIfAny(wb))
        DBCnctOFF(wb);
    PgINI(wb);
    f.Lbl[2].setText(QStringLiteral("Initialize on INIFile"));
    TmpDrtest(wb);
}

void TxtMClear(Workbench& wb) { clearTextMemories(wb); }
void BnryMClear(Workbench& wb) { clearBinaryMemories(wb); }

void INIFRc(Workbench& wb) { recordSettings(wb); }

void INIFEd(Workbench& wb) {
    FMain& f = wb.f;
    if (wb.settings.cur.INIEd == 0) {
        startOuterEditor(wb);
        return;
    }
    if (f.TFX->isEdited() && wb.svc.dialogs) {
        const auto answer = wb.svc.dialogs->message(QStringLiteral("TovexE"), QStringLiteral("TextBox  Changed  --> Save "),
                                                    IDialogs::Buttons::YesNoCancel);
        if (answer == IDialogs::Answer::Cancel)
            return;
        if (answer == IDialogs::Answer::Yes && !saveProgramBox(wb))
            return;
    }
    FrmSz(wb, 4, false);
    openSettingsInTextBox(wb);
}

void setSettingsEditor(Workbench& wb, int iniEd) {
    wb.settings.cur.INIEd = iniEd;
    wb.settings.ini.INIEd = iniEd;
}

void setPictureRedraw(Workbench& wb, int pctrR) {
    wb.settings.cur.PctrR = pctrR;
    wb.f.BxPctrF.setAutoRedraw(pctrR != 0);
    wb.f.Lbl[2].setText(pctrR ? QStringLiteral("Image Auto Record ON  ( PctrR = 1 )")
                              : QStringLiteral("Image Image Auto Record OFF  ( PctrR = 0 )"));
}
