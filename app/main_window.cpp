// Main window layout: the program box TFX over the picture box BxPctrF, the data text box
// BxTxD lying exactly over the picture box, and the status labels Lbl1..Lbl12 below.
#include "app/main_window.h"
#include "app/frame_layout.h"
#include "core/frame_size.h"
#include "core/size_prompts.h"
#include "ui/qt/qt_services.h"
#include "app/activation.h"
#include "app/command_line.h"
#include "app/shut_down.h"
#include "db/db_command.h"
#include "db/db_window.h"
#include "print/fprnt.h"
#include "print/print_window.h"
#include "search/search_labels.h"
#include "search/search_window.h"
#include "app/menu_table.h"
#include "app/key_dispatch_window.h"
#include "text/data_text_box_window.h"
#include "text/editor_window.h"
#include "text/recent_files.h"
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
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPushButton>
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
    setWindowTitle(QStringLiteral("Calculation"));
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
    new EditorWindow(wb_, tfxEdit);    // cursor display, caret markers, mouse, Lbl5 and LCrMv

    dbWindow_ = new DbWindow(wb_, this);
    // The search tool window, its status labels, and the menu items its keys call.
    new SearchWindow(wb_, this);
    installSearchLabels(wb_);
    // The print tool window; its keys reach the main window's menu items by id.
    new PrintWindow(wb_, this);
    prntOf(wb_).runMenuItem = [](Workbench& w, const char* id) {
        if (const MenuItem* item = findMenuItem(QString::fromLatin1(id)))
            runMenuItem(w, *item);
    };
    wb_.f.FSrch.runMenuItem = [](Workbench& w, const char* id) {
        if (const MenuItem* item = findMenuItem(QString::fromLatin1(id)))
            runMenuItem(w, *item);
    };

    // Every control is a direct child of the client area, placed by the layout (app/frame_layout.h).
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("FMainClient"));
    setCentralWidget(central);
    tfxEdit->setParent(central);
    auto* picture = new PictureView(&wb_.f.BxPctrF, central);
    picture->setObjectName(QStringLiteral("BxPctrF"));
    // The data text box lies exactly over the picture box: showing or hiding it never
    // changes the size the picture is drawn for.
    dataEdit->setParent(central);
    dataEdit->setVisible(false);
    dataEdit->raise();
    QWidget* lbl1View = nullptr;
    auto addLabel = [&](LabelModel* model, const QString& name, bool centred) {
        auto* view = new LabelView(model, central);
        view->setObjectName(name);
        view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        if (centred)
            view->setAlignment(Qt::AlignCenter);
        return view;
    };
    for (int i = 1; i <= 12; ++i) {
        QWidget* view = addLabel(&wb_.f.Lbl[i], QStringLiteral("Lbl%1").arg(i), i >= 5);
        if (i == 1)
            lbl1View = view;
    }
    addLabel(&wb_.f.LSrRrArLmt, QStringLiteral("LSrRrArLmt"), true);
    addLabel(&wb_.f.LCrMv, QStringLiteral("LCrMv"), true);
    addLabel(&wb_.f.LPgMssg, QStringLiteral("LPgMssg"), true);
    buildStatusRow();
    // The coordinate boxes come out of their row and are placed like the other controls.
    QWidget* coordRow = attachGraphWindow(wb_, picture, central);
    for (int i = 1; i <= 3; ++i)
        if (auto* box = coordRow->findChild<QWidget*>(QStringLiteral("TXYZ%1").arg(i))) {
            const bool shown = !box->isHidden();
            box->setParent(central);
            box->setMaximumWidth(QWIDGETSIZE_MAX);
            box->setVisible(shown);
        }
    coordRow->hide();
    attachPictureWindow(wb_, picture);   // the added picture over the picture box
    // The End button ends the program as End(&X) does.
    auto* end = new QPushButton(QStringLiteral("End"), central);
    end->setObjectName(QStringLiteral("BEnd"));
    QFont bold = end->font();
    bold.setBold(true);
    end->setFont(bold);
    end->setFocusPolicy(Qt::NoFocus);
    connect(end, &QPushButton::clicked, this, [this] {
        if (const MenuItem* item = findMenuItem(QStringLiteral("End")))
            runMenuItem(wb_, *item);
        else
            close();
    });
    // The prompt box floats over the client area, above Lbl1 or at the top of the picture.
    new PromptBoxView(wb_, central, lbl1View, picture, tfxEdit);
    central->installEventFilter(this);
    tfxViewport_ = tfxEdit->viewport();
    tfxViewport_->installEventFilter(this);
    buildMenus();
    // Run and timer keys (app/key_dispatch.h) and the timer ticks and label clicks.
    qApp->installEventFilter(new KeyDispatchFilter(wb_, this));
    installTimerTicks(wb_);
    installLabelClicks(wb_);
    // The window lays itself out through its own service; the preset in WndSt applies.
    windowService_ = std::make_unique<QtWindow>(this);
    previousWindowService_ = wb_.svc.window;
    wb_.svc.window = windowService_.get();
    installFrameLayout(wb_);
    FrmSz(wb_, wb_.settings.cur.WndSt, false);
    tfxEdit->setFocus();
    closeLater_.setInterval(10);
    connect(&closeLater_, &QTimer::timeout, this, [this] {
        if (wb_.f.StepLoops == 0 && wb_.f.Yields == 0) {
            closeLater_.stop();
            close();
        } else {
            dbCancelRequest(wb_);   // one more request the stopped command started
        }
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (wb_.f.StepLoops > 0 || wb_.f.Yields > 0) {
        // A loop or a command that lets the window system run is under this event: stop it
        // (long commands see EscSw) and close when it has returned.
        event->ignore();
        wb_.m.EscSw = 1;
        dbCancelRequest(wb_);   // a database request waiting under this event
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

MainWindow::~MainWindow() {
    if (wb_.svc.window == windowService_.get())
        wb_.svc.window = previousWindowService_;
    if (wb_.layOutFrame == &layOutFrame)
        wb_.layOutFrame = nullptr;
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
    // The recent-file list at the end of the File menu, below a separator shown with the
    // first entry; rebuilt each time the menu opens.
    if (QMenu* file = menus[menuBarCaptions().front()]) {
        QAction* separator = file->addSeparator();
        connect(file, &QMenu::aboutToShow, this, [this, file, separator] {
            for (QAction* a : file->actions())
                if (a->objectName().startsWith(u"RecentFile"))
                    delete a;
            const QStringList entries = recentEntries(wb_);
            separator->setVisible(!entries.isEmpty());
            for (int i = 0; i < entries.size(); ++i) {
                QAction* a = file->addAction(entries[i]);
                a->setObjectName(QStringLiteral("RecentFile%1").arg(i));
                connect(a, &QAction::triggered, this, [this, i] {
                    runMenuCommand(wb_, MenuGuard::Run, [i](Workbench& wb) { openRecentEntry(wb, i); },
                                   QStringLiteral("AddMenu"));
                });
            }
        });
    }
    connect(&wb_.f.LPgMssg, &LabelModel::clicked, this, [this] {
        if (const MenuItem* item = findMenuItem(wb_.settings.cur.PgStP == 1 ? "PgCrsrStOFF" : "PgCrsrStON"))
            runMenuItem(wb_, *item);
        refreshChecks();
    });
    refreshChecks();
}

void MainWindow::buildStatusRow() {
    // The start colours: the picture box grey, the replace mode and the start mark yellow.
    wb_.f.BxPctrF.setBackColor(0xC0C0C0);
    wb_.f.Lbl[9].setColour(0x00FFFF);
    wb_.f.LPgMssg.setColour(0x00FFFF);
    wb_.f.LPgMssg.setToolTip(QStringLiteral(" Calculate Start is CursorPosition "));
    // The captions of the timer labels and the start mark are set by the timers and the
    // start position; their hints are always there.
    static const char* const timers[3] = {"Tm", "Tw", "Td"};
    for (int i = 0; i < 3; ++i) {
        wb_.f.Lbl[10 + i].setToolTip(QStringLiteral(" Ctrl + LeftClick -->  ") + QString::fromLatin1(timers[i]) +
                         QStringLiteral("  OFF "));
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        frameStateChanged(wb_, windowService_->state());
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FMainActivate(wb_);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A resize of the client area that no layout asked for: the controls move with it.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        frameResized(wb_);
    // Shift+Ctrl+click in the program box: the text box share prompt of the preset.
    if (watched == tfxViewport_ && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers mods = mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const QString mode = sharePromptMode(wb_);
        if (mouse->button() == Qt::LeftButton && mods == (Qt::ShiftModifier | Qt::ControlModifier) && !mode.isEmpty()) {
            if (const MenuItem* item = findMenuItem(mode))
                runMenuItem(wb_, *item);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::refreshChecks() {
    const auto& table = menuTable();
    for (auto& [action, index] : checkable_)
        action->setChecked(table[index].isChecked(wb_));
}
