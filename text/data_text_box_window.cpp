// The data text box's mouse actions.
#include "text/data_text_box_window.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include <QMouseEvent>
#include <QPlainTextEdit>

// Filters the mouse events of the box's viewport before the box sees them. Returning true swallows
// the clearing click and the middle-button events; everything else goes on to the box. A drag runs
// from press through moves to release, with lastX_ carrying the previous position between them.
DataBoxMouse::DataBoxMouse(Workbench& wb, QPlainTextEdit* box) : QObject(box), wb_(wb) {
    box->viewport()->installEventFilter(this);
}

bool DataBoxMouse::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int x = int(mouse->position().x());
    if (type == QEvent::MouseButtonPress) {
        const Qt::KeyboardModifiers mods =
            mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // The modifiers must match exactly, so Shift+Ctrl+Alt with a left click does not clear the
        // text.
        if (mouse->button() == Qt::LeftButton && mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
            clearDataText(wb_);
            return true;
        }
        if (mouse->button() == Qt::MiddleButton) {
            lastX_ = x;
            return true;
        }
    } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::MiddleButton)) {
        // A lastX_ of -1 means no drag has begun, and the first move then only records its
        // position. Going from x 120 to 117 scrolls by -3; the distance moved does not count.
        if (lastX_ >= 0 && x != lastX_)
            wb_.f.TFX->scrollColumns(x < lastX_ ? -3 : 3);
        lastX_ = x;
        return true;
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::MiddleButton) {
        lastX_ = -1;
        return true;
    }
    return QObject::eventFilter(watched, event);
}
