// The key table of the run and timer keys, their commands, and the chords the window owns.
#include "app/key_dispatch.h"
#include "app/menu_table.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/hlt.h"
#include "interp/run.h"
#include "interp/timers.h"
#include <algorithm>
#include <initializer_list>

namespace {
constexpr Qt::KeyboardModifiers kCounted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

QString keyHaltKind(const Workbench& wb) {
    return wb.f.DLLSt == 1 ? QStringLiteral("DllFrmKey") : QStringLiteral("FrmKey");
}
bool isCodeHalt(const QString& h) { return h == u"DllCode" || h == u"VBCode"; }
}  // namespace

KeyCommand dispatchKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = modifiers & kCounted;
    if (mods == kCounted)
        return KeyCommand::StopRun;
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Escape: return KeyCommand::EscHalt;
        case Qt::Key_F11: return KeyCommand::StartVB;
        case Qt::Key_F12: return KeyCommand::StartDll;
        default: return KeyCommand::None;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && key == Qt::Key_Space)
        return KeyCommand::EmergencyStop;
    if (mods == (Qt::ShiftModifier | Qt::AltModifier) && key == Qt::Key_Z)
        return KeyCommand::AllTimersOff;
    if (mods == Qt::AltModifier && key == Qt::Key_S)
        return KeyCommand::SerialSendText;
    // Shift+0 arrives as ")" on most layouts.
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && (key == Qt::Key_0 || key == Qt::Key_ParenRight))
        return KeyCommand::SerialStop;
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && key == Qt::Key_Space)
        return KeyCommand::SerialEnd;
    if (mods == Qt::ControlModifier && key == Qt::Key_T)
        return KeyCommand::MemoryToTextBox;
    if (mods == Qt::AltModifier && key == Qt::Key_X)
        return KeyCommand::ExchangeTexts;
    if (mods == Qt::AltModifier && key == Qt::Key_D)
        return KeyCommand::DataBoxToggle;
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && key == Qt::Key_B)
        return KeyCommand::BinaryInside;
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && key == Qt::Key_O)
        return KeyCommand::BinaryOutside;
    return KeyCommand::None;
}

namespace {
bool isFunctionKey(int key, std::initializer_list<int> numbers) {
    return std::any_of(numbers.begin(), numbers.end(), [key](int n) { return key == Qt::Key_F1 + n - 1; });
}
bool isOneOf(int key, std::initializer_list<int> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
bool isDigitKey(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }
}  // namespace

bool isWindowChord(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = modifiers & kCounted;
    if (dispatchKey(key, modifiers) != KeyCommand::None)
        return true;
    switch (mods.toInt()) {
    case Qt::NoModifier:
        // Help, tool windows, search, text files, pictures and the two starts.
        return isFunctionKey(key, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12});
    case Qt::ShiftModifier:
        return isFunctionKey(key, {1, 2, 3, 5, 6, 7, 8, 9, 11, 12});
    case Qt::ControlModifier:
        // The menu keys, the search keys and the cursor-position memories of the text box.
        return isDigitKey(key) || isFunctionKey(key, {2, 3, 4, 5, 6, 7, 8, 9, 12}) ||
               isOneOf(key, {Qt::Key_A, Qt::Key_B, Qt::Key_D, Qt::Key_E, Qt::Key_F, Qt::Key_H, Qt::Key_I,
                             Qt::Key_K, Qt::Key_L, Qt::Key_N, Qt::Key_O, Qt::Key_P, Qt::Key_R, Qt::Key_S,
                             Qt::Key_T, Qt::Key_W, Qt::Key_Up, Qt::Key_Down});
    case (Qt::ControlModifier | Qt::ShiftModifier).toInt():
        // Serial, modem, media, binary memories, file lists, search area and the presets.
        return isFunctionKey(key, {2, 3, 4, 5, 6, 7, 8, 9}) ||
               isOneOf(key, {Qt::Key_Space, Qt::Key_0, Qt::Key_ParenRight, Qt::Key_B, Qt::Key_C, Qt::Key_D,
                             Qt::Key_E, Qt::Key_F, Qt::Key_L, Qt::Key_O, Qt::Key_P, Qt::Key_S});
    case Qt::AltModifier:
    case (Qt::AltModifier | Qt::ShiftModifier).toInt():
        // Every Alt chord belongs to the window (the ones without a command do nothing).
        return !isOneOf(key, {Qt::Key_Alt, Qt::Key_Shift, Qt::Key_AltGr, Qt::Key_Meta});
    default:
        return false;
    }
}

const char* keyCommandMenuId(KeyCommand command) {
    switch (command) {
    case KeyCommand::EscHalt: return "PgHltKey";
    case KeyCommand::StartVB: return "QmxStVB";
    case KeyCommand::StartDll: return "QmxStDll";
    case KeyCommand::StopRun: return "PgOffKey";
    case KeyCommand::EmergencyStop: return "PgEmrgStop";
    case KeyCommand::AllTimersOff: return "AllTmrOFF";
    case KeyCommand::SerialSendText: return "CmmSndT";
    case KeyCommand::SerialStop: return "CmmRcvStp";
    case KeyCommand::SerialEnd: return "CmmEnd";
    case KeyCommand::MemoryToTextBox: return "MTxtShw";
    case KeyCommand::ExchangeTexts: return "TxtChng";
    case KeyCommand::DataBoxToggle: return nullptr;   // two menu items, chosen by the box's state
    case KeyCommand::BinaryInside: return "BnryMInShw";
    case KeyCommand::BinaryOutside: return "BnryMOtShw";
    case KeyCommand::None: break;
    }
    return nullptr;
}

void runKeyCommand(Workbench& wb, KeyCommand command) {
    const char* id = command == KeyCommand::DataBoxToggle
                         ? (wb.f.BxTxD->isVisible() ? "DtTxBxNShw" : "DtTxBxShw")
                         : keyCommandMenuId(command);
    if (const MenuItem* item = id ? findMenuItem(QString::fromLatin1(id)) : nullptr)
        runMenuItem(wb, *item);
}

void escKey(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    installTimerTicks(wb);
    m.EscSw = 1;
    if (f.PgON == 0) {
        if (f.TInput.isOpen())
            closePrompt(wb);
        return;
    }
    if ((f.PgON == 2 || f.PgON == 3) && intervalActionArmed(wb)) {
        // The interval timer has an action: the run is held at once and its countdown paused.
        f.HLTON = keyHaltKind(wb);
        HltTr(wb);
        return;
    }
    if (f.PgON == 3)
        return;
    // A run (also one whose week or date timer is armed) holds after its current command.
    if (isCodeHalt(f.HLTON))
        m.EscSw = 0;
    else
        f.HLTON = keyHaltKind(wb);
}

void stopRunKey(Workbench& wb) {
    wb.m.BsySw = 0;
    if (wb.f.PgON != 0)
        PgOfTr(wb);
}

void emergencyStop(Workbench& wb) {
    if (wb.f.PgON != 0)
        PgOfTr(wb);
    wb.m.BsySw = 0;
    // Reported as the window key handler's division by zero: "TOVEX.EXE  ProcessStop".
    reportFailure(wb, QStringLiteral("FMain_KeyDown"), rt::DivisionByZero);
}
