// The database window FDtBs in Qt: a thin view of the workbench's FDtBs (combos, message
// labels, the grid over the record-set model, the navigation buttons and the input box) with
// its menus built from the database menu table, the window's own keys and its two presets.
#pragma once
#include "db/db_frame_layout.h"
#include <QMainWindow>
#include <vector>

class Workbench;
class FDtBs;
class QComboBox;
class QTableView;
class QPushButton;
class QLineEdit;
class QAction;
class ComboModel;

class DbWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DbWindow(Workbench& wb, QWidget* parent = nullptr);
    ~DbWindow() override;

    QComboBox* tableCombo() const { return cmbTbl_; }
    QComboBox* fieldCombo() const { return cmbFld_; }
    QComboBox* searchCombo() const { return cmbSrch_; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(const char* name) const;
    QLineEdit* inputBox() const { return input_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenus();
    void buildKeys();
    void bindCombo(QComboBox* box, ComboModel& model);
    void syncView();
    void applyWidths();
    void focusCode(int code);
    void syncSelection();
    void showCurrentCell();
    // The presets: the controls' places for the current view, and the text view's window.
    double clientOffsetPx() const;
    DbFramePlaces framePlaces() const;
    void placeNormalWindow();
    void applyFrame();
    void refreshChecks();
    void run(void (*command)(Workbench&));
    // True while a command of this window, or a request of its connections, is under the event
    // being served: the window's commands are refused then (Esc and Cancel stop the request).
    bool commandRuns() const;
    // Exit and the window's close: at once, or once the request stopped for it has returned.
    void unloadWhenFree();

    Workbench& wb_;
    FDtBs& d_;
    class QLabel* lTbl_ = nullptr;
    class QLabel* lFld_ = nullptr;
    QComboBox* cmbTbl_ = nullptr;
    QComboBox* cmbFld_ = nullptr;
    QComboBox* cmbSrch_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* input_ = nullptr;
    QWidget* central_ = nullptr;
    QWidget* lblSrch_ = nullptr;
    QWidget* lMssg1_ = nullptr;
    QWidget* lMssg2_ = nullptr;
    QWidget* lMssg3_ = nullptr;
    int preset_ = -1;   // the preset applied last: 0 text view, 2 grid view
    QPushButton* bCncl_ = nullptr;
    QPushButton* bEnd_ = nullptr;
    std::vector<std::pair<QAction*, int>> checkable_;
    int dragY_ = 0, dragX_ = 0;
    bool syncing_ = false;
    class QTimer* unloadLater_ = nullptr;
};
