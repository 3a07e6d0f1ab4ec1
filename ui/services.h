// Services: what the logic asks of the desktop (clock, yield, clipboard, dialogs,
// window state, timers), each a small interface with a Qt implementation (ui/qt) and a fake (ui/fake_services.h).
#pragma once
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include "ui/window_geometry.h"
#include <cstdint>
#include <functional>
#include <memory>

class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t msecs() const = 0;          // monotonic milliseconds
    virtual QDateTime now() const = 0;          // local calendar date and time
    virtual void sleep(int ms) = 0;
};

// "Let the window system run": processes pending events once, never re-entered.
class IYield {
public:
    virtual ~IYield() = default;
    virtual void yield() = 0;
};

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual QImage image() const = 0;
    virtual void setImage(const QImage& image) = 0;
    virtual void clear() = 0;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // SaveDiscardCancel answers Yes for Save and No for Discard. YesNoDefaultNo: Yes and No
    // with No the default button (Enter answers No).
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, SaveDiscardCancel, YesNoDefaultNo };
    enum class Answer { Ok, Cancel, Yes, No };
    // Empty result: the user cancelled.
    virtual QString openFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual bool chooseFont(QFont& font) = 0;
    // 0xBBGGRR; the title says which colour is being set.
    virtual bool chooseColour(int& bgr, const QString& title = QString()) = 0;
    virtual Answer message(const QString& title, const QString& text, Buttons buttons) = 0;
    // False: cancelled.
    virtual bool input(const QString& title, const QString& prompt, QString& value) = 0;
};

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual bool isMinimised() const = 0;
    virtual void showWindow() = 0;                 // make the main window visible
    virtual void setBusyCursor(bool busy) = 0;     // hourglass or default pointer
    virtual void minimise() { setState(WindowState::Minimised); }

    // State and geometry, in twips: the window without its frame (menu bar included) in
    // screen coordinates, the available geometry of its screen, the menu bar's height.
    virtual WindowState state() const { return isMinimised() ? WindowState::Minimised : WindowState::Normal; }
    virtual void setState(WindowState state) { (void)state; }
    virtual TwipRect geometry() const { return {}; }
    // Size, and the place where the desktop lets a program place its windows.
    virtual void setGeometry(const TwipRect& g) { (void)g; }
    virtual TwipRect availableScreen() const { return {}; }
    virtual double menuBarHeight() const { return 0; }
    // False where the desktop places every window itself (Wayland): no placement, no pointer moves.
    virtual bool canPlaceWindows() const { return true; }
    // The controls of the main window get their rectangles (client coordinates) and font size.
    virtual void placeControls(const ControlPlaces& places) { (void)places; }
    // Tool windows by name ("FSrch", "FPrnt", "FDtBs"): their geometry (empty when the window
    // does not exist), a new top-left corner, hiding.
    virtual TwipRect toolWindow(const QString& name) const { (void)name; return {}; }
    virtual void moveToolWindow(const QString& name, double left, double top) { (void)name; (void)left; (void)top; }
    virtual void hideToolWindow(const QString& name) { (void)name; }
    // Closes the main window once the current command has returned (its close steps run then).
    virtual void closeWindow() {}
    // The mouse pointer moved by screen pixels, or put on the centre of the picture box BxPctrF.
    // False where the desktop allows no pointer moves (Wayland).
    virtual bool movePointer(int dx, int dy) { (void)dx; (void)dy; return false; }
    virtual bool pointerToPictureCentre() { return false; }
};

// A single-shot or repeating timer that calls back on the window thread.
class ITimer {
public:
    virtual ~ITimer() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
    virtual void setCallback(std::function<void()> onTick) = 0;
};

class ITimerFactory {
public:
    virtual ~ITimerFactory() = default;
    virtual std::unique_ptr<ITimer> create() = 0;
};

// The inner media player: plays one file at a time and tells what happened through its
// listener (always on the window thread).
class IMediaPlayer {
public:
    enum class Event {
        Playing,   // the file plays (also after a resume)
        Ended,     // the file played to its end
        Failed,    // the file cannot be played; the text says why
    };
    virtual ~IMediaPlayer() = default;
    // Plays `path` from its start, or resumes it where it was paused. `video`: the file has
    // pictures and is shown in a window of its own.
    virtual void play(const QString& path, bool video) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setListener(std::function<void(Event, const QString& text)> listener) = 0;
};

// The services one workbench uses; not owned.
struct Services {
    IClock* clock = nullptr;
    IYield* yield = nullptr;
    IClipboard* clipboard = nullptr;
    IDialogs* dialogs = nullptr;
    IWindow* window = nullptr;
    ITimerFactory* timers = nullptr;
    IMediaPlayer* media = nullptr;   // null: no inner player on this desktop
};
