// The program box's own key, the refresh rule of the cursor display and the Alt+click box.
#include "text/editor_keys.h"
#include "core/workbench.h"

namespace {
// Separates recognising a key from acting on it: editorKey only names the command, and
// runEditorKey carries it out. Overwrite mode lives in InsrtKy, from which the box and Lbl5 are
// set. The refresh rule changes nothing and just answers for a key, while the captions are
// gathered from the labels at the moment of the call.
constexpr Qt::KeyboardModifiers kCounted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
}  // namespace

EditorKeyHit editorKey(int key, Qt::KeyboardModifiers modifiers) {
    // The mask drops the other modifier bits, so Insert on the numeric keypad, which Qt marks with
    // its own bit, counts too.
    if ((modifiers & kCounted) == Qt::NoModifier && key == Qt::Key_Insert)
        return {EditorKey::Overwrite};
    return {};
}

void runEditorKey(Workbench& wb, const EditorKeyHit& hit) {
    if (hit.command == EditorKey::Overwrite)
        toggleOverwrite(wb);
}

void toggleOverwrite(Workbench& wb) {
    FMain& f = wb.f;
    f.editor.InsrtKy = f.editor.InsrtKy ? 0 : 1;
    f.TFX->setOverwrite(f.editor.InsrtKy != 0);
    f.Lbl[5].setText(f.editor.InsrtKy ? QStringLiteral("Ovrwrt") : QString());
}

bool refreshesCursorDisplay(int key, Qt::KeyboardModifiers modifiers) {
    // These keys answer true whatever the modifiers, so Ctrl+Left refreshes, while a letter with
    // Ctrl reaches the last test and gives false.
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
    // The array order is the order of the captions in the message.
    const LabelModel* labels[] = {&f.Lbl[5], &f.Lbl[6], &f.Lbl[7], &f.Lbl[8], &f.Lbl[9],
                                  &f.LCrMv,  &f.Lbl[12], &f.Lbl[11], &f.Lbl[10], &f.LPgMssg};
    QStringList captions;
    for (const LabelModel* l : labels)
        captions << l->text();
    if (wb.svc.dialogs)
        wb.svc.dialogs->message(QStringLiteral(" "), captions.join(QStringLiteral("  ")), IDialogs::Buttons::Ok);
}
