// The mouse on the data text box: a left click with Shift and Ctrl clears the data text, and
// moving with the middle button held scrolls the program box sideways, three steps per move.
#pragma once
#include <QObject>

class QPlainTextEdit;
class Workbench;

class DataBoxMouse : public QObject {
    Q_OBJECT
public:
    // Watches the box's viewport; owned by the box.
    DataBoxMouse(Workbench& wb, QPlainTextEdit* box);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workbench& wb_;
    int lastX_ = -1;
};
