// The main window FMain in Qt: a thin view of the workbench's FMain (program box, picture
// box, data text box, status labels) with the menus built from the menu table.
#pragma once
#include "app/close_question.h"
#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <vector>

class Workbench;
class PlainTextBox;
class QAction;
class DbWindow;
class IWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Workbench& wb, QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    // A close while a step loop runs (or a command yields) stops the run and closes the
    // window once the loop has returned; the window is never closed under the loop. Unsaved
    // edits are asked for, then the shutdown steps run (app/shut_down.h).
    void closeEvent(QCloseEvent* event) override;
    // The window-state event lays the controls out; activated again, the tool window used
    // last comes back (app/activation.h). The client area's resizes lay the controls out.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildStatusRow();
    void refreshChecks();

    Workbench& wb_;
    std::unique_ptr<PlainTextBox> tfx_;
    std::unique_ptr<PlainTextBox> bxTxD_;
    std::vector<std::pair<QAction*, int>> checkable_;   // action, index into the menu table
    CloseQuestion closeQuestion_ = mainWindowCloseQuestion();   // Save / Discard / Cancel
    QTimer closeLater_;   // polls for the end of the step loops after a close during a run
    DbWindow* dbWindow_ = nullptr;   // the database window, shown by its commands
    std::unique_ptr<IWindow> windowService_;   // this window as the workbench's window service
    IWindow* previousWindowService_ = nullptr;
    QWidget* tfxViewport_ = nullptr;   // Shift+Ctrl+click opens the share prompt
};
