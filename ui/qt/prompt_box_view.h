// PromptBoxView: the prompt box TInput in the window, a one-line edit floating over the main
// window's central area and bound to the workbench's prompt-box model (core/prompt_box.h).
#pragma once
#include <QLineEdit>
#include <QPointer>
#include <memory>

class Workbench;

class PromptBoxView : public QLineEdit {
    Q_OBJECT
public:
    // The box floats in overlay; it is placed above lbl1 (left edge by tfx) or just below the
    // top of picture, as the model says. It takes over the model's box while it lives.
    PromptBoxView(Workbench& wb, QWidget* overlay, QWidget* lbl1, QWidget* picture, QWidget* tfx);
    ~PromptBoxView() override;

    // Width (the model's, in twips) and position for the model's place.
    void place();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Box;
    Workbench& wb_;
    std::unique_ptr<Box> box_;
    QPointer<QWidget> overlay_, lbl1_, picture_, tfx_;
};
