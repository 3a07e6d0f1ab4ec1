// The print tool window FPrnt in Qt: it mirrors the logic's FPrnt (print/fprnt.h), feeds its
// clicks, typing and keys to print/print_commands.h, and shows the preview page over the
// main window.
#pragma once
#include <QHash>
#include <QWidget>
#include <memory>

class Workbench;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QtPrinterQueues;
enum class PrintLabel;

class PrintWindow : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is the parent: the tool window stays above it.
    PrintWindow(Workbench& wb, QWidget* mainWindow);
    ~PrintWindow() override;

    QLineEdit* box(const QString& name) const { return boxes_.value(name); }
    QPushButton* button(const QString& name) const { return buttons_.value(name); }
    QLabel* label(const QString& name) const { return labels_.value(name); }
    QScrollArea* pageBox() const { return pageBox_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void sync();
    void place();
    // Where the preview page's top goes in the main window (pixels).
    int previewPageTop() const;
    void setVisibleRequested(bool shown);
    void focusOn(const QString& name);
    void labelClicked(QLabel* label, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    bool keyPress(QObject* watched, QKeyEvent* key);
    // The button whose caption's "&" letter is this Alt+key; null for none.
    QPushButton* mnemonicButton(const QKeyEvent* key) const;
    void selectPrinter();
    void previewAllPages();
    QLabel* clickLabel(const QString& name, const QString& caption, PrintLabel kind);

    Workbench& wb_;
    QWidget* main_;
    std::unique_ptr<QtPrinterQueues> queues_;
    QHash<QString, QLineEdit*> boxes_;
    QHash<QString, QPushButton*> buttons_;
    QHash<QString, QLabel*> labels_;
    QHash<QLabel*, PrintLabel> kinds_;
    QScrollArea* pageBox_ = nullptr;
    bool shiftCtrlAlone_ = false;
    bool syncing_ = false;
};
