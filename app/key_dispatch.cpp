// The window's key table, the key commands that belong to no menu item, and the chords the
// window owns.
#include "app/key_dispatch.h"
#include "text/cursor_moves.h"
#include "app/menu_rows.h"
#include "app/menu_table.h"
#include "app/size_menu.h"
#include "comm/serial_menu.h"
#include "print/print_commands.h"
#include "search/search_commands.h"
#include "search/search_text.h"
#include "media/help_commands.h"
#include "comm/serial_receive.h"
#include "comm/transfer_menu.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include "db/cell_paths.h"
#include "db/db_command.h"
#include "graph/pictures_added.h"
#include "interp/errors.h"
#include "interp/hlt.h"
#include "interp/run.h"
#include "interp/timers.h"
#include <algorithm>
#include <initializer_list>

namespace {
using M = Qt::KeyboardModifier;
using K = KeyCommand;
constexpr Qt::KeyboardModifiers kCounted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kShiftAlt = Qt::ShiftModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

QString keyHaltKind(const Workbench& wb) {
    return wb.f.DLLSt == 1 ? QStringLiteral("DllFrmKey") : QStringLiteral("FrmKey");
}
bool isCodeHalt(const QString& h) { return h == u"DllCode" || h == u"VBCode"; }

// F1: the manual at the topic of the word at the cursor, taken as a search starts.
void helpOnCursorWord(Workbench& wb) {
    const ITextBox& box = *wb.f.TFX;
    helpOnKeyWord(wb, initialSearchText(box.text(), box.selStart(), box.selLength()));
}

void toggleDataBox(Workbench& wb) {
    runMenuItemById(wb, wb.f.BxTxD->isVisible() ? "DtTxBxNShw" : "DtTxBxShw");
}

// F2: the tool window used last comes back as its own key brings it.
void lastToolWindow(Workbench& wb) {
    const QString& last = wb.f.LstFrm;
    if (last == u"FSrch")
        runKeyCommand(wb, K::SearchWindow);
    else if (last == u"FPrnt")
        runKeyCommand(wb, K::PrintWindow);
    else if (last == u"FDtBs")
        runKeyCommand(wb, K::DatabaseWindow);
}

// Alt+arrows: an added picture on show moves; otherwise the program box scrolls a row up or
// down, or two columns sideways.
void altArrow(Workbench& wb, MoveKey key, int rows, int columns) {
    if (wb.f.BxPctrVVsbl > 0) {
        moveAddedPictureKey(wb, key);
        return;
    }
    if (rows)
        wb.f.TFX->scrollLines(rows);
    if (columns)
        wb.f.TFX->scrollColumns(columns);
}

// Ctrl+Up, Ctrl+Down: the data text box scrolls a row (the print preview's page box, while
// it is shown, keeps these keys; it does not exist yet, so the box always scrolls).
void scrollDataBox(Workbench& wb, int rows) { wb.f.BxTxD->scrollLines(rows); }

void pointerNotMovable(Workbench& wb) {
    wb.f.Lbl[2].setText(QStringLiteral("Pointer Move   not available on this desktop"));
}

// Shift+Alt+arrows: the mouse pointer moves by PntrMvDfN screen pixels.
void movePointer(Workbench& wb, int dx, int dy) {
    const int n = wb.f.PntrMvDfN;
    if (!wb.svc.window || !wb.svc.window->movePointer(dx * n, dy * n))
        pointerNotMovable(wb);
}

// Shift+Alt+O: the position display goes on (when off) and the pointer onto the picture box.
void pointerToPicture(Workbench& wb) {
    if (wb.f.GrfPtSw == 0)
        runMenuItemById(wb, "GrfPtON");
    if (!wb.svc.window || !wb.svc.window->pointerToPictureCentre())
        pointerNotMovable(wb);
}

// The program box's digit and page keys as plain row functions (text/cursor_moves.h).
template <void (*F)(Workbench&, int), int D>
void digitRow(Workbench& wb) {
    F(wb, D);
}
template <PageKey K, bool AtEnd>
void pageRow(Workbench& wb) {
    pageKey(wb, K, AtEnd);
}

const std::vector<WindowKey> kKeys = {
    // Runs, stops and timers.
    {Qt::Key_Escape, kNone, K::EscHalt, "PgHltKey"},
    {Qt::Key_F11, kNone, K::StartVB, "QmxStVB"},
    {Qt::Key_F12, kNone, K::StartDll, "QmxStDll"},
    {Qt::Key_Space, kCtrlAlt, K::EmergencyStop, "PgEmrgStop"},
    {Qt::Key_Z, kShiftAlt, K::AllTimersOff, "AllTmrOFF"},
    {Qt::Key_Z, kAlt, K::RunClockRestart, nullptr, restartRunClock},
    {Qt::Key_F4, kAlt, K::EndProgram, "End"},
    // Help and the tool windows.
    {Qt::Key_F1, kNone, K::Help, nullptr, helpOnCursorWord},
    {Qt::Key_F2, kNone, K::LastToolWindow, nullptr, lastToolWindow},
    {Qt::Key_F2, kShift, K::SearchWindow, nullptr, FSrchReShow},
    {Qt::Key_F2, kAlt, K::PrintWindow, nullptr, FPrntReShowKey},
    {Qt::Key_F2, kCtrl, K::DatabaseWindow, "DataBaseReShow"},
    {Qt::Key_F2, kShiftCtrl, K::DatabaseWindow, "DataBaseReShow"},
    {Qt::Key_F12, kCtrl, K::RoundTripResume, nullptr, roundTripResumeKey},
    // Search.
    {Qt::Key_F3, kNone, K::NextSearch, "SrchNxt"},
    {Qt::Key_F4, kNone, K::ReplaceAtCursor, "SrchCrRplc"},
    {Qt::Key_K, kAlt, K::SearchBase, nullptr, setBaseToCursor},
    {Qt::Key_Y, kAlt, K::SearchRearLimit, nullptr, setLimitToCursor},
    {Qt::Key_F3, kShiftCtrl, K::SearchArea, nullptr, nextSearchArea},
    // The program box, the data text box and the editor.
    {Qt::Key_Up, kAlt, K::AltUp, nullptr, [](Workbench& wb) { altArrow(wb, MoveKey::Up, -1, 0); }},
    {Qt::Key_Down, kAlt, K::AltDown, nullptr, [](Workbench& wb) { altArrow(wb, MoveKey::Down, 1, 0); }},
    {Qt::Key_Left, kAlt, K::AltLeft, nullptr, [](Workbench& wb) { altArrow(wb, MoveKey::Left, 0, -2); }},
    {Qt::Key_Right, kAlt, K::AltRight, nullptr, [](Workbench& wb) { altArrow(wb, MoveKey::Right, 0, 2); }},
    {Qt::Key_Up, kCtrl, K::DataBoxUp, nullptr, [](Workbench& wb) { scrollDataBox(wb, -1); }},
    {Qt::Key_Down, kCtrl, K::DataBoxDown, nullptr, [](Workbench& wb) { scrollDataBox(wb, 1); }},
    {Qt::Key_D, kAlt, K::DataBoxToggle, nullptr, toggleDataBox},
    {Qt::Key_X, kAlt, K::ExchangeTexts, "TxtChng"},
    {Qt::Key_B, kShiftCtrl, K::BinaryInside, "BnryMInShw"},
    {Qt::Key_O, kShiftCtrl, K::BinaryOutside, "BnryMOtShw"},
    {Qt::Key_A, kAlt, K::CursorMovePage, "CrMvP"},
    {Qt::Key_C, kAlt, K::CursorMoveUnit, nullptr, cycleCursorMoveUnit},
    {Qt::Key_J, kAlt, K::CursorMoveChar, "CrMvJ"},
    {Qt::Key_L, kAlt, K::CursorMoveRow, "CrMvG"},
    {Qt::Key_N, kAlt, K::NextRowCompare, "NxtRwCmp"},
    {Qt::Key_L, kShiftCtrl, K::FilePathList, "FPthLst"},
    // The serial line and the modem.
    {Qt::Key_S, kAlt, K::SerialSendText, "CmmSndT"},
    {Qt::Key_B, kAlt, K::SerialSendBinary, nullptr, CmmSndB_Click},
    {Qt::Key_M, kAlt, K::ModemSend, nullptr, CmmSndMdm_Click},
    {Qt::Key_Q, kAlt, K::CipherPrompt, nullptr, BnryQTr},
    {Qt::Key_0, kShiftCtrl, K::SerialStop, "CmmRcvStp"},
    {Qt::Key_ParenRight, kShiftCtrl, K::SerialStop, "CmmRcvStp"},   // Shift+0 on most layouts
    {Qt::Key_Space, kShiftCtrl, K::SerialEnd, "CmmEnd"},
    {Qt::Key_C, kShiftCtrl, K::ModemCommandMode, "CmmMdmCmnd"},
    {Qt::Key_D, kShiftCtrl, K::ModemDataMode, "CmmMdmDt"},
    // Graphs, pictures and the mouse pointer.
    {Qt::Key_F8, kAlt, K::PictureInit, "PctrBxINI"},
    {Qt::Key_F5, kAlt, K::AddedReShow, "AddPctrReShw"},
    {Qt::Key_F9, kAlt, K::PictureMemoryClear, "PctrMClr"},
    {Qt::Key_F10, kAlt, K::CoordinateOff, "GrfPtTxtOFF"},
    {Qt::Key_F11, kAlt, K::CoordinateXY, "GrfXYSet"},
    {Qt::Key_F12, kAlt, K::CoordinateXYZ, "GrfXYZSet"},
    {Qt::Key_O, kAlt, K::CentreAdded, nullptr, AddPctrCntrMv},
    {Qt::Key_C, kShiftAlt, K::PictureCut, "AddPctrShwEx"},
    {Qt::Key_L, kShiftAlt, K::DrawLine, "PctrLn"},
    {Qt::Key_M, kShiftAlt, K::PictureQuantity, "AddPctrMvDf"},
    {Qt::Key_V, kShiftAlt, K::PointerQuantity, "PntrMvDf"},
    {Qt::Key_X, kShiftAlt, K::Magnify, "AddPctrX"},
    {Qt::Key_Left, kShiftAlt, K::PointerLeft, nullptr, [](Workbench& wb) { movePointer(wb, -1, 0); }},
    {Qt::Key_Up, kShiftAlt, K::PointerUp, nullptr, [](Workbench& wb) { movePointer(wb, 0, -1); }},
    {Qt::Key_Right, kShiftAlt, K::PointerRight, nullptr, [](Workbench& wb) { movePointer(wb, 1, 0); }},
    {Qt::Key_Down, kShiftAlt, K::PointerDown, nullptr, [](Workbench& wb) { movePointer(wb, 0, 1); }},
    {Qt::Key_O, kShiftAlt, K::PointerToPicture, nullptr, pointerToPicture},
    // The media player.
    {Qt::Key_E, kShiftCtrl, K::MediaStop, "MdStop"},
    {Qt::Key_F, kShiftCtrl, K::MediaSelect, "MdFSlct"},
    {Qt::Key_P, kShiftCtrl, K::MediaPause, "MdPause"},
    {Qt::Key_S, kShiftCtrl, K::MediaPlay, "MdPlay"},
    // The window sizes: the presets without the run guard, and the ratio prompt.
    {Qt::Key_F4, kShiftCtrl, K::PresetReduced, nullptr, presetKey<5>},
    {Qt::Key_F5, kShiftCtrl, K::PresetStandard, nullptr, presetKey<0>},
    {Qt::Key_F6, kShiftCtrl, K::PresetMax, nullptr, presetKey<2>},
    {Qt::Key_F7, kShiftCtrl, K::PresetPictureMax, nullptr, presetKey<3>},
    {Qt::Key_F8, kShiftCtrl, K::PresetTextMax, nullptr, presetKey<4>},
    {Qt::Key_F9, kShiftCtrl, K::PresetIcon, nullptr, presetKey<1>},
    {Qt::Key_W, kAlt, K::RatioPrompt, "SzXYRt"},
    // Keys of the program box that the window owns as chords: the cursor-position memories,
    // the pages, the character jump and the search keys.
    {Qt::Key_0, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 0>},
    {Qt::Key_1, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 1>},
    {Qt::Key_2, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 2>},
    {Qt::Key_3, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 3>},
    {Qt::Key_4, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 4>},
    {Qt::Key_5, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 5>},
    {Qt::Key_6, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 6>},
    {Qt::Key_7, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 7>},
    {Qt::Key_8, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 8>},
    {Qt::Key_9, kAlt, K::CursorRecord, nullptr, digitRow<recordCursorPosition, 9>},
    {Qt::Key_0, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 0>},
    {Qt::Key_1, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 1>},
    {Qt::Key_2, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 2>},
    {Qt::Key_3, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 3>},
    {Qt::Key_4, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 4>},
    {Qt::Key_5, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 5>},
    {Qt::Key_6, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 6>},
    {Qt::Key_7, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 7>},
    {Qt::Key_8, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 8>},
    {Qt::Key_9, kCtrl, K::CursorRecall, nullptr, digitRow<moveToStoredPosition, 9>},
    {Qt::Key_PageUp, kAlt, K::TextPage, nullptr, pageRow<PageKey::Previous, false>},
    {Qt::Key_PageDown, kAlt, K::TextPage, nullptr, pageRow<PageKey::Next, false>},
    {Qt::Key_Home, kAlt, K::TextPage, nullptr, pageRow<PageKey::First, false>},
    {Qt::Key_End, kAlt, K::TextPage, nullptr, pageRow<PageKey::Last, false>},
    {Qt::Key_PageUp, kShiftAlt, K::TextPage, nullptr, pageRow<PageKey::Previous, true>},
    {Qt::Key_PageDown, kShiftAlt, K::TextPage, nullptr, pageRow<PageKey::Next, true>},
    {Qt::Key_Home, kShiftAlt, K::TextPage, nullptr, pageRow<PageKey::First, true>},
    {Qt::Key_End, kShiftAlt, K::TextPage, nullptr, pageRow<PageKey::Last, true>},
    {Qt::Key_A, kCtrl, K::CharacterJump, nullptr, moveToExchangeCursor},
    {Qt::Key_B, kCtrl, K::SearchKey, nullptr, cursorToPreviousHit},
    {Qt::Key_E, kCtrl, K::SearchKey, nullptr, cursorToLimit},
    {Qt::Key_K, kCtrl, K::SearchKey, nullptr, cursorToBase},
    {Qt::Key_O, kCtrl, K::SearchKey, nullptr, searchFromAreaStart},
    {Qt::Key_R, kCtrl, K::SearchKey, nullptr, toggleReplaceMode},
    {Qt::Key_F3, kCtrl, K::SearchKey, nullptr, nextSearchArea},
    {Qt::Key_F3, kShift, K::SearchKey, nullptr, toggleSearchCase},
};

const WindowKey* findKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = modifiers & kCounted;
    for (const WindowKey& row : kKeys)
        if (row.key == key && row.modifiers == mods)
            return &row;
    return nullptr;
}

const WindowKey* findCommand(KeyCommand command) {
    for (const WindowKey& row : kKeys)
        if (row.command == command)
            return &row;
    return nullptr;
}

void runRow(Workbench& wb, const WindowKey& row) {
    if (row.menuId)
        runMenuItemById(wb, row.menuId);
    else if (row.run)
        row.run(wb);
    else if (row.disabledTip)
        wb.f.Lbl[2].setText(QString::fromUtf8(row.disabledTip));
}

// A menu key whose item is not built yet: the window takes it to show the item's tooltip.
const MenuItem* disabledMenuKey(int key, Qt::KeyboardModifiers modifiers) {
    const MenuItem* item = findMenuItemByShortcut(key, modifiers);
    return item && (item->disabledTip || !item->run) ? item : nullptr;
}
}  // namespace

const std::vector<WindowKey>& windowKeyTable() { return kKeys; }

KeyCommand dispatchKey(int key, Qt::KeyboardModifiers modifiers) {
    if ((modifiers & kCounted) == kCounted)
        return KeyCommand::StopRun;
    const WindowKey* row = findKey(key, modifiers);
    return row ? row->command : KeyCommand::None;
}

const char* keyCommandMenuId(KeyCommand command) {
    if (command == KeyCommand::StopRun)
        return "PgOffKey";
    const WindowKey* row = findCommand(command);
    return row ? row->menuId : nullptr;
}

// The first row of the command (the rows that share a command run alike, but for the digit
// and page keys, which runWindowKey tells apart by their key).
void runKeyCommand(Workbench& wb, KeyCommand command) {
    if (command == KeyCommand::StopRun) {
        runMenuItemById(wb, "PgOffKey");
        return;
    }
    if (const WindowKey* row = findCommand(command))
        runRow(wb, *row);
}

bool runWindowKey(Workbench& wb, int key, Qt::KeyboardModifiers modifiers) {
    if ((modifiers & kCounted) == kCounted) {
        runKeyCommand(wb, KeyCommand::StopRun);
        return true;
    }
    if (const WindowKey* row = findKey(key, modifiers)) {
        runRow(wb, *row);
        return true;
    }
    if (const MenuItem* item = findMenuItemByShortcut(key, modifiers)) {
        runMenuItem(wb, *item);
        return true;
    }
    return false;
}

bool isWindowKey(int key, Qt::KeyboardModifiers modifiers) {
    return dispatchKey(key, modifiers) != KeyCommand::None || disabledMenuKey(key, modifiers);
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
    if (dispatchKey(key, modifiers) != KeyCommand::None || findMenuItemByShortcut(key, modifiers))
        return true;
    switch (mods.toInt()) {
    case Qt::NoModifier:
        // The function keys of the menus and the tool windows.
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
    case (Qt::ControlModifier | Qt::AltModifier).toInt():
        // Ctrl+Alt+Space is the emergency stop; nothing else of Ctrl+Alt is the window's.
        return false;
    default:
        return false;
    }
}

void escKey(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    installTimerTicks(wb);
    m.EscSw = 1;
    if (dbCancelRequest(wb))
        return;   // the database window's request in flight is stopped
    if (roundTripKey(wb, RoundTripKey::Esc))
        return;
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
    if (roundTripKey(wb, RoundTripKey::Stop))
        return;
    wb.m.BsySw = 0;
    if (wb.f.PgON != 0)
        PgOfTr(wb);
}

void emergencyStop(Workbench& wb) {
    if (roundTripKey(wb, RoundTripKey::End))
        return;
    CmmcOff(wb);   // the serial line is switched off
    if (wb.f.PgON != 0)
        PgOfTr(wb);
    wb.m.BsySw = 0;
    // Reported as the window key handler's division by zero: "TOVEX.EXE  ProcessStop".
    reportFailure(wb, QStringLiteral("FMain_KeyDown"), rt::DivisionByZero);
}

void restartRunClock(Workbench& wb) {
    wb.f.TQmx_PgSt = wb.clockMs();
    wb.f.Lbl[3].setText(QStringLiteral("0[Sec]"));
}
