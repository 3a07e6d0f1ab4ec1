// The program box's window side: the cursor display and the caret markers follow the box's
// signals (coalesced into one refresh per event-loop pass), the mouse actions in TFX (Alt+
// click, the middle-button drag), and the clicks on Lbl5 and LCrMv.
#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

class Workbench;
class QPlainTextEdit;
class QLabel;

class EditorWindow : public QObject {
    Q_OBJECT
public:
    // Watches the box (owned by it) and creates the two marker labels over it.
    EditorWindow(Workbench& wb, QPlainTextEdit* tfx);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // How many refreshes ran (a burst of changes gives one).
    int refreshes() const { return refreshes_; }

private:
    void refresh();
    Workbench& wb_;
    QPointer<QPlainTextEdit> tfx_;
    QLabel* markX_ = nullptr;   // LSrX, on the top edge at the caret's column
    QLabel* markY_ = nullptr;   // LSrY, on the left edge at the caret's row
    QTimer later_;
    int lastY_ = -1;
    int refreshes_ = 0;
};
