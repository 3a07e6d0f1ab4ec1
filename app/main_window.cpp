// Main window layout: the program box TFX over the picture box BxPctrF, the data text box
// BxTxD lying exactly over the picture box, and the status labels Lbl1..Lbl12 below.
#include "app/main_window.h"
#include "app/activation.h"
#include "app/command_line.h"
#include "app/shut_down.h"
#include "db/db_window.h"
#include "app/menu_table.h"
#include "app/key_dispatch_window.h"
#include "text/data_text_box_window.h"
#include "interp/label_clicks.h"
#include "interp/run.h"
#include "interp/timers.h"
#include <QApplication>
#include "graph/graph_window.h"
#include "graph/picture_window.h"
#include "core/workbench.h"
#include "ui/qt/label_view.h"
#include "ui/qt/picture_view.h"
#include "ui/qt/plain_text_box.h"
#include "ui/qt/prompt_box_view.h"
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <string>

namespace {
// TFX taking the focus: a command-line text waiting for its run starts once the focus
// change is done.
class FocusWatch : public QObject {
public:
    FocusWatch(Workbench& wb, QObject* parent) : QObject(parent), wb_(wb) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && wb_.f.QMXFLoadSt == 2)
            QTimer::singleShot(0, this, [this] { commandLineRunOnFocus(wb_); });
        return false;
    }

private:
    Workbench& wb_;
};
}  // namespace

MainWindow::MainWindow(Workbench& wb, QWidget* parent) : QMainWindow(parent), wb_(wb) {
    setWindowTitle(QStringLiteral("TovexE"));
    auto* tfxEdit = new QPlainTextEdit;
    tfxEdit->setObjectName(QStringLiteral("TFX"));
    tfxEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    tfx_ = std::make_unique<PlainTextBox>(tfxEdit);
    tfxEdit->installEventFilter(new FocusWatch(wb_, this));
    auto* dataEdit = new QPlainTextEdit;
    dataEdit->setObjectName(QStringLiteral("BxTxD"));
    bxTxD_ = std::make_unique<PlainTextBox>(dataEdit);
    // The window's boxes take over from the in-memory ones, keeping their text.
    tfx_->setText(wb_.f.TFX->text());
    tfx_->setEdited(wb_.f.TFX->isEdited());
    bxTxD_->setText(wb_.f.BxTxD->text());
    tfx_->setLook(wb_.f.TFX->look());
    bxTxD_->setLook(wb_.f.BxTxD->look());
    wb_.f.TFX = tfx_.get();
    wb_.f.BxTxD = bxTxD_.get();
    dataEdit->setVisible(false);
    new DataBoxMouse(wb_, dataEdit);   // Shift+Ctrl+click clears, a middle drag scrolls TFX

    dbWindow_ = new DbWindow(wb_, this);

    auto* picture = new PictureView(&wb_.f.BxPctrF);
    picture->setObjectName(QStringLiteral("BxPctrF"));
    picture->setMinimumSize(320, 160);

    // The data text box lies exactly over the picture box: showing or hiding it never
    // changes the size the picture is drawn for.
    auto* lower = new QWidget;
    auto* stack = new QGridLayout(lower);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(picture, 0, 0);
    stack->addWidget(dataEdit, 0, 0);
    dataEdit->raise();
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(tfxEdit);
    split->addWidget(lower);
    // The text box takes its share of the height (TPSz0), the picture box the rest.
    const int textShare = int(std::clamp(wb_.settings.cur.TPSz0, 0.05, 0.95) * 1000);
    split->setStretchFactor(0, textShare);
    split->setStretchFactor(1, 1000 - textShare);
    split->setSizes({textShare, 1000 - textShare});

    auto* labels = new QGridLayout;
    labels->setContentsMargins(2, 2, 2, 2);
    // Row 0: cursor display, status, run report; row 1: secondary status and the search
    // labels; row 2: the timers, the coordinate boxes and the start-position mark.
    const int rows[13] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2};
    const int cols[13] = {0, 0, 1, 4, 0, 2, 3, 4, 5, 6, 0, 1, 2};
    const int spans[13] = {0, 1, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    QWidget* lbl1View = nullptr;
    for (int i = 1; i <= 12; ++i) {
        auto* view = new LabelView(&wb_.f.Lbl[i]);
        if (i == 1)
            lbl1View = view;
        view->setObjectName(QStringLiteral("Lbl%1").arg(i));
        view->setMinimumWidth(60);
        view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        labels->addWidget(view, rows[i], cols[i], 1, spans[i]);
    }
    labels->addWidget(attachGraphWindow(wb_, picture), 2, 3, 1, 2);   // coordinate boxes, mouse
    attachPictureWindow(wb_, picture);   // the added picture over the picture box
    auto* msg = new LabelView(&wb_.f.LPgMssg);
    msg->setObjectName(QStringLiteral("LPgMssg"));
    labels->addWidget(msg, 2, 5);

    auto* central = new QWidget;
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(split, 1);
    box->addLayout(labels);
    setCentralWidget(central);
    // The prompt box floats over the central area, above Lbl1 or at the top of the picture.
    new PromptBoxView(wb_, central, lbl1View, picture, tfxEdit);
    buildMenus();
    // Run and timer keys (app/key_dispatch.h) and the timer ticks and label clicks.
    qApp->installEventFilter(new KeyDispatchFilter(wb_, this));
    installTimerTicks(wb_);
    installLabelClicks(wb_);
    resize(960, 720);
    tfxEdit->setFocus();
    closeLater_.setInterval(10);
    connect(&closeLater_, &QTimer::timeout, this, [this] {
        if (wb_.f.StepLoops == 0 && wb_.f.Yields == 0) {
            closeLater_.stop();
            close();
        }
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (wb_.f.StepLoops > 0 || wb_.f.Yields > 0) {
        // A loop or a command that lets the window system run is under this event: stop it
        // (long commands see EscSw) and close when it has returned.
        event->ignore();
        wb_.m.EscSw = 1;
        if (wb_.f.PgON != 0)
            PgOfTr(wb_);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        closeLater_.start();
        return;
    }
    if (closeAsksForUnsaved(wb_) && !closeQuestion_.mayClose(wb_)) {
        event->ignore();
        return;
    }
    FMainUnload(wb_);
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FMainActivate(wb_);
    QMainWindow::changeEvent(event);
}

MainWindow::~MainWindow() {
    // The workbench outlives the window: give it back in-memory boxes with the same text.
    wb_.f.memTFX.setText(tfx_->text());
    wb_.f.memBxTxD.setText(bxTxD_->text());
    wb_.f.TFX = &wb_.f.memTFX;
    wb_.f.BxTxD = &wb_.f.memBxTxD;
}

namespace {
// A caption as a QAction's text: "&" before a letter or digit is the mnemonic, as in the
// table; any other "&" (the one of "Send  &  End") is shown as it stands.
QString actionText(const char* caption) {
    const QString text = QString::fromUtf8(caption);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == u'&' && (i + 1 >= text.size() || !text[i + 1].isLetterOrNumber()))
            out += u'&';
    }
    return out;
}
}  // namespace

void MainWindow::buildMenus() {
    std::map<std::string, QMenu*> menus;
    std::map<std::string, QMenu*> submenus;
    for (const char* caption : menuBarCaptions()) {
        QMenu* top = menuBar()->addMenu(QString::fromUtf8(caption));
        top->setToolTipsVisible(true);
        connect(top, &QMenu::aboutToShow, this, &MainWindow::refreshChecks);
        menus[caption] = top;
    }
    const auto& table = menuTable();
    for (int i = 0; i < int(table.size()); ++i) {
        const MenuItem& item = table[i];
        QMenu* target = menus[item.menu];
        if (item.submenu) {
            // Submenus are found by their whole path, so that two menus may both have a
            // "Setting  (&Q)"; "outer|inner" nests.
            std::string path = item.menu;
            for (const QString& part : QString::fromUtf8(item.submenu).split(u'|')) {
                path += "|" + part.toStdString();
                QMenu*& sub = submenus[path];
                if (!sub) {
                    sub = target->addMenu(part);
                    sub->setToolTipsVisible(true);
                }
                target = sub;
            }
        }
        QAction* action = target->addAction(actionText(item.caption));
        action->setObjectName(QString::fromLatin1(item.id));
        if (item.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        if (item.isChecked) {
            action->setCheckable(true);
            checkable_.emplace_back(action, i);
        }
        if (item.disabledTip || !item.run) {
            action->setEnabled(false);
            if (item.disabledTip)
                action->setToolTip(QString::fromUtf8(item.disabledTip));
        }
        connect(action, &QAction::triggered, this, [this, i] {
            runMenuItem(wb_, menuTable()[size_t(i)]);
            refreshChecks();
        });
    }
    connect(&wb_.f.LPgMssg, &LabelModel::clicked, this, [this] {
        if (const MenuItem* item = findMenuItem(wb_.settings.cur.PgStP == 1 ? "PgCrsrStOFF" : "PgCrsrStON"))
            runMenuItem(wb_, *item);
        refreshChecks();
    });
    refreshChecks();
}

void MainWindow::refreshChecks() {
    const auto& table = menuTable();
    for (auto& [action, index] : checkable_)
        action->setChecked(table[index].isChecked(wb_));
}
