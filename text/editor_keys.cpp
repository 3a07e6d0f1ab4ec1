// The key table of the program box and its commands.
#include "text/editor_keys.h"
#include "core/workbench.h"
#include "text/cursor_moves.h"

namespace {
constexpr Qt::KeyboardModifiers kCounted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

EditorKey pageCommand(int key, bool atEnd) {
    switch (key) {
    case Qt::Key_PageUp: return atEnd ? EditorKey::PagePrevEnd : EditorKey::PagePrev;
    case Qt::Key_PageDown: return atEnd ? EditorKey::PageNextEnd : EditorKey::PageNext;
    case Qt::Key_Home: return atEnd ? EditorKey::PageFirstEnd : EditorKey::PageFirst;
    case Qt::Key_End: return atEnd ? EditorKey::PageLastEnd : EditorKey::PageLast;
    default: return EditorKey::None;
    }
}
}  // namespace

EditorKeyHit editorKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = modifiers & kCounted;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (mods == Qt::NoModifier && key == Qt::Key_Insert)
        return {EditorKey::Overwrite};
    if (mods == (Qt::ShiftModifier | Qt::AltModifier))
        return {pageCommand(key, true)};
    if (mods == Qt::AltModifier) {
        if (digit)
            return {EditorKey::Record, key - Qt::Key_0};
        return {pageCommand(key, false)};
    }
    if (mods == Qt::ControlModifier) {
        if (digit)
            return {EditorKey::MoveStored, key - Qt::Key_0};
        if (key == Qt::Key_A)
            return {EditorKey::ExchangeCursor};
    }
    return {};
}

void runEditorKey(Workbench& wb, const EditorKeyHit& hit) {
    switch (hit.command) {
    case EditorKey::None: return;
    case EditorKey::Overwrite: toggleOverwrite(wb); return;
    case EditorKey::PagePrevEnd: pageKey(wb, PageKey::Previous, true); return;
    case EditorKey::PageNextEnd: pageKey(wb, PageKey::Next, true); return;
    case EditorKey::PageFirstEnd: pageKey(wb, PageKey::First, true); return;
    case EditorKey::PageLastEnd: pageKey(wb, PageKey::Last, true); return;
    case EditorKey::PagePrev: pageKey(wb, PageKey::Previous, false); return;
    case EditorKey::PageNext: pageKey(wb, PageKey::Next, false); return;
    case EditorKey::PageFirst: pageKey(wb, PageKey::First, false); return;
    case EditorKey::PageLast: pageKey(wb, PageKey::Last, false); return;
    case EditorKey::Record: recordCursorPosition(wb, hit.digit); return;
    case EditorKey::MoveStored: moveToStoredPosition(wb, hit.digit); return;
    case EditorKey::ExchangeCursor: moveToExchangeCursor(wb); return;
    case EditorKey::CycleUnit: cycleCursorMoveUnit(wb); return;
    }
}

void toggleOverwrite(Workbench& wb) {
    FMain& f = wb.f;
    f.editor.InsrtKy = f.editor.InsrtKy ? 0 : 1;
    f.TFX->setOverwrite(f.editor.InsrtKy != 0);
    f.Lbl[5].setText(f.editor.InsrtKy ? QStringLiteral("Ovrwrt") : QString());
}

bool refreshesCursorDisplay(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Backspace: case Qt::Key_Delete: case Qt::Key_Tab: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        return true;
    default:
        break;
    }
    // Blank, printable and punctuation keys (typing, with or without Shift).
    return key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
}

void showStatusCaptions(Workbench& wb) {
    FMain& f = wb.f;
    const LabelModel* labels[] = {&f.Lbl[5], &f.Lbl[6], &f.Lbl[7], &f.Lbl[8], &f.Lbl[9],
                                  &f.LCrMv,  &f.Lbl[12], &f.Lbl[11], &f.Lbl[10], &f.LPgMssg};
    QStringList captions;
    for (const LabelModel* l : labels)
        captions << l->text();
    if (wb.svc.dialogs)
        wb.svc.dialogs->message(QStringLiteral(" "), captions.join(QStringLiteral("  ")), IDialogs::Buttons::Ok);
}
