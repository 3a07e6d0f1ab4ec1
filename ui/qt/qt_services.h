// The desktop services over Qt: monotonic clock, event processing, clipboard, common dialogs,
// main-window state and QTimer-based timers.
#pragma once
#include "ui/services.h"

#include <QElapsedTimer>
#include <QPointer>

class QWidget;

class QtClock : public IClock {
public:
    QtClock() { started_.start(); }
    int64_t msecs() const override { return started_.elapsed(); }
    QDateTime now() const override;
    void sleep(int ms) override;

private:
    QElapsedTimer started_;
};

// Processes pending events once; a yield from inside an event handler returns at once.
class QtYield : public IYield {
public:
    void yield() override;

private:
    bool inside_ = false;
};

class QtClipboard : public IClipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
    QImage image() const override;
    void setImage(const QImage& image) override;
    void clear() override;
};

// Modal dialogs over the given window (which may be null).
class QtDialogs : public IDialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    bool chooseFont(QFont& font) override;
    bool chooseColour(int& bgr, const QString& title = QString()) override;
    Answer message(const QString& title, const QString& text, Buttons buttons) override;
    bool input(const QString& title, const QString& prompt, QString& value) override;

private:
    QPointer<QWidget> parent_;
};

// The main window on the desktop. Its controls are found by their object names among the
// children of the window's client area (its central widget).
class QtWindow : public IWindow {
public:
    explicit QtWindow(QWidget* window) : window_(window) {}
    ~QtWindow() override;
    bool isMinimised() const override;
    void showWindow() override;
    void setBusyCursor(bool busy) override;

    WindowState state() const override;
    void setState(WindowState state) override;
    TwipRect geometry() const override;
    void setGeometry(const TwipRect& g) override;
    TwipRect availableScreen() const override;
    double menuBarHeight() const override;
    bool canPlaceWindows() const override;
    void placeControls(const ControlPlaces& places) override;
    TwipRect toolWindow(const QString& name) const override;
    void moveToolWindow(const QString& name, double left, double top) override;
    void hideToolWindow(const QString& name) override;
    void closeWindow() override;
    bool movePointer(int dx, int dy) override;
    bool pointerToPictureCentre() override;

private:
    QWidget* client() const;
    QWidget* tool(const QString& name) const;
    QPointer<QWidget> window_;
    bool busy_ = false;
};

class QtTimerFactory : public ITimerFactory {
public:
    std::unique_ptr<ITimer> create() override;
};
