// The search tool window FSrch in Qt: a fixed-size tool window of the main window that
// mirrors the logic's SearchForm (search/search_form.h) and feeds its keys, clicks and
// typing to the search procedures.
#pragma once
#include <QWidget>

class Workbench;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class SearchWindow : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is the parent: the tool window stays above it and hides while it is
    // minimised.
    SearchWindow(Workbench& wb, QWidget* mainWindow);

    QComboBox* findBox() const { return cmbFnd_; }
    QComboBox* replaceBox() const { return cmbRplc_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void build();
    void sync();
    void syncVisibility();
    void focusOn(int focus);
    void toggleList(int box);
    void place();
    void hint(QObject* watched);
    bool keyPress(QObject* watched, QKeyEvent* key);
    void showMessageBox(int modifiers);

    Workbench& wb_;
    QWidget* main_;
    QLabel* findLabel_ = nullptr;
    QLabel* replaceLabel_ = nullptr;
    QComboBox* cmbFnd_ = nullptr;
    QComboBox* cmbRplc_ = nullptr;
    QCheckBox* area_[3] = {};   // all, front, rear
    QCheckBox* case_[2] = {};   // distinct, same
    QPushButton* next_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* lMssg_ = nullptr;
    bool syncing_ = false;
};
