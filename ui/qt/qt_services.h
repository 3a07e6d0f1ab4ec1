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

class QtWindow : public IWindow {
public:
    explicit QtWindow(QWidget* window) : window_(window) {}
    ~QtWindow() override;
    bool isMinimised() const override;
    void showWindow() override;
    void setBusyCursor(bool busy) override;
    // Until the layouts of the presets exist: 1 minimised, 2..4 maximised, 0 and 5 normal.
    void applySizePreset(int preset, bool keepState) override;
    void minimise() override;
    void closeWindow() override;
    bool movePointer(int dx, int dy) override;
    bool pointerToPictureCentre() override;

private:
    QPointer<QWidget> window_;
    bool busy_ = false;
};

class QtTimerFactory : public ITimerFactory {
public:
    std::unique_ptr<ITimer> create() override;
};
