// The search tool window: its controls, the mirror of the SearchForm, keys, hints, clicks,
// and its place at the bottom centre of the main window.
#include "search/search_window.h"
#include "core/errors.h"
#include "core/workbench.h"
#include "search/search_commands.h"
#include "search/search_keys.h"
#include "ui/qt/label_view.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows the search form as a tool window and turns its keys, clicks and edits into search
// commands. The state lives in SearchState and its SearchForm, not in the controls: signals of the
// form call sync, syncVisibility, focusOn and toggleList, which bring the controls into line,
// while user input goes the other way through the commands. An event filter on the controls hands
// keys to FSrchKeyDown before the controls see them. syncing_ separates the two directions, so
// that text written by sync is not taken for typing.
const QString kActivate = QStringLiteral("FSrch_Activate");

// NoInsert keeps Enter from adding the typed text to the list by itself; the entries come only
// from the form, through sync.
QComboBox* makeBox(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(20);
    box->setMinimumWidth(380);
    return box;
}
}  // namespace

SearchWindow::SearchWindow(Workbench& wb, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      wb_(wb), main_(mainWindow) {
    setObjectName(QStringLiteral("FSrch"));
    // The controls must exist before the signals are connected and before the first sync, since
    // those slots use them without a null test.
    build();
    SearchForm& form = wb_.f.FSrch.form;
    connect(&form, &SearchForm::changed, this, &SearchWindow::sync);
    connect(&form, &SearchForm::visibilityChanged, this, &SearchWindow::syncVisibility);
    connect(&form, &SearchForm::focusRequested, this, &SearchWindow::focusOn);
    connect(&form, &SearchForm::listToggleRequested, this, &SearchWindow::toggleList);
    connect(&form.LMssg, &LabelModel::clickedWith, this, &SearchWindow::showMessageBox);
    // The filter on the main window is there to notice when it is minimized. Without a main window
    // that step and the placing in place() drop out.
    if (main_)
        main_->installEventFilter(this);
    sync();
}

void SearchWindow::build() {
    findLabel_ = new QLabel(QStringLiteral("Search  (&1)"));
    findLabel_->setObjectName(QStringLiteral("LFnd"));
    replaceLabel_ = new QLabel(QStringLiteral("Replace (&2)"));
    replaceLabel_->setObjectName(QStringLiteral("LRplc"));
    cmbFnd_ = makeBox(QStringLiteral("CmbFnd"));
    cmbRplc_ = makeBox(QStringLiteral("CmbRplc"));
    // The buddy makes the "&1" and "&2" of the label texts work: Alt+1 and Alt+2 put the focus
    // into the box.
    findLabel_->setBuddy(cmbFnd_);
    replaceLabel_->setBuddy(cmbRplc_);

    const char* areaNames[3] = {"AllArea", "Front Area", "Rear Area"};
    const char* caseNames[2] = {"large , small    Distinct", "large , small    Same"};
    for (int i = 0; i < 3; ++i) {
        area_[i] = new QCheckBox(QString::fromUtf8(areaNames[i]));
        area_[i]->setObjectName(QStringLiteral("ChkArea%1").arg(i));
        const int value = i == 0 ? 0 : i == 1 ? -1 : 1;
        // Clicking a ticked box unticks it, so sync sets all the ticks again from ChNZPM; this
        // makes the three boxes act as one choice.
        connect(area_[i], &QCheckBox::clicked, this, [this, value] {
            setSearchArea(wb_, value);
            sync();
        });
    }
    for (int i = 0; i < 2; ++i) {
        case_[i] = new QCheckBox(QString::fromUtf8(caseNames[i]));
        case_[i]->setObjectName(QStringLiteral("ChkCase%1").arg(i));
        connect(case_[i], &QCheckBox::clicked, this, [this, i] {
            // The index is the StrCmpSw value itself: 0 distinct, 1 the same.
            setSearchCase(wb_, i);
            sync();
        });
    }
    next_ = new QPushButton(QStringLiteral("Next Search "));
    next_->setObjectName(QStringLiteral("BFnd"));
    replace_ = new QPushButton(QStringLiteral("Replace"));
    replace_->setObjectName(QStringLiteral("BRplc"));
    cancel_ = new QPushButton(QStringLiteral("cancel"));
    cancel_->setObjectName(QStringLiteral("BCncl"));
    for (QPushButton* b : {next_, replace_, cancel_})
        b->setAutoDefault(false);
    connect(next_, &QPushButton::clicked, this, [this] {
        // The value FSrchStrtINI returns is kept over the search and written to BsySw only after
        // searchNext has returned.
        const int16_t before = FSrchStrtINI(wb_);
        searchNext(wb_, SearchFrom::Window);
        wb_.m.BsySw = before;
    });
    connect(replace_, &QPushButton::clicked, this, [this] { ReplaceButton_Click(wb_); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelSearchWindow(wb_); });

    // The view shows a LabelModel that belongs to the form, so code without access to this window
    // changes the message by setting the model's text.
    auto* msg = new LabelView(&wb_.f.FSrch.form.LMssg);
    msg->setObjectName(QStringLiteral("LMssg"));
    msg->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    msg->setMinimumHeight(msg->fontMetrics().height() + 6);
    lMssg_ = msg;
    auto* hintView = new LabelView(&wb_.f.FSrch.form.LMsg2);
    hintView->setObjectName(QStringLiteral("LMsg2"));

    auto* grid = new QGridLayout;
    grid->addWidget(findLabel_, 0, 0);
    grid->addWidget(cmbFnd_, 0, 1, 1, 3);
    grid->addWidget(replaceLabel_, 1, 0);
    grid->addWidget(cmbRplc_, 1, 1, 1, 3);
    auto* areas = new QVBoxLayout;
    for (QCheckBox* c : area_)
        areas->addWidget(c);
    auto* cases = new QVBoxLayout;
    for (QCheckBox* c : case_)
        cases->addWidget(c);
    cases->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(next_);
    buttons->addWidget(replace_);
    buttons->addWidget(cancel_);
    grid->addLayout(areas, 2, 1);
    grid->addLayout(cases, 2, 2);
    grid->addLayout(buttons, 2, 3);
    grid->addWidget(msg, 3, 0, 1, 4);
    grid->addWidget(hintView, 4, 0, 1, 4);
    // With a fixed size constraint the window follows the size hint of its layout, so it shrinks
    // and grows as sync hides or shows the replace controls.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The controls were created without a parent and get this window as theirs here; findChildren
    // below would not find them before this call.
    setLayout(grid);
    // Without tracking, mouseMoveEvent would come only while a mouse button is held down, and its
    // hint would not appear on plain movement.
    setMouseTracking(true);

    // Only text that differs from the form's counts as an edit; what sync writes into the box is
    // held back by syncing_.
    connect(cmbFnd_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!syncing_ && t != wb_.f.FSrch.form.findText())
            searchTextEdited(wb_, t);
    });
    connect(cmbRplc_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!syncing_)
            wb_.f.FSrch.form.setReplaceText(t);
    });
    // Keys reach the line edit of a box first (the box's focus proxy), then the box.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    cmbFnd_->view()->installEventFilter(this);
}

// Brings the controls into line with the state. The boxes are changed only where they differ,
// because clearing a list or setting a text disturbs what the user is doing in it. It is safe to
// call repeatedly: a second call with an unchanged state leaves the lists and texts alone.
void SearchWindow::sync() {
    const SearchState& s = wb_.f.FSrch;
    const SearchForm& form = s.form;
    // clear, addItems and setEditText all can emit editTextChanged; the flag must be up around
    // them, or an emptied box would be written back to the form as an edit.
    syncing_ = true;
    struct Pair { QComboBox* box; SearchForm::Box which; };
    for (const Pair& p : {Pair{cmbFnd_, SearchForm::FindBox}, Pair{cmbRplc_, SearchForm::ReplaceBox}}) {
        const QStringList& entries = form.list(p.which).entries();
        QStringList shown;
        for (int i = 0; i < p.box->count(); ++i)
            shown.append(p.box->itemText(i));
        const QString text = form.boxText(p.which);
        if (shown != entries) {
            p.box->clear();
            p.box->addItems(entries);
            // Filling an empty QComboBox selects its first entry and puts it into the edit field;
            // -1 takes that selection away before the form's own text is set.
            p.box->setCurrentIndex(-1);
        }
        // setEditText moves the cursor to the end, so an equal text is left alone; otherwise
        // typing in the middle of a word would lose its place.
        if (p.box->currentText() != text)
            p.box->setEditText(text);
    }
    syncing_ = false;
    const bool replaceForm = form.replaceForm();
    for (QWidget* w : std::initializer_list<QWidget*>{replaceLabel_, cmbRplc_, replace_}) {
        w->setVisible(replaceForm);
        w->setEnabled(replaceForm);
    }
    setWindowTitle(form.caption());
    // setChecked emits no clicked signal, so setting the ticks does not run the handlers from
    // build again.
    area_[0]->setChecked(s.ChNZPM == 0);
    area_[1]->setChecked(s.ChNZPM == -1);
    area_[2]->setChecked(s.ChNZPM == 1);
    case_[0]->setChecked(s.StrCmpSw != 1);
    case_[1]->setChecked(s.StrCmpSw == 1);
}

// The window is shown only when both flags are 1. It acts only on a real change, so a repeated
// signal does not raise the window again or take the focus from the main window.
void SearchWindow::syncVisibility() {
    const SearchState& s = wb_.f.FSrch;
    const bool want = s.FSrchEnbl == 1 && s.FSrchVsbl == 1;
    if (want && !isVisible()) {
        show();
        raise();
        activateWindow();
    } else if (!want && isVisible()) {
        hide();
    }
}

// Puts the focus on a control of this window, with the cursor at the end of a box's text and
// nothing selected. A request for the program box is not for this window and is ignored.
void SearchWindow::focusOn(int focus) {
    SearchState& s = wb_.f.FSrch;
    if (focus == int(SearchForm::Focus::ProgramBox))
        return;
    // The search box takes the focus: a hidden window in use shows itself for it.
    if (!isVisible() && s.FSrchEnbl == 1) {
        // The flag must be set first, because syncVisibility decides from the flags alone.
        s.FSrchVsbl = 1;
        syncVisibility();
    }
    // Still hidden means the window is not in use, so the request is dropped.
    if (!isVisible())
        return;
    activateWindow();
    if (focus == int(SearchForm::Focus::FindBox)) {
        cmbFnd_->setFocus();
        cmbFnd_->lineEdit()->end(false);
    } else if (focus == int(SearchForm::Focus::ReplaceBox)) {
        cmbRplc_->setFocus();
        cmbRplc_->lineEdit()->end(false);
    } else if (focus == int(SearchForm::Focus::NextButton)) {
        next_->setFocus();
    }
}

void SearchWindow::toggleList(int box) {
    QComboBox* combo = box == SearchForm::FindBox ? cmbFnd_ : cmbRplc_;
    if (combo->view()->isVisible()) {
        combo->hidePopup();
    } else {
        combo->showPopup();
    }
}

// Runs at each activation of the window, so it returns to its place below the main window's centre
// even after the user has moved it or the main window.
void SearchWindow::place() {
    if (!main_)
        return;
    // The top 1.5 label heights above the main window's bottom edge, centred.
    const QRect m = main_->frameGeometry();
    // With a font height of 14 this is 20, so the window's top lies 30 pixels above the bottom
    // edge; a window 400 wide under a centre at x = 500 starts at x = 300.
    const int labelHeight = fontMetrics().height() + 6;
    const QRect own = frameGeometry();
    move(m.center().x() - own.width() / 2, m.bottom() - labelHeight * 3 / 2);
}

// Called when the mouse enters a control. A control without a case here leaves the last hint
// standing.
void SearchWindow::hint(QObject* watched) {
    LabelModel& h = wb_.f.FSrch.form.LMsg2;
    if (watched == area_[0] || watched == area_[1] || watched == area_[2])
        h.setText(QStringLiteral(" Ctrl+F3     F5 --> ALL Number"));
    else if (watched == case_[0] || watched == case_[1])
        h.setText(QStringLiteral(" Shift+F3"));
    else if (watched == findLabel_)
        h.setText(QStringLiteral(" CodeSearch  RightClick"));
    else if (watched == replaceLabel_)
        h.setText(QStringLiteral(" Alt+X --> SearchCharacter <-->ReplaceCharacter"));
    else if (watched == replace_)
        h.setText(QStringLiteral(" Alt+Shift+A  -->  All Replace"));
    else if (watched == cancel_)
        h.setText(QStringLiteral("F2  -->     Search <--> Calculate"));
    else if (watched == lMssg_)
        h.setText(QStringLiteral(" F3 [CalculateWindow]"));
}

// Replaces the hint a control left behind once the mouse moves over the window's own surface.
void SearchWindow::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    wb_.f.FSrch.form.LMsg2.setText(QStringLiteral("Ctrl+S  ->  Search <-> Replace"));
}

// A key may arrive at a box or at its line edit, so both count as the same place. True means that
// the key is used up and goes no further.
bool SearchWindow::keyPress(QObject* watched, QKeyEvent* key) {
    SearchKeyPlace place = SearchKeyPlace::Other;
    if (watched == cmbFnd_ || watched == cmbFnd_->lineEdit())
        place = SearchKeyPlace::FindBox;
    else if (watched == cmbRplc_ || watched == cmbRplc_->lineEdit())
        place = SearchKeyPlace::ReplaceBox;
    return FSrchKeyDown(wb_, key->key(), key->modifiers(), place);
}

namespace {
// Chords that belong to the tool window and never act as a shortcut of the main window
// (its menus' Alt letters, Ctrl+S, F11, ...): every Ctrl or Alt chord, the function keys
// and Esc. Alt+1 and Alt+2 stay the mnemonics of the two boxes.
bool isToolWindowChord(const QKeyEvent* k) {
    // Masking drops the keypad flag, so Alt+1 on the number pad is still exactly Alt and stays a
    // mnemonic, while Ctrl+Alt+1 is not equal to Alt and belongs to the tool window.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = k->key();
    if (mods == Qt::AltModifier && (key == Qt::Key_1 || key == Qt::Key_2))
        return false;
    return (mods & (Qt::ControlModifier | Qt::AltModifier)) || (key >= Qt::Key_F1 && key <= Qt::Key_F35) ||
           key == Qt::Key_Escape;
}
}  // namespace

// Sees the events of the main window, the search list and the controls before they do. The order
// of the tests matters: the main window and the list's view are not inside this window, so the
// window() test further down would turn them away. False lets the event go on to its target; true
// ends it here.
bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_) {
        if (event->type() == QEvent::WindowStateChange && main_->isMinimized() && isVisible()) {
            // Clearing the flag keeps a later syncVisibility from bringing the window back.
            // FSrchEnbl stays as it is, so focusOn can still show the window again.
            wb_.f.FSrch.FSrchVsbl = 0;
            hide();
        }
        return false;
    }
    if (watched == cmbFnd_->view() && event->type() == QEvent::Show) {
        wb_.f.FSrch.FndCnt = 0;   // the search list dropped down: a new sweep
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The dropped-down list is a window of its own: its keys (Enter closes it) are its own.
    if (!widget || widget->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override tells Qt not to look for a shortcut; the chord then comes back as
        // an ordinary KeyPress and reaches FSrchKeyDown through the next case.
        if (isToolWindowChord(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return keyPress(watched, static_cast<QKeyEvent*>(event));
    case QEvent::Enter:
        hint(watched);
        return false;
    case QEvent::FocusIn:
        if (watched == cmbRplc_)
            wb_.f.FSrch.form.LMsg2.setText(QStringLiteral(" Enter -->    SearchBox <--> ReplaceBox"));
        return false;
    case QEvent::MouseButtonPress:
        // The right press on the label is used up here; other presses, such as the left one, go on
        // to the control.
        if (watched == findLabel_ && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            toggleCodeSearch(wb_);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Handles what reaches the window itself. The filter is installed on its children but not on the
// window, so the shortcut override and the key press need their own branches here.
bool SearchWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // An exception must not pass through Qt's event loop, so a failure while placing is
        // reported here and the window is cancelled.
        try {
            place();
        } catch (...) {
            reportCurrentException(wb_, kActivate);
            cancelSearchWindow(wb_);
        }
    } else if (event->type() == QEvent::ShortcutOverride && isToolWindowChord(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        // A key no control took (the window itself has the focus).
        if (keyPress(this, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::event(event);
}

// The command runs first; the base handler then leaves the event accepted, and Qt hides the
// window.
void SearchWindow::closeEvent(QCloseEvent* event) {
    closeSearchWindow(wb_);
    QWidget::closeEvent(event);
}

// Shows the message line in a dialog, with a fixed text when the line is empty. A click with Alt
// held is ignored, and without a dialog service nothing happens.
void SearchWindow::showMessageBox(int modifiers) {
    if (modifiers & Qt::AltModifier)
        return;
    const QString text = wb_.f.FSrch.form.LMssg.text();
    if (wb_.svc.dialogs)
        wb_.svc.dialogs->message(QStringLiteral(" "), text.isEmpty() ? QStringLiteral("Message Column (Search)") : text,
                                 IDialogs::Buttons::Ok);
}
