// The serial line's hooks, control words and menu commands.
#include "comm/serial_words.h"
#include "comm/comm_state.h"
#include "comm/modem.h"
#include "comm/serial_receive.h"
#include "comm/serial_send.h"
#include "comm/serial_settings.h"
#include "comm/transfer_menu.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "interp/control_registry.h"
#include "interp/hlt.h"

namespace {
// Any value of CmcON but 112 gives the fixed OFF text without touching the line's state. At 112
// the text is CmcMssg.
QString serialStateText(Workbench& wb) {
    if (wb.f.CmcON != 112)
        return QStringLiteral("RS-232C OFF");
    // Must run before the return: it sets CmcMssg from the last line event, and without it an
    // older message would be shown.
    CmmcEvntShw(wb);
    return commState(wb).CmcMssg;
}

// Each handler ignores the string it is handed. Several words share one routine and differ only in
// its argument: CR, MRC and MRD call CmmcStrt with 0, 1 and 2, while CTS, CBS and MCS pass
// CmmcSndSt different texts.
void registerWords() {
    registerControlWord(QStringLiteral("CTS"), [](Workbench& wb, const QString&) { CmmcSndSt(wb, QStringLiteral("T")); });
    registerControlWord(QStringLiteral("CR"), [](Workbench& wb, const QString&) { CmmcStrt(wb, 0); });
    registerControlWord(QStringLiteral("CRK"), [](Workbench& wb, const QString&) { CmmcRcvRc(wb); });
    registerControlWord(QStringLiteral("CRT"), [](Workbench& wb, const QString&) { CmmcRcvHLTOff(wb); });
    registerControlWord(QStringLiteral("CE"), [](Workbench& wb, const QString&) { CmmEnd(wb); });
    registerControlWord(QStringLiteral("CBS"), [](Workbench& wb, const QString&) { CmmcSndSt(wb, QStringLiteral("B")); });
    registerControlWord(QStringLiteral("CBF"), [](Workbench& wb, const QString&) { CBFTr(wb); });
    registerControlWord(QStringLiteral("CTF"), [](Workbench& wb, const QString&) { CTFTr(wb); });
    registerControlWord(QStringLiteral("MRC"), [](Workbench& wb, const QString&) { CmmcStrt(wb, 1); });
    registerControlWord(QStringLiteral("MRD"), [](Workbench& wb, const QString&) { CmmcStrt(wb, 2); });
    // CRJ and CR0 only set and clear this switch; neither starts a receive or touches the port.
    registerControlWord(QStringLiteral("CRJ"), [](Workbench& wb, const QString&) { commState(wb).CmcMdmRcvJSw = 1; });
    registerControlWord(QStringLiteral("CR0"), [](Workbench& wb, const QString&) { commState(wb).CmcMdmRcvJSw = 0; });
    registerControlWord(QStringLiteral("MA"), [](Workbench& wb, const QString&) { CmmMdmA(wb); });
    registerControlWord(QStringLiteral("MCS"), [](Workbench& wb, const QString&) { CmmcSndSt(wb, QStringLiteral("MdmSndC")); });
    registerControlWord(QStringLiteral("MCM"), [](Workbench& wb, const QString&) { CmmMdmCmnd(wb); });
    registerControlWord(QStringLiteral("MDM"), [](Workbench& wb, const QString&) { CmmMdmDt(wb); });
    registerControlWord(QStringLiteral("MH0"), [](Workbench& wb, const QString&) { CmmMdmH0(wb); });
    registerControlWord(QStringLiteral("MH1"), [](Workbench& wb, const QString&) { CmmMdmH1(wb); });
    registerControlWord(QStringLiteral("CI"), [](Workbench& wb, const QString&) {
        // The port is closed and the loaded settings taken over before mode 0 applies both
        // strings. The label is written only if that succeeded and StopSw is still 0, so a refusal
        // doesn't show as an initialised line.
        INICmmc(wb);
        if (CmmStINI0(wb, 0) && wb.m.StopSw == 0)
            wb.f.Lbl[2].setText(QStringLiteral("RS-232C  Initialize"));
    });
}
}  // namespace

void installSerial(Workbench& wb, SerialLineFactory factory) {
    // The static initialiser runs once per process, so the words and the apply step are registered
    // once however many workbenches are installed. The factory and the hooks below are set on
    // every call, for the workbench given.
    static const bool registered = (registerWords(), registerApplyStep(ApplySlot::Serial, &INICmmc), true);
    (void)registered;
    commState(wb).factory = std::move(factory);
    wb.serial.off = &CmmcOff;
    // Does nothing while the line is off, so a caller need not test CmcON first.
    wb.serial.rearm = [](Workbench& w) {
        if (w.f.CmcON == 112)
            CmmcRcvSt(w);
    };
    wb.serial.state = &serialStateText;
    wb.serial.apply = [](Workbench& w, int mode) { return CmmStINI0(w, mode); };
    wb.serial.portText = &portSettingsText;
    wb.serial.transferText = &transferSettingsText;
    // Comes last, so the factory and all hooks are already in place when the settings are first
    // taken over.
    INICmmc(wb);
}

