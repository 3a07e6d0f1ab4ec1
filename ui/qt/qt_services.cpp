// Qt implementations of the desktop services.
#include "ui/qt/qt_services.h"

#include "ui/picture_canvas.h"

#include <QApplication>
#include <QCursor>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QCursor>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include <memory>

// ---- clock, yield, clipboard ----

QDateTime QtClock::now() const { return QDateTime::currentDateTime(); }

// Zero or a negative time returns at once; the cast to unsigned would turn a negative one into a
// very long wait.
void QtClock::sleep(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void QtYield::yield() {
    // An event handler run by processEvents() may yield again; without this guard, event
    // processing would nest ever deeper.
    if (inside_) return;
    inside_ = true;
    // Clears the flag however the function is left, even by an exception, so that later yields
    // still work.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inside_};
    QCoreApplication::processEvents();
}

namespace {
// Null when the application is not a GUI one, as QGuiApplication::clipboard() needs that. Reads
// then give empty values and writes do nothing.
QClipboard* clipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }
} // namespace

QString QtClipboard::text() const {
    QClipboard* c = clipboard();
    return c ? c->text() : QString();
}

void QtClipboard::setText(const QString& text) {
    if (QClipboard* c = clipboard()) c->setText(text);
}

QImage QtClipboard::image() const {
    QClipboard* c = clipboard();
    return c ? c->image() : QImage();
}

void QtClipboard::setImage(const QImage& image) {
    if (QClipboard* c = clipboard()) c->setImage(image);
}

void QtClipboard::clear() {
    if (QClipboard* c = clipboard()) c->clear();
}

// ---- dialogs ----

QString QtDialogs::openFile(const QString& title, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, title, dir, filter);
}

QString QtDialogs::saveFile(const QString& title, const QString& dir, const QString& filter) {
    return QFileDialog::getSaveFileName(parent_, title, dir, filter);
}

bool QtDialogs::chooseFont(QFont& font) {
    bool ok = false;
    // The font passed in is the dialog's starting choice and is overwritten only on OK.
    const QFont chosen = QFontDialog::getFont(&ok, font, parent_);
    if (ok) font = chosen;
    return ok;
}

bool QtDialogs::chooseColour(int& bgr, const QString& title) {
    const QColor chosen = QColorDialog::getColor(colorFromBgr(bgr), parent_, title);
    // Cancelling gives an invalid colour, and bgr then keeps its value.
    if (!chosen.isValid()) return false;
    bgr = bgrFromColor(chosen);
    return true;
}

// Shows the buttons asked for and maps the one pressed to an Answer. The variable escape holds the
// button that stands for closing the box without a choice.
IDialogs::Answer QtDialogs::message(const QString& title, const QString& text, Buttons buttons) {
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok: break;
    case Buttons::OkCancel: shown = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: shown = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    case Buttons::YesNoCancel:
        shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case Buttons::SaveDiscardCancel:
        shown = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, shown, parent_);
    box.setTextFormat(Qt::PlainText);   // texts come from programs and files, never markup
    box.setEscapeButton(escape);
    if (buttons == Buttons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    // Save and Discard share the answers of Yes and No. A pressed Cancel arrives in the default
    // branch, where escape is Cancel whenever that button is shown.
    case QMessageBox::Yes: case QMessageBox::Save: return Answer::Yes;
    case QMessageBox::No: case QMessageBox::Discard: return Answer::No;
    default:
        // Closing the box counts as its escape button.
        return escape == QMessageBox::Ok ? Answer::Ok : escape == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
}

bool QtDialogs::input(const QString& title, const QString& prompt, QString& value) {
    bool ok = false;
    const QString entered = QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, value, &ok);
    // On cancel the caller's text stays as it was.
    if (ok) value = entered;
    return ok;
}

// ---- window ----

QtWindow::~QtWindow() {
    // Override cursors form a stack for the whole application, so a window destroyed while busy
    // must take its own off.
    if (busy_) QGuiApplication::restoreOverrideCursor();
}

bool QtWindow::isMinimised() const { return window_ && window_->window()->isMinimized(); }

void QtWindow::showWindow() {
    if (!window_) return;
    QWidget* w = window_->window();
    // A plain show() would leave a minimised window minimised.
    if (w->isMinimized()) w->showNormal();
    else w->show();
    w->raise();
    w->activateWindow();
}

void QtWindow::setBusyCursor(bool busy) {
    // One override at most, so that nested busy phases cannot leave the hourglass behind.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
}

// ---- timers ----

namespace {

// A QTimer whose callback may destroy this object. The flag alive_ is shared with the timeout
// handler and outlives the object; firing_ tells the destructor whether it is being called from
// inside the callback.
class QtTimer : public ITimer {
public:
    QtTimer() : timer_(new QTimer), alive_(std::make_shared<bool>(true)) {
        QObject::connect(timer_, &QTimer::timeout, [this, alive = alive_] {
            // The callback may destroy this timer: it runs from a copy, and after it only the
            // shared flag is read.
            const std::function<void()> callback = callback_;
            firing_ = true;
            if (callback) callback();
            // If the callback destroyed this object, firing_ is gone too, so the flag is tested
            // first.
            if (*alive) firing_ = false;
        });
    }
    ~QtTimer() override {
        *alive_ = false;
        // Stopped first, so that no further timeout comes before a deferred deletion.
        timer_->stop();
        // Deleting the QTimer from inside its own timeout is left to the event loop.
        if (firing_) timer_->deleteLater();
        else delete timer_;
    }
    // Repeats until stopped. A negative interval becomes 0, which fires on each pass of the event
    // loop.
    void start(int intervalMs) override { timer_->start(std::max(intervalMs, 0)); }
    void stop() override { timer_->stop(); }
    bool isActive() const override { return timer_->isActive(); }
    int interval() const override { return timer_->interval(); }
    // May be called from within the callback itself: the running copy is unaffected, and the new
    // one serves from the next tick.
    void setCallback(std::function<void()> onTick) override { callback_ = std::move(onTick); }

private:
    QTimer* timer_;
    std::shared_ptr<bool> alive_;
    bool firing_ = false;
    std::function<void()> callback_;
};

} // namespace

std::unique_ptr<ITimer> QtTimerFactory::create() { return std::make_unique<QtTimer>(); }

namespace {
int px(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
// Sizes are held at zero or above, while positions may be negative, as on a screen left of the
// primary one.
QRect pixels(const TwipRect& r) { return QRect(px(r.left), px(r.top), std::max(0, px(r.width)), std::max(0, px(r.height))); }
TwipRect twips(const QRect& r) {
    return TwipRect{r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel, r.width() * kTwipsPerPixel, r.height() * kTwipsPerPixel};
}
}  // namespace

WindowState QtWindow::state() const {
    if (!window_) return WindowState::Normal;
    const Qt::WindowStates s = window_->windowState();
    // Tested first, because a minimised window can still carry the maximised flag. Full screen
    // counts as maximised.
    if (s & Qt::WindowMinimized) return WindowState::Minimised;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximised;
    return WindowState::Normal;
}

void QtWindow::setState(WindowState state) {
    if (!window_) return;
    // Only the three size flags are cleared; others, such as the active flag, are kept.
    Qt::WindowStates s = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == WindowState::Minimised) s |= Qt::WindowMinimized;
    else if (state == WindowState::Maximised) s |= Qt::WindowMaximized;
    window_->setWindowState(s);
}

TwipRect QtWindow::geometry() const { return window_ ? twips(window_->geometry()) : TwipRect{}; }

void QtWindow::setGeometry(const TwipRect& g) {
    if (!window_) return;
    const QRect r = pixels(g);
    // Where the platform does not let a window choose its position, only the size is applied.
    if (canPlaceWindows()) window_->setGeometry(r);
    else window_->resize(r.size());
}

TwipRect QtWindow::availableScreen() const {
    // Falls back to the primary screen when the window is gone or has no screen.
    QScreen* screen = window_ && window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    return screen ? twips(screen->availableGeometry()) : TwipRect{};
}

double QtWindow::menuBarHeight() const {
    auto* main = qobject_cast<QMainWindow*>(window_.data());
    QWidget* bar = main ? main->menuWidget() : nullptr;
    // isHidden() is true only for a bar hidden itself, so the bar of a window not yet shown still
    // counts.
    if (!bar || bar->isHidden()) return 0;
    // A bar that wraps grows taller as the window narrows, so it is asked for its height at the
    // present width. The result is never below its size hint.
    const int h = bar->hasHeightForWidth() ? bar->heightForWidth(window_->width()) : bar->sizeHint().height();
    return std::max(h, bar->sizeHint().height()) * kTwipsPerPixel;
}

// Tested by prefix, because Qt's Wayland platform names can carry a suffix, as in "wayland-egl".
bool QtWindow::canPlaceWindows() const { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// A window that is not a QMainWindow is its own client area. The result is null when the window is
// gone or has no central widget.
QWidget* QtWindow::client() const {
    auto* main = qobject_cast<QMainWindow*>(window_.data());
    return main ? main->centralWidget() : window_.data();
}

void QtWindow::placeControls(const ControlPlaces& places) {
    QWidget* area = client();
    if (!area) return;
    // The index is cast straight to Ctl, so its values must run from 0 without gaps.
    for (std::size_t i = 0; i < kCtlCount; ++i) {
        const Ctl c = Ctl(i);
        if (c == Ctl::TInput) continue;   // the prompt places itself (it has more places than one)
        // Only direct children count, since the places are relative to this area. A control that
        // does not exist is skipped.
        QWidget* w = area->findChild<QWidget*>(QString::fromLatin1(ctlName(c)), Qt::FindDirectChildrenOnly);
        if (!w) continue;
        const QRect r = pixels(places[c]);
        // Skipped when nothing changes, so that a repeated call causes no needless resizing.
        if (w->geometry() != r) w->setGeometry(r);
        // The two boxes keep their own fonts; everything else takes the status font size.
        if (c == Ctl::TFX || c == Ctl::BxPctrF || c == Ctl::BxTxD) continue;
        QFont font = w->font();
        // A font size of zero or less leaves the fonts alone.
        if (font.pointSize() != places.fontSize && places.fontSize > 0) {
            font.setPointSize(places.fontSize);
            w->setFont(font);
        }
    }
}

QWidget* QtWindow::tool(const QString& name) const {
    if (!window_) return nullptr;
    // Searches the whole tree below the window, which also finds separate tool windows owned by
    // it.
    return window_->findChild<QWidget*>(name);
}

TwipRect QtWindow::toolWindow(const QString& name) const {
    QWidget* w = tool(name);
    // The frame's rectangle, because move() in moveToolWindow() places the frame too: a position
    // read here can be given back unchanged.
    return w ? twips(w->frameGeometry()) : TwipRect{};
}

void QtWindow::moveToolWindow(const QString& name, double left, double top) {
    if (QWidget* w = tool(name); w && canPlaceWindows()) w->move(px(left), px(top));
}

void QtWindow::hideToolWindow(const QString& name) {
    if (QWidget* w = tool(name)) w->hide();
}


void QtWindow::closeWindow() {
    // Queued, so the close runs from the event loop after the caller has returned, not in the
    // middle of its work.
    if (window_)
        QMetaObject::invokeMethod(window_->window(), "close", Qt::QueuedConnection);
}

namespace {
// Wayland lets no client place the pointer.
bool pointerMovable() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
}  // namespace

bool QtWindow::movePointer(int dx, int dy) {
    if (!pointerMovable())
        return false;
    // The offset is in Qt's screen pixels, not twips.
    QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
    return true;
}

bool QtWindow::pointerToPictureCentre() {
    // Searched from the top-level window down, at any depth, unlike in placeControls().
    QWidget* box = window_ ? window_->window()->findChild<QWidget*>(QStringLiteral("BxPctrF")) : nullptr;
    if (!box || !pointerMovable())
        return false;
    QCursor::setPos(box->mapToGlobal(box->rect().center()));
    return true;
}
