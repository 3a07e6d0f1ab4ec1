// The key table of the run and timer keys, their commands, and the window's key filter.
#include "app/key_dispatch.h"
#include "app/menu_table.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/hlt.h"
#include "interp/run.h"
#include "interp/timers.h"
#include <QGuiApplication>
#include <QKeyEvent>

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

KeyDispatchFilter::KeyDispatchFilter(Workbench& wb, QObject* window) : QObject(window), wb_(wb), window_(window) {}

bool KeyDispatchFilter::inWindow(QObject* o) const {
    for (; o; o = o->parent())
        if (o == window_)
            return true;
    return false;
}

bool KeyDispatchFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    // A key is delivered to the focused object first and then to its parents: take it once.
    QObject* focus = QGuiApplication::focusObject();
    if (!(watched == focus || (watched == window_ && !inWindow(focus))) || !inWindow(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyCommand command = dispatchKey(key->key(), key->modifiers());
    if (command == KeyCommand::None)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key comes to us as a key press instead of a menu shortcut.
        event->accept();
        return true;
    }
    if (key->isAutoRepeat() && command != KeyCommand::EscHalt)
        return false;
    runKeyCommand(wb_, command);
    // The text workspace keys act only: Alt+X or Alt+D would also type their letter.
    return command == KeyCommand::MemoryToTextBox || command == KeyCommand::ExchangeTexts ||
           command == KeyCommand::DataBoxToggle || command == KeyCommand::BinaryInside ||
           command == KeyCommand::BinaryOutside;
}
