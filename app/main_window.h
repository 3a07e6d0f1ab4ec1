// The main window FMain in Qt: a thin view of the workbench's FMain (program box, picture
// box, data text box, status labels) with the menus built from the menu table.
#pragma once
#include <QMainWindow>
#include <memory>
#include <vector>

class Workbench;
class PlainTextBox;
class QAction;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Workbench& wb, QWidget* parent = nullptr);
    ~MainWindow() override;

private:
    void buildMenus();
    void refreshChecks();

    Workbench& wb_;
    std::unique_ptr<PlainTextBox> tfx_;
    std::unique_ptr<PlainTextBox> bxTxD_;
    std::vector<std::pair<QAction*, int>> checkable_;   // action, index into the menu table
};
