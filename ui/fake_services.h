// Fakes of the desktop services for tests: a clock advanced by hand, dialogs answered from
// queues, timers that fire only when the test says so, all bundled in FakeServices.
#pragma once
#include "ui/services.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Time stands still until a test moves it; sleep() moves it by the time slept.
class FakeClock : public IClock {
public:
    FakeClock();
    int64_t msecs() const override { return msecs_; }
    QDateTime now() const override { return now_; }
    void sleep(int ms) override;

    // Moves the monotonic clock and the calendar time together.
    void advance(int64_t ms);
    void setMsecs(int64_t ms) { msecs_ = ms; }
    void setNow(const QDateTime& now) { now_ = now; }
    int sleepCount() const { return sleepCount_; }
    int64_t sleptMs() const { return sleptMs_; }

private:
    int64_t msecs_ = 0;
    QDateTime now_;
    int sleepCount_ = 0;
    int64_t sleptMs_ = 0;
};

class FakeYield : public IYield {
public:
    void yield() override;
    int count() const { return count_; }
    // Runs on every yield, as pending events would. FakeServices fires the due timers here;
    // a test that wants timers to fire only by hand sets it to nullptr.
    std::function<void()> onYield;

private:
    int count_ = 0;
    bool inside_ = false;
};

class FakeClipboard : public IClipboard {
public:
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }
    QImage image() const override { return image_; }
    void setImage(const QImage& image) override { image_ = image; }
    void clear() override { text_.clear(); image_ = QImage(); }

private:
    QString text_;
    QImage image_;
};

// Each dialog takes the next answer of its queue. A dialog with no queued answer is
// unexpected: it is logged as such and answered as if the user had pressed Escape
// (empty file name, false, Cancel; No for a Yes/No box and Ok for a box with only OK).
class FakeDialogs : public IDialogs {
public:
    enum class Kind { OpenFile, SaveFile, Font, Colour, Message, Input };
    struct Asked {
        Kind kind;
        QString title;
        QString text;       // directory, message text or prompt
        bool unexpected;    // no answer was queued
    };

    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    bool chooseFont(QFont& font) override;
    bool chooseColour(int& bgr, const QString& title = QString()) override;
    Answer message(const QString& title, const QString& text, Buttons buttons) override;
    bool input(const QString& title, const QString& prompt, QString& value) override;

    // Queued answers; an empty file name, or nullopt, answers "cancelled".
    void queueOpenFile(const QString& path) { openFiles_.push_back(path); }
    void queueSaveFile(const QString& path) { saveFiles_.push_back(path); }
    void queueFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
    void queueColour(std::optional<int> bgr) { colours_.push_back(bgr); }
    void queueMessage(Answer answer) { messages_.push_back(answer); }
    void queueInput(std::optional<QString> value) { inputs_.push_back(std::move(value)); }

    const std::vector<Asked>& asked() const { return asked_; }
    int unexpectedCount() const;
    // Answers queued but never asked for.
    int pendingCount() const;

private:
    void record(Kind kind, const QString& title, const QString& text, bool unexpected);

    std::deque<QString> openFiles_, saveFiles_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::optional<int>> colours_;
    std::deque<Answer> messages_;
    std::deque<std::optional<QString>> inputs_;
    std::vector<Asked> asked_;
};

// A window on a simulated desktop: a screen (1280 x 1024 pixels with a 40-pixel panel), a
// 25-pixel menu bar, and states and geometry that follow every request at once. A test that
// wants the window system's state event sets onStateChange.
class FakeWindow : public IWindow {
public:
    FakeWindow();
    bool isMinimised() const override { return state_ == WindowState::Minimised; }
    void showWindow() override;
    void setBusyCursor(bool busy) override { busy_ = busy; ++busyChanges_; }
    void closeWindow() override { ++closeCount; }
    int closeCount = 0;
    bool movePointer(int dx, int dy) override { pointerMoves.emplace_back(dx, dy); return pointerMovable; }
    bool pointerToPictureCentre() override { ++pointerCentred; return pointerMovable; }
    std::vector<std::pair<int, int>> pointerMoves;
    int pointerCentred = 0;
    bool pointerMovable = true;

    WindowState state() const override { return state_; }
    void setState(WindowState state) override;
    TwipRect geometry() const override;
    void setGeometry(const TwipRect& g) override;
    TwipRect availableScreen() const override { return screen; }
    double menuBarHeight() const override { return menuBarH; }
    bool canPlaceWindows() const override { return canPlace; }
    void placeControls(const ControlPlaces& p) override { places = p; ++placeCount; }
    TwipRect toolWindow(const QString& name) const override;
    void moveToolWindow(const QString& name, double left, double top) override;
    void hideToolWindow(const QString& name) override;

    // The desktop.
    TwipRect screen;
    double menuBarH = 25 * kTwipsPerPixel;
    bool canPlace = true;
    // What the window was asked.
    TwipRect normal;                // the geometry of the normal state
    ControlPlaces places;           // the last controls placed
    int placeCount = 0;
    int geometryRequests = 0;
    int stateRequests = 0;
    int minimiseCount = 0;
    std::map<QString, TwipRect> tools;   // tool windows that exist, by name
    std::map<QString, bool> toolShown;
    std::function<void(WindowState)> onStateChange;

    void setMinimised(bool minimised) { state_ = minimised ? WindowState::Minimised : WindowState::Normal; }
    int showCount() const { return showCount_; }
    bool isBusy() const { return busy_; }
    int busyChanges() const { return busyChanges_; }

private:
    WindowState state_ = WindowState::Normal;
    bool busy_ = false;
    int showCount_ = 0;
    int busyChanges_ = 0;
};

class FakeTimerFactory;

// A repeating timer that is due interval ms after its start, measured on the fake clock.
class FakeTimer : public ITimer {
public:
    ~FakeTimer() override;
    void start(int intervalMs) override;
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    int interval() const override { return interval_; }
    void setCallback(std::function<void()> onTick) override { callback_ = std::move(onTick); }

    int64_t dueAt() const { return due_; }
    int fireCount() const { return fires_; }
    int startCount() const { return starts_; }

private:
    friend class FakeTimerFactory;
    FakeTimer(FakeTimerFactory* factory, int id) : factory_(factory), id_(id) {}

    FakeTimerFactory* factory_;
    int id_;
    bool active_ = false;
    int interval_ = 0;
    int64_t due_ = 0;
    int fires_ = 0;
    int starts_ = 0;
    std::function<void()> callback_;
};

// Timers read the time from the clock given here. Callbacks may start, stop, create and
// destroy timers, the firing one included.
class FakeTimerFactory : public ITimerFactory {
public:
    explicit FakeTimerFactory(FakeClock* clock) : clock_(clock) {}
    ~FakeTimerFactory() override;
    FakeTimerFactory(const FakeTimerFactory&) = delete;
    FakeTimerFactory& operator=(const FakeTimerFactory&) = delete;

    std::unique_ptr<ITimer> create() override;

    // Fires every active timer that is due at the clock's time, earliest first, each at most
    // once; a fired timer is due again one interval later. Returns the number fired.
    int fireDue(const FakeClock& clock);
    int fireDue() { return fireDue(*clock_); }
    // Fires one timer now if it is active, whether due or not; false when it is not active.
    bool fire(ITimer* timer);
    // Moves the clock forward by ms, stopping at each due time on the way to fire the timers
    // due then, so that timers fire in order and see the time they were due at.
    int advance(int64_t ms);

    // The timers alive, in the order they were created.
    std::vector<FakeTimer*> timers() const;
    std::vector<FakeTimer*> activeTimers() const;

private:
    friend class FakeTimer;
    void fireOne(FakeTimer* timer, int64_t now);
    FakeTimer* earliestDue(int64_t until, const std::vector<int>& skip) const;

    FakeClock* clock_;
    std::map<int, FakeTimer*> live_;
    int nextId_ = 1;
};

// Records what it is asked to do; a test sends the player's events with send().
class FakeMediaPlayer : public IMediaPlayer {
public:
    struct Call {
        QString what;    // "play", "pause" or "stop"
        QString path;    // the file of a play
        bool video = false;
    };
    void play(const QString& path, bool video) override { calls.push_back({QStringLiteral("play"), path, video}); }
    void pause() override { calls.push_back({QStringLiteral("pause"), QString(), false}); }
    void stop() override { calls.push_back({QStringLiteral("stop"), QString(), false}); }
    void setListener(std::function<void(Event, const QString&)> listener) override { listener_ = std::move(listener); }
    // Delivers an event of the player, as the real one does on the window thread.
    void send(Event event, const QString& text = QString()) {
        if (listener_)
            listener_(event, text);
    }
    int count(const QString& what) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }
    std::vector<Call> calls;

private:
    std::function<void(Event, const QString&)> listener_;
};

// One of each fake, wired together: the timers use the clock, and a yield fires the due timers.
struct FakeServices {
    FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeClock clock;
    FakeYield yield;
    FakeClipboard clipboard;
    FakeDialogs dialogs;
    FakeWindow window;
    FakeTimerFactory timers{&clock};
    FakeMediaPlayer media;

    Services services();
    // Advances the clock by ms, firing the timers due on the way.
    int advance(int64_t ms) { return timers.advance(ms); }
};
