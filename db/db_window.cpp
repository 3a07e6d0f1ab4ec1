// The database window's widgets, menus, keys and grid events.
#include "db/db_window.h"
#include "db/connection.h"
#include "db/db_command.h"
#include "db/db_search.h"
#include "core/workbench.h"
#include "db/cell_paths.h"
#include "db/db_frame_layout.h"
#include "db/db_menu_table.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/table_edit.h"
#include "ui/qt/label_view.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <map>
#include <string>

namespace {
// Builds the database window and keeps its widgets in step with the shared state behind d_, whose
// models hold the texts, the lists, the grid cells and what is visible. Changes in the models
// reach the widgets through signals and syncView, and user input goes back to the models or starts
// a command, with syncing_ stopping one direction from setting off the other. Menu commands pass
// through run, which refuses them while another command is at work. Keys and mouse presses are
// sorted out in eventFilter, which blocks them during a request on the main connection. Closing
// waits until the running command has returned.
QColor fromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
}  // namespace

DbWindow::DbWindow(Workbench& wb, QWidget* parent) : QMainWindow(parent), wb_(wb), d_(dtbsOf(wb)) {
    setWindowTitle(QStringLiteral("Database "));
    setObjectName(QStringLiteral("FDtBs"));
    // Every control is a direct child of the client area, placed by the window's presets
    // (db/db_frame_layout) in applyFrame().
    central_ = new QWidget(this);
    QWidget* central = central_;
    auto makeCombo = [&](const char* name) {
        auto* c = new QComboBox(central);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(14);
        // Enter may reach the combo or its inner line edit, so both are watched and eventFilter
        // tests for either.
        c->lineEdit()->installEventFilter(this);
        c->installEventFilter(this);
        return c;
    };
    cmbTbl_ = makeCombo("CmbTblVw");
    cmbFld_ = makeCombo("CmbFldVw");
    cmbSrch_ = makeCombo("CmbSrch");
    // The two combo labels carry their Alt keys; a click focuses the combo, a right click
    // acts as Enter in it.
    lTbl_ = new QLabel(QStringLiteral(" Table (&1)"), central);
    lTbl_->setBuddy(cmbTbl_);
    lTbl_->installEventFilter(this);
    lFld_ = new QLabel(QStringLiteral("Field (&2)"), central);
    lFld_->setBuddy(cmbFld_);
    lFld_->installEventFilter(this);
    lblSrch_ = new LabelView(&d_.LblSrch, central);
    for (LabelModel* m : {&d_.LMssg1, &d_.LMssg2, &d_.LMssg3}) {
        auto* v = new LabelView(m, central);
        v->setObjectName(m == &d_.LMssg1 ? QStringLiteral("LMssg1") : m == &d_.LMssg2 ? QStringLiteral("LMssg2") : QStringLiteral("LMssg3"));
        v->setMouseTracking(true);
        v->installEventFilter(this);
        (m == &d_.LMssg1 ? lMssg1_ : m == &d_.LMssg2 ? lMssg2_ : lMssg3_) = v;
    }
    grid_ = new QTableView(central);
    grid_->setObjectName(QStringLiteral("DBGrd"));
    // The model is set before the selection signals are connected further down, because setModel
    // gives the view a new selection model. Setting a model again later would leave those
    // connections on the old one.
    grid_->setModel(&d_.DBGrd);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);
    const struct { const char* name; const char* caption; QChar move; } buttons[] = {
        {"BFrst", "Most Front (&F)", u'S'}, {"BPrvs", "Back (&B)", u'P'}, {"BNxt", "Next (&N)", u'N'}, {"BLst", "Most Rear (&R)", u'E'}};
    for (const auto& b : buttons) {
        auto* p = new QPushButton(QString::fromUtf8(b.caption), central);
        // button() finds these four by object name, and its callers use the result without a null
        // check, so the names here must match those in syncView, applyFrame, buildKeys and
        // focusCode.
        p->setObjectName(QString::fromLatin1(b.name));
        const QChar move = b.move;
        connect(p, &QPushButton::clicked, this, [this, move] {
            if (!commandRuns())
                TxtBxDBVw(wb_, move);
        });
    }
    input_ = new QLineEdit(central);
    input_->setObjectName(QStringLiteral("TInputDtBs"));
    input_->installEventFilter(this);
    bCncl_ = new QPushButton(QStringLiteral("Cancel"), central);
    bCncl_->setObjectName(QStringLiteral("BCncl"));
    bEnd_ = new QPushButton(QStringLiteral("Exit"), central);
    bEnd_->setObjectName(QStringLiteral("BEnd"));
    connect(bCncl_, &QPushButton::clicked, this, [this] { BCnclClick(wb_); });
    connect(bEnd_, &QPushButton::clicked, this, &DbWindow::unloadWhenFree);
    setCentralWidget(central);
    central->installEventFilter(this);   // its resizes place the controls

    bindCombo(cmbTbl_, d_.CmbTblVw);
    bindCombo(cmbFld_, d_.CmbFldVw);
    bindCombo(cmbSrch_, d_.CmbSrch);
    connect(&d_.TInputDtBs, &LabelModel::changed, this, [this] {
        // Typed text has already reached the model when this runs, so it is equal and not set
        // again; setting it would move the cursor to the end.
        if (input_->text() != d_.TInputDtBs.text())
            input_->setText(d_.TInputDtBs.text());
        input_->setVisible(d_.TInputDtBs.isVisible());
    });
    // textEdited comes from the user's editing and not from setText, so a text set by the model
    // does not return to it.
    connect(input_, &QLineEdit::textEdited, this, [this](const QString& t) { d_.TInputDtBs.setText(t); });
    connect(&d_.LblSrch, &LabelModel::clicked, this, [this] { cmbSrch_->setFocus(); });
    connect(&d_.LblSrch, &LabelModel::rightClicked, this, [this](int) {
        if (commandRuns())
            return;
        cmbSrch_->setFocus();
        CmbSrchRtrn(wb_);
    });
    connect(&d_.LMssg3, &LabelModel::clicked, this, [this] {
        // Each click swaps the two captions. Of LMssg3CptnK only the part before the first line
        // break is shown.
        d_.LMssg3Sw = d_.LMssg3Sw == 1 ? 0 : 1;
        d_.LMssg3.setText(d_.LMssg3Sw == 1 ? d_.LMssg3CptnK.section(QStringLiteral("\r\n"), 0, 0) : d_.LMssg3CptnF);
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        // The view counts rows and columns from 0, the grid model from 1, hence the added 1 here
        // and in the other calls. A cell moved by the program has syncing_ set and is not reported
        // as the user's move.
        if (cur.isValid() && !syncing_)
            gridCellChanged(wb_, cur.row() + 1, cur.column() + 1);
        syncSelection();
    });
    // Enter and a double click in the grid change the record under the cell.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            run(editRecordChange);
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { syncSelection(); });
    connect(&d_.DBGrd, &DbGridModel::currentMoved, this, &DbWindow::showCurrentCell);
    connect(&d_.DBGrd, &DbGridModel::widthsChanged, this, &DbWindow::applyWidths);
    connect(&d_.DBGrd, &QAbstractItemModel::modelReset, this, &DbWindow::applyWidths);
    connect(&d_, &FDtBs::focusRequested, this, &DbWindow::focusCode);
    connect(&d_, &FDtBs::viewChanged, this, &DbWindow::syncView);
    connect(&d_, &FDtBs::hideRequested, this, [this] { hide(); });
    connect(&d_, &FDtBs::minimiseRequested, this, [this] {
        // showMinimized would also bring up a hidden window, so a hidden one is left as it is.
        if (isVisible())
            showMinimized();
    });
    // Looks every 10 ms whether the running command has returned; it is started by unloadWhenFree.
    unloadLater_ = new QTimer(this);
    unloadLater_->setInterval(10);
    connect(unloadLater_, &QTimer::timeout, this, [this] {
        if (commandRuns()) {
            dbCancelRequest(wb_);   // a request the command started after the first one stopped
            return;
        }
        // Stopped before the unload, so that no further tick can unload a second time.
        unloadLater_->stop();
        FDtBsUnload(wb_);
    });
    buildMenus();
    buildKeys();
    input_->setVisible(false);
    // Comes last because it uses the widgets, the named buttons and the checkable menu items made
    // above.
    syncView();
}

DbWindow::~DbWindow() = default;

QPushButton* DbWindow::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// The gate for menu commands, for Enter and double click in the grid, and for its copy and paste.
// While a command is at work the request is dropped, not queued. Otherwise the check marks are
// read again afterwards, since the command may have changed what they show.
void DbWindow::run(void (*command)(Workbench&)) {
    if (commandRuns()) {
        // A menu opened while a request waits: only Exit does something, once it has stopped.
        if (command == FDtBsUnload)
            unloadWhenFree();
        return;
    }
    command(wb_);
    refreshChecks();
}

// A command may be between two requests with no connection busy, so the two latches are tested as
// well. The second connection is the one that holds the rows of a query result.
bool DbWindow::commandRuns() const {
    return d_.BusyLatch || d_.SrchRtrnBusy || (d_.DBCnnctn && d_.DBCnnctn->busy()) ||
           (d_.RsltCnnctn && d_.RsltCnnctn->busy());
}

// Unloads at once when nothing runs. Otherwise it asks the request to stop and leaves the unload
// to the timer, so that the command's own calls have returned before the state they use goes away.
void DbWindow::unloadWhenFree() {
    if (!commandRuns()) {
        FDtBsUnload(wb_);
        return;
    }
    dbCancelRequest(wb_);
    unloadLater_->start();
}

// Ties a combo to its model both ways. While the model's content is copied into the box syncing_
// is set, so the text changes this causes are not written back as if typed.
void DbWindow::bindCombo(QComboBox* box, ComboModel& model) {
    auto sync = [this, box, &model] {
        syncing_ = true;
        QStringList now;
        for (int i = 0; i < box->count(); ++i)
            now << box->itemText(i);
        // The list is rebuilt only when it differs. Rebuilding also changes the edit text, so the
        // text is compared and restored after it, not before.
        if (now != model.items()) {
            box->clear();
            box->addItems(model.items());
        }
        if (box->currentText() != model.text())
            box->setEditText(model.text());
        syncing_ = false;
    };
    connect(&model, &ComboModel::changed, box, sync);
    connect(box, &QComboBox::editTextChanged, this, [this, &model](const QString& t) {
        if (!syncing_)
            model.setText(t);
    });
    // A choice from the list marks the combo until the events of that key or click have run.
    connect(box, &QComboBox::activated, this, [this, &model] {
        model.markListChoice();
        QTimer::singleShot(0, this, [&model] { model.clearListChoice(); });
    });
    sync();
}

// Menus are made when the table first names them, so their order on the bar is the order of first
// appearance in the table. Items are added in table order too.
void DbWindow::buildMenus() {
    std::map<std::string, QMenu*> menus, submenus;
    const auto& table = dbMenuTable();
    for (int i = 0; i < int(table.size()); ++i) {
        const DbMenuItem& item = table[size_t(i)];
        QMenu*& topMenu = menus[item.menu];
        if (!topMenu)
            topMenu = menuBar()->addMenu(QString::fromUtf8(item.menu));
        QMenu* target = topMenu;
        if (item.submenu) {
            // The key joins both names, so submenus with the same name under two menus stay
            // separate.
            QMenu*& sub = submenus[std::string(item.menu) + item.submenu];
            if (!sub)
                sub = topMenu->addMenu(QString::fromUtf8(item.submenu));
            target = sub;
        }
        QAction* a = target->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.id));
        if (item.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // An entry without a command is shown greyed with its reason as a tip. Menus do not show
        // tips unless told to, and the rest of the loop is skipped, as there is nothing to
        // connect.
        if (!item.run) {
            a->setEnabled(false);
            a->setToolTip(QString::fromUtf8(item.disabledTip));
            target->setToolTipsVisible(true);
            continue;
        }
        if (item.isChecked) {
            a->setCheckable(true);
            // Keeps the table index beside the action, so refreshChecks can ask the same entry for
            // its state.
            checkable_.emplace_back(a, i);
        }
        void (*command)(Workbench&) = item.run;
        connect(a, &QAction::triggered, this, [this, command] { run(command); });
    }
    refreshChecks();
}

// Sets each mark from the real state, replacing the flip Qt makes by itself on a click. setChecked
// does not emit triggered, so no command is run by this.
void DbWindow::refreshChecks() {
    const auto& table = dbMenuTable();
    for (auto& [a, i] : checkable_)
        a->setChecked(table[size_t(i)].isChecked(wb_));
}

void DbWindow::buildKeys() {
    auto key = [this](const char* seq, std::function<void()> f) {
        auto* s = new QShortcut(QKeySequence(QString::fromLatin1(seq)), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(f));
    };
    key("Ctrl+F5", [this] { cmbTbl_->setFocus(); });
    key("Ctrl+F6", [this] { cmbFld_->setFocus(); });
    key("Ctrl+F7", [this] { cmbSrch_->setFocus(); });
    key("Ctrl+F8", [this] {
        if (d_.GrdVsbl)
            grid_->setFocus();
        else
            button("BFrst")->setFocus();
    });
    key("Alt+5", [this] { grid_->setFocus(); });
    key("Ctrl+U", [this] {
        if (!commandRuns())
            CmbSrchRtrnClipboard(wb_);
    });
    key("Ctrl+F9", [this] { hide(); });
    key("F2", [this] {
        hide();
        // The main window is brought forward only when this window has a parent.
        if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
            main->activateWindow();
    });
    key("Alt+D", [this] { wb_.f.BxTxD->setVisible(!wb_.f.BxTxD->isVisible()); });
    key("Esc", [this] {
        // The stop switch is set before the click handler runs; a query being streamed reads this
        // switch to know when to end.
        d_.DtBsCnclSw = 1;
        BCnclClick(wb_);
    });
}

void DbWindow::syncView() {
    grid_->setVisible(d_.GrdVsbl);
    for (const char* name : {"BFrst", "BPrvs", "BNxt", "BLst"})
        button(name)->setVisible(d_.NavVsbl);
    // In the text view Cancel and Exit are both shown; in the grid view they depend on
    // EndCnclVsbl.
    bCncl_->setVisible(d_.EndCnclVsbl || !d_.GrdVsbl);
    bEnd_->setVisible(d_.EndCnclVsbl || !d_.GrdVsbl);
    input_->setVisible(d_.TInputDtBs.isVisible());
    grid_->setFont(d_.GrdFont);
    QPalette pal = grid_->palette();
    // A negative colour leaves the palette as it is. Others hold red in the lowest byte, so
    // 0x00FFFF gives red 255, green 255, blue 0, which is yellow.
    if (d_.GrdBackClr >= 0)
        pal.setColor(QPalette::Base, fromBgr(d_.GrdBackClr));
    if (d_.GrdFontClr >= 0)
        pal.setColor(QPalette::Text, fromBgr(d_.GrdFontClr));
    grid_->setPalette(pal);
    if (d_.Visible && !isVisible()) {
        if (d_.GrdVsbl)
            showMaximized();
        else
            show();
    } else if (isVisible()) {
        // The grid goes with a maximised window and the text view with a normal one. GrdVsbl is
        // already set when the window state changes here, so changeEvent finds the two in
        // agreement and starts no view command.
        if (d_.GrdVsbl && !isMaximized())
            showMaximized();
        else if (!d_.GrdVsbl && isMaximized())
            showNormal();
    }
    // A change of view applies its preset; the text view's strip goes to the top of the screen.
    const int preset = d_.GrdVsbl ? 2 : 0;
    // The window is placed only when the preset changes, so later calls do not undo a move by the
    // user. A hidden window leaves preset_ untouched, and the change is applied at the next call
    // that finds it visible.
    if (preset != preset_ && isVisible()) {
        preset_ = preset;
        if (preset == 0)
            placeNormalWindow();
    }
    // Follows the changes to the window, because the layout is worked out from its current frame.
    applyFrame();
    applyWidths();
    refreshChecks();
}

namespace {
int px(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
// A negative width or height from the layout becomes 0.
QRect pixels(const TwipRect& r) { return QRect(px(r.left), px(r.top), std::max(0, px(r.width)), std::max(0, px(r.height))); }
}  // namespace

// The screen offset of the client area (title bar, frame and menu bar) in pixels.
double DbWindow::clientOffsetPx() const {
    // geometry() leaves out the title bar but includes the menu bar, whose height is therefore
    // added. A frame at 0, an inside at 30 and a menu bar of 22 pixels give 52.
    return double(geometry().top() - frameGeometry().top()) + (menuBar()->isVisible() ? menuBar()->height() : 0);
}

// Screen and window sizes go to the layout in twips, but the client offset goes in pixels. Without
// a screen the area passed is empty.
DbFramePlaces DbWindow::framePlaces() const {
    const QScreen* s = screen();
    const QRect avail = s ? s->availableGeometry() : QRect();
    const TwipRect scr{avail.x() * kTwipsPerPixel, avail.y() * kTwipsPerPixel, avail.width() * kTwipsPerPixel,
                       avail.height() * kTwipsPerPixel};
    const QRect frame = frameGeometry();
    return dbFrameLayout(d_.GrdVsbl ? 2 : 0, clientOffsetPx(), scr, frame.width() * kTwipsPerPixel,
                         frame.height() * kTwipsPerPixel);
}

// Preset 0: the window's outer rectangle, frame and title bar included.
void DbWindow::placeNormalWindow() {
    // setGeometry takes the inside of the window, so the frame is taken off the wanted outer
    // rectangle. With 8 pixels of frame at the left, 30 at the top, and 16 by 38 in all, an outer
    // 800 by 200 at 0, 0 becomes 784 by 162 at 8, 30.
    const QRect outer = pixels(framePlaces().window);
    const QRect frame = frameGeometry(), inner = geometry();
    const int dx = inner.left() - frame.left(), dy = inner.top() - frame.top();
    setGeometry(outer.left() + dx, outer.top() + dy, std::max(1, outer.width() - (frame.width() - inner.width())),
                std::max(1, outer.height() - (frame.height() - inner.height())));
}

// Places every control anew from the current frame. It runs from syncView and on each resize of
// the client area, so a control moved elsewhere would not keep its place.
void DbWindow::applyFrame() {
    const DbFramePlaces p = framePlaces();
    const std::pair<DbCtl, QWidget*> controls[] = {
        {DbCtl::LTbl, lTbl_}, {DbCtl::CmbTblVw, cmbTbl_}, {DbCtl::LFld, lFld_}, {DbCtl::CmbFldVw, cmbFld_},
        {DbCtl::LblSrch, lblSrch_}, {DbCtl::CmbSrch, cmbSrch_}, {DbCtl::LMssg1, lMssg1_}, {DbCtl::LMssg2, lMssg2_},
        {DbCtl::LMssg3, lMssg3_}, {DbCtl::BFrst, button("BFrst")}, {DbCtl::BPrvs, button("BPrvs")},
        {DbCtl::BNxt, button("BNxt")}, {DbCtl::BLst, button("BLst")}, {DbCtl::BCncl, bCncl_}, {DbCtl::BEnd, bEnd_},
        {DbCtl::TInputDtBs, input_}, {DbCtl::DBGrd, grid_}};
    for (const auto& [ctl, w] : controls)
        w->setGeometry(pixels(p[ctl]));
}

void DbWindow::applyWidths() {
    // There are 1440 twips to an inch: at 96 dots per inch a width of 1510 twips is 100.67 pixels,
    // cut to 100.
    const double pxPerTwip = logicalDpiX() / 1440.0;
    // Column 0 of the model is the view's row header, so model column c is view column c - 1 in
    // the loop below. A width of 0 there still gets one pixel.
    grid_->verticalHeader()->setMinimumWidth(int(d_.DBGrd.columnWidth(0) * pxPerTwip));
    for (int c = 1; c < d_.DBGrd.gridCols(); ++c)
        grid_->setColumnWidth(c - 1, std::max(1, int(d_.DBGrd.columnWidth(c) * pxPerTwip)));
}

// The model keeps the selected rectangle as the current cell and the opposite corner.
void DbWindow::syncSelection() {
    if (syncing_)
        return;
    const QModelIndex cur = grid_->currentIndex();
    if (!cur.isValid())
        return;
    const int r = cur.row() + 1, c = cur.column() + 1;
    int top = r, bottom = r, left = c, right = c;
    const QItemSelection sel = grid_->selectionModel()->selection();
    // Several ranges are merged into the one rectangle that encloses them. With no selection the
    // current cell alone is the rectangle.
    if (!sel.isEmpty()) {
        top = left = INT_MAX;
        bottom = right = 0;
        for (const QItemSelectionRange& range : sel) {
            top = std::min(top, range.top() + 1);
            bottom = std::max(bottom, range.bottom() + 1);
            left = std::min(left, range.left() + 1);
            right = std::max(right, range.right() + 1);
        }
    }
    // The second corner is the one opposite the current cell. With the cell at row 2, column 3 and
    // rows 2 to 5, columns 1 to 3 selected, the call is select(2, 3, 5, 1).
    d_.DBGrd.select(r, c, r == top ? bottom : top, c == left ? right : left);
}

// The model's current cell, selected and scrolled into view, without the grid's own cell
// events (the command that moved it reads the cell itself).
void DbWindow::showCurrentCell() {
    // A row or column of 0 in the model means index -1 here, which is not valid and ends the
    // method.
    const QModelIndex at = d_.DBGrd.index(d_.DBGrd.row - 1, d_.DBGrd.col - 1);
    if (!at.isValid())
        return;
    syncing_ = true;
    grid_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(at);
    syncing_ = false;
}

// Turns the number sent with focusRequested into a widget; the sort commands send 4 for the grid.
// Nothing is done while the window is hidden, and an unknown number is ignored.
void DbWindow::focusCode(int code) {
    if (!isVisible())
        return;
    switch (code) {
    case 1: cmbTbl_->setFocus(); break;
    case 2: cmbFld_->setFocus(); break;
    case 3: cmbSrch_->setFocus(); break;
    case 4:
        grid_->setFocus();
        // Moves the view to the model's cell too, without reporting it as a move by the user.
        if (d_.DBGrdCnctSw && d_.DBGrd.row >= 1 && d_.DBGrd.col >= 1) {
            syncing_ = true;
            grid_->setCurrentIndex(d_.DBGrd.index(d_.DBGrd.row - 1, d_.DBGrd.col - 1));
            syncing_ = false;
        }
        break;
    case 5: if (button("BNxt")->isVisible()) button("BNxt")->setFocus(); break;
    case 6: button("BFrst")->setFocus(); break;
    case 7: input_->setFocus(); break;
    default: break;
    }
}

bool DbWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // Stands before the busy test and does not return, so the controls follow a resize even while
    // a request runs.
    if (watched == central_ && type == QEvent::Resize)
        applyFrame();
    if (d_.DBCnnctn && d_.DBCnnctn->busy()) {
        // A request runs: the window repaints, but its controls take no input; Esc stops it.
        switch (type) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                dbCancelRequest(wb_);
            // Other keys are swallowed too, so none can start a second command while the first one
            // waits.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            break;
        }
    }
    if (type == QEvent::ShortcutOverride && watched == grid_) {
        // Ctrl+C and Ctrl+V reach the grid as key presses, handled below, not as the menu's shortcuts.
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste)) {
            event->accept();
            return true;
        }
    }
    if (type == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && (watched == cmbTbl_->lineEdit() || watched == cmbTbl_)) {
            CmbTblVwRtrn(wb_);
            return true;
        }
        if (enter && (watched == cmbFld_->lineEdit() || watched == cmbFld_)) {
            FldVwEntr(wb_);
            return true;
        }
        if (enter && (watched == cmbSrch_->lineEdit() || watched == cmbSrch_)) {
            CmbSrchRtrn(wb_);
            return true;
        }
        // Shift must be the only modifier; plain Delete goes on to edit the text.
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier
            && (watched == cmbSrch_->lineEdit() || watched == cmbSrch_)) {
            historyRemoveCurrent(wb_);
            return true;
        }
        if (enter && watched == input_) {
            TInputRtrn(wb_);
            return true;
        }
        if (watched == grid_) {
            // The grid's own Ctrl+C and Ctrl+V are the window's copy and paste of the selection.
            if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste)) {
                // Looked up by menu id and sent through run, so the keys act just as the menu
                // entries do, with the same refusal while busy.
                if (const DbMenuItem* item = findDbMenuItem(k->matches(QKeySequence::Copy) ? "CpyGrdClpBrd" : "CpyClpBrdGrdRcrd"))
                    if (item->run)
                        run(item->run);
                return true;
            }
            const bool alt = k->modifiers() & Qt::AltModifier;
            // The keypad modifier is not among those tested, so Enter on the keypad works as well.
            if (enter && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
                run(editRecordChange);
                return true;
            }
            if (k->key() == Qt::Key_F4) {
                gridF4(wb_);
                return true;
            }
            // Alt with an arrow scrolls by one step and leaves the current cell where it is.
            if (alt && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
                QScrollBar* bar = grid_->verticalScrollBar();
                bar->setValue(bar->value() + (k->key() == Qt::Key_Down ? 1 : -1));
                return true;
            }
            if (alt && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
                QScrollBar* bar = grid_->horizontalScrollBar();
                bar->setValue(bar->value() + (k->key() == Qt::Key_Right ? 1 : -1));
                return true;
            }
        }
    }
    if ((watched == lTbl_ || watched == lFld_) && type == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        QComboBox* box = watched == lTbl_ ? cmbTbl_ : cmbFld_;
        box->setFocus();
        if (m->button() == Qt::RightButton) {
            if (box == cmbTbl_)
                CmbTblVwRtrn(wb_);
            else
                FldVwEntr(wb_);
        }
        return true;
    }
    if (watched == grid_) {
        // Coming back to the same cell gives no currentChanged signal, so the cell is reported
        // here.
        if (type == QEvent::FocusIn && d_.DBGrdCnctSw) {
            const QModelIndex cur = grid_->currentIndex();
            if (cur.isValid())
                gridCellChanged(wb_, cur.row() + 1, cur.column() + 1);
        } else if (type == QEvent::FocusOut) {
            // A menu opened over the grid leaves its cell selected for the menu's command.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
                d_.GrdSetFcs = 0;
        }
    }
    if (watched == grid_->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::MiddleButton) {
                dragY_ = int(m->position().y());
                dragX_ = int(m->position().x());
                return true;
            }
            // Ctrl and a click on a cell: its file opened (left), a round trip from it (right).
            if (m->modifiers() == Qt::ControlModifier &&
                (m->button() == Qt::LeftButton || m->button() == Qt::RightButton)) {
                const QModelIndex at = grid_->indexAt(m->position().toPoint());
                if (at.isValid() && m->button() == Qt::LeftButton) {
                    // The clicked cell is made current first, because the command is given no
                    // position.
                    grid_->setCurrentIndex(at);
                    DBDtFlShwOt(wb_);
                } else if (m->button() == Qt::RightButton) {
                    DBDFCntnShw(wb_);
                }
                return true;
            }
            // This press is not consumed: the view still receives it and moves its current cell in
            // the usual way.
            if (m->button() == Qt::LeftButton && m->modifiers() == Qt::NoModifier &&
                grid_->indexAt(m->position().toPoint()).isValid())
                markGridCell(wb_);
            // Puts the cell's text into the search combo, ready to be run or edited. The press is
            // consumed even outside the cells, so the view does not change its selection.
            if (m->button() == Qt::RightButton && m->modifiers() == Qt::NoModifier) {
                const QModelIndex at = grid_->indexAt(m->position().toPoint());
                if (at.isValid()) {
                    d_.CmbSrch.setText(d_.DBGrd.cellText(at.row() + 1, at.column() + 1));
                    cmbSrch_->setFocus();
                }
                return true;
            }
            // While the input box is shown, a click also chooses the highlighted column and
            // returns the keyboard to the box. The signal makes the header repaint; its last
            // section is kept at 0 or above when there are no columns.
            if (m->button() == Qt::LeftButton && m->modifiers() == Qt::NoModifier && d_.TInputDtBs.isVisible()) {
                const QModelIndex at = grid_->indexAt(m->position().toPoint());
                if (at.isValid()) {
                    d_.DBGrd.highlightCol = at.column() + 1;
                    emit d_.DBGrd.headerDataChanged(Qt::Horizontal, 0, std::max(0, d_.DBGrd.columnCount() - 1));
                    input_->setFocus();
                }
            }
        } else if (type == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->buttons() & Qt::MiddleButton) {
                const int dy = int(m->position().y()) - dragY_;
                const int dx = int(m->position().x()) - dragX_;
                // Any vertical movement scrolls ten steps, sideways it takes more than 4 pixels
                // for one. The start point moves only when a step is made, so small sideways moves
                // add up: 3 pixels and 3 more make 6 and scroll once.
                if (dy != 0) {
                    QScrollBar* bar = grid_->verticalScrollBar();
                    bar->setValue(bar->value() + (dy > 0 ? 10 : -10));
                    dragY_ = int(m->position().y());
                }
                if (std::abs(dx) > 4) {
                    QScrollBar* bar = grid_->horizontalScrollBar();
                    bar->setValue(bar->value() + (dx > 0 ? 1 : -1));
                    dragX_ = int(m->position().x());
                }
                return true;
            }
        }
    }
    // Passing the mouse over the second message puts its standing caption back, except while it
    // has the colour 0x00FFFF. Mouse tracking, set in the constructor, makes moves arrive without
    // a pressed button.
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (watched->objectName() == u"LMssg2" && d_.LMssg2.colour() != 0x00FFFF)
            d_.LMssg2.setText(d_.LMssg2Cptn);
    }
    return QMainWindow::eventFilter(watched, event);
}

void DbWindow::keyPressEvent(QKeyEvent* event) { QMainWindow::keyPressEvent(event); }

void DbWindow::closeEvent(QCloseEvent* event) {
    if (commandRuns()) {
        // The command under this event must return before its connection goes.
        event->ignore();
        // The close is refused only for now: the unload follows by itself once the command has
        // returned.
        unloadWhenFree();
        return;
    }
    FDtBsUnload(wb_);
    event->accept();
}

void DbWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // State changes during a command, or while the shared state says the window is not shown,
    // switch no view.
    if (event->type() != QEvent::WindowStateChange || !d_.Visible || commandRuns())
        return;
    // Minimising is left out of the test below, so it does not turn the grid view into the text
    // view.
    d_.Maximised = isMaximized();
    // Maximising shows the grid, restoring the text view, as the two view commands do.
    if (isMaximized() && !d_.GrdVsbl)
        gridView(wb_);
    else if (!isMaximized() && !isMinimized() && d_.GrdVsbl && d_.EndCnclVsbl)
        textView(wb_);
}
