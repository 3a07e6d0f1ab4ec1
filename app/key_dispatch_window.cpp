// The main window's key filter: keys meant for the window run their command once, at their
// first receiver; keys of menus, popups and dialogs are left to them.
#include "app/key_dispatch_window.h"
#include "app/key_dispatch.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

KeyDispatchFilter::KeyDispatchFilter(Workbench& wb, QWidget* window) : QObject(window), wb_(wb), window_(window) {}

bool KeyDispatchFilter::isWindowTarget(QObject* watched) const {
    // While a menu, a popup or a modal dialog is open, the keys are theirs.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_ || qobject_cast<QMenuBar*>(widget))
        return false;
    // A key is delivered to the focused widget first and then to its parents: take it at the
    // first receiver only (the window itself when nothing in it has the focus).
    QWidget* focus = QApplication::focusWidget();
    return widget == focus || (widget == window_ && (!focus || focus->window() != window_));
}

bool KeyDispatchFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    if (!isWindowTarget(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ownKey = isWindowKey(key->key(), key->modifiers());
    const bool windowChord = isWindowChord(key->key(), key->modifiers());
    if (type == QEvent::ShortcutOverride) {
        if (ownKey) {
            // The key comes to us as a key press instead of a menu shortcut.
            event->accept();
            return true;
        }
        // Not accepted: a menu shortcut of the chord runs, else it comes as a key press
        // (and never as an editing key of the focused box).
        return windowChord;
    }
    if (!ownKey)
        return windowChord;   // consumed: the chord is the window's, not an edit
    const KeyCommand command = dispatchKey(key->key(), key->modifiers());
    if (!key->isAutoRepeat() || command == KeyCommand::EscHalt)
        runWindowKey(wb_, key->key(), key->modifiers());
    // Esc also goes on to the prompt box, which closes itself when it is still open.
    return !(command == KeyCommand::EscHalt && watched->objectName() == u"TInput");
}
