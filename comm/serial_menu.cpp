// The serial menu commands: each runs under the program guard with StrtINI, as every menu
// command does. The port choice sets CmDv<n> for the port of CmSet.
#include "comm/serial_menu.h"
#include "comm/comm_state.h"
#include "comm/modem.h"
#include "comm/serial_receive.h"
#include "comm/serial_send.h"
#include "comm/serial_settings.h"
#include "core/menu_guard.h"
#include "core/workbench.h"
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QString>
#include <QStringList>

namespace {
// Routes the serial menu commands and keys to the receive, send and modem code, wrapping each in
// the program guard together with the procedure name it passes on. The handlers hold almost no
// logic: small lambdas supply a start mode or send kind where the target needs one. The port
// choice is the exception: it lists the ports, asks for a device and stores the answer in the
// settings and in CommState, where CmmcStrt reads it when it next opens the line.
void guarded(Workbench& wb, void (*command)(Workbench&), const char* procedure) {
    runMenuCommand(wb, MenuGuard::Program, command, QString::fromLatin1(procedure));
}

// The by-id link of a device, if there is one ("/dev/serial/by-id/usb-...").
QString byIdLink(const QString& device) {
    // QDir::System is needed because Qt counts device nodes, and links to them, as system files;
    // QDir::Files alone would leave them out.
    const QDir dir(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (link.isSymLink() && QFileInfo(link.symLinkTarget()).canonicalFilePath() == QFileInfo(device).canonicalFilePath())
            return link.absoluteFilePath();
    return QString();
}
}  // namespace

QString portChoices() {
    QStringList lines;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        QString line = p.systemLocation();
        if (!p.description().isEmpty())
            line += QStringLiteral("  ") + p.description();
        // Both ids are padded to four hex digits, so 0x1a is shown as 001a.
        if (p.hasVendorIdentifier() && p.hasProductIdentifier())
            line += QStringLiteral("  %1:%2").arg(p.vendorIdentifier(), 4, 16, QLatin1Char('0')).arg(p.productIdentifier(), 4, 16, QLatin1Char('0'));
        const QString link = byIdLink(p.systemLocation());
        if (!link.isEmpty())
            line += QStringLiteral("  ") + link;
        lines << line;
    }
    if (lines.isEmpty())
        lines << QStringLiteral("(no serial port found)");
    return lines.join(u'\n');
}

void CmmINI_Click(Workbench& wb) {
    guarded(wb, [](Workbench& w) {
        INICmmc(w);
        if (CmmStINI0(w, 0))
            w.f.Lbl[2].setText(QStringLiteral("RS-232C Initialize"));
    }, "CmmINI_Click");
}

// Mode 0 is a direct line: CmmcStrt sends the receive start message to the peer. Modes 1 and 2
// below go through modemStart instead, and CmmRcvDtMdRStTr uses mode 3 to reopen.
void CmmRcvSt_Click(Workbench& wb) { guarded(wb, [](Workbench& w) { CmmcStrt(w, 0); }, "CmmRcvSt_Click"); }
void CmmRcvRc_Click(Workbench& wb) { guarded(wb, CmmcRcvRc, "CmmRcvRc_Click"); }
void CmmRcvReOpen_Click(Workbench& wb) { guarded(wb, CmmRcvDtMdRStTr, "CmmRcvDtMdRStTr_Click"); }
void CmmRcvStp_Click(Workbench& wb) { guarded(wb, CmmRcvStp, "CmmRcvStp_Click"); }
void CmmEnd_Click(Workbench& wb) { guarded(wb, CmmEnd, "CmmEnd_Click"); }
void CmmSndT_Click(Workbench& wb) {
    guarded(wb, [](Workbench& w) { startSend(w, QStringLiteral("T")); }, "CmmSndT_Click");
}

void CmmRcvStCmd_Click(Workbench& wb) { guarded(wb, [](Workbench& w) { CmmcStrt(w, 1); }, "CmmRcvStCmd_Click"); }
void CmmRcvStDt_Click(Workbench& wb) { guarded(wb, [](Workbench& w) { CmmcStrt(w, 2); }, "CmmRcvStDt_Click"); }
void CmmMdmCmnd_Click(Workbench& wb) { guarded(wb, CmmMdmCmnd, "CmmMdmCmnd_Click"); }
void CmmMdmDt_Click(Workbench& wb) { guarded(wb, CmmMdmDt, "CmmMdmDt_Click"); }
void CmmMdmH1_Click(Workbench& wb) { guarded(wb, CmmMdmH1, "CmmMdmH1_Click"); }
void CmmMdmH0_Click(Workbench& wb) { guarded(wb, CmmMdmH0, "CmmMdmH0_Click"); }
void CmmMdmA_Click(Workbench& wb) { guarded(wb, CmmMdmA, "CmmMdmA_Click"); }
void CmmLnOff_Click(Workbench& wb) { guarded(wb, CmmLineOff, "CmmLnOff_Click"); }
void CmmSndMdm_Click(Workbench& wb) {
    guarded(wb, [](Workbench& w) { startSend(w, QStringLiteral("MdmSndC")); }, "CmmSndMdm_Click");
}

void CmmPrtSlct_Click(Workbench& wb) {
    guarded(wb, [](Workbench& w) {
        if (!w.svc.dialogs)
            return;
        CommState& c = commState(w);
        const int port = c.CmcPrt;
        // The current device is the preset answer. Cancelling the dialog returns before anything
        // is stored.
        QString device = portDevice(w, port);
        const QString prompt = QStringLiteral("COM%1  Device  ( Path )\n\n").arg(port) + portChoices();
        if (!w.svc.dialogs->input(QStringLiteral("Serial Port Select"), prompt, device))
            return;
        device = device.trimmed();
        // A line of the list may be pasted whole: the device is its first word.
        device = device.section(u' ', 0, 0);
        // An empty answer passes and is stored, leaving the device to portDevice below. "ttyUSB0"
        // is refused for its missing slash, while a pasted "/dev/ttyUSB0  USB Serial" has already
        // been cut to "/dev/ttyUSB0".
        if (!device.isEmpty() && !device.startsWith(u'/')) {
            w.f.Lbl[2].setText(QStringLiteral("Device Path Incorrect  ( /dev/... )"));
            return;
        }
        // Both copies of the settings change together, so the running values and the ini values
        // agree on this port. A line that is already open is not touched here.
        w.settings.ini.CmDv[size_t(port)] = w.settings.cur.CmDv[size_t(port)] = device;
        c.device = portDevice(w, port);
        w.f.Lbl[2].setText(QStringLiteral("CmDv%1 = ").arg(port) + c.device);
        w.f.Lbl[3].setToolTip(c.device);
    }, "CmmPrtSlct_Click");
}
