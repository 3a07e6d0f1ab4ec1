// The window's key filter: the main window sees every key before its controls, runs the key
// commands of app/key_dispatch.h, and keeps the chords it owns from editing a text box.
#pragma once
#include <QObject>

class Workbench;
class QWidget;

// Feeds the key presses meant for the window (or a control inside it) to the dispatcher;
// installed on the application, so that it sees them before the focused control. A key that
// a menu, a popup or a dialog receives is theirs: it never reaches the dispatcher. A key that
// ran a command is consumed (only Esc goes on to the prompt box, which closes itself).
class KeyDispatchFilter : public QObject {
    Q_OBJECT
public:
    KeyDispatchFilter(Workbench& wb, QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isWindowTarget(QObject* watched) const;
    Workbench& wb_;
    QWidget* window_;
};
