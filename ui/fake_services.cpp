// The fake desktop services: hand-driven clock and timers, queued dialog answers.
#include "ui/fake_services.h"

#include <algorithm>

// ---- clock and yield ----

FakeClock::FakeClock() : now_(QDate(2024, 1, 1), QTime(9, 0, 0)) {}

// Every call is counted, but only a positive time moves the clock. No timer fires here: one that
// falls due during the sleep waits for the next fireDue() or advance() of the factory.
void FakeClock::sleep(int ms) {
    ++sleepCount_;
    if (ms <= 0) return;
    sleptMs_ += ms;
    advance(ms);
}

void FakeClock::advance(int64_t ms) {
    msecs_ += ms;
    now_ = now_.addMSecs(ms);
}

// Nested yields are counted too, since the counter goes up before the inside_ check.
void FakeYield::yield() {
    ++count_;
    if (inside_ || !onYield) return;   // a nested yield returns at once, as the real one does
    inside_ = true;
    onYield();
    inside_ = false;
}

// ---- dialogs ----

namespace {
// An empty queue leaves out untouched, so the caller's initial value (empty path or nullopt)
// becomes the "cancelled" answer.
template <class T>
bool takeFront(std::deque<T>& queue, T& out) {
    if (queue.empty()) return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}
} // namespace

void FakeDialogs::record(Kind kind, const QString& title, const QString& text, bool unexpected) {
    asked_.push_back({kind, title, text, unexpected});
}

// A queued empty path and an empty queue return the same result; only the unexpected flag in the
// log tells them apart. The filter is not logged.
QString FakeDialogs::openFile(const QString& title, const QString& dir, const QString&) {
    QString path;
    record(Kind::OpenFile, title, dir, !takeFront(openFiles_, path));
    return path;
}

QString FakeDialogs::saveFile(const QString& title, const QString& dir, const QString&) {
    QString path;
    record(Kind::SaveFile, title, dir, !takeFront(saveFiles_, path));
    return path;
}

// font changes only when a real answer was queued. Its old family is logged before that.
bool FakeDialogs::chooseFont(QFont& font) {
    std::optional<QFont> answer;
    record(Kind::Font, QString(), font.family(), !takeFront(fonts_, answer));
    if (!answer) return false;
    font = *answer;
    return true;
}

// The log keeps the colour offered, in hex: 255 is logged as "ff".
bool FakeDialogs::chooseColour(int& bgr, const QString& title) {
    std::optional<int> answer;
    record(Kind::Colour, title, QString::number(bgr, 16), !takeFront(colours_, answer));
    if (!answer) return false;
    bgr = *answer & 0xFFFFFF;
    return true;
}

// A queued answer is returned as it is, without a check that the buttons offer it.
IDialogs::Answer FakeDialogs::message(const QString& title, const QString& text, Buttons buttons) {
    Answer answer;
    const bool queued = takeFront(messages_, answer);
    record(Kind::Message, title, text, !queued);
    if (queued) return answer;
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

// On cancel value keeps what the caller put in; the log holds the prompt, not that value.
bool FakeDialogs::input(const QString& title, const QString& prompt, QString& value) {
    std::optional<QString> answer;
    record(Kind::Input, title, prompt, !takeFront(inputs_, answer));
    if (!answer) return false;
    value = *answer;
    return true;
}

int FakeDialogs::unexpectedCount() const {
    return int(std::count_if(asked_.begin(), asked_.end(), [](const Asked& a) { return a.unexpected; }));
}

int FakeDialogs::pendingCount() const {
    return int(openFiles_.size() + saveFiles_.size() + fonts_.size() + colours_.size() + messages_.size()
               + inputs_.size());
}

// ---- timers ----

FakeTimer::~FakeTimer() {
    // factory_ is null when the factory died first; otherwise the entry must go, or live_ would
    // keep a dangling pointer.
    if (factory_) factory_->live_.erase(id_);
}

// A restart counts from the present time: start(200) at 500 is due at 700, and again at 600 moves
// that to 800. A negative interval becomes 0, due at once.
void FakeTimer::start(int intervalMs) {
    interval_ = std::max(intervalMs, 0);
    active_ = true;
    ++starts_;
    due_ = (factory_ && factory_->clock_ ? factory_->clock_->msecs() : 0) + interval_;
}

// Timers belong to their callers and may outlive the factory, so the back pointer is cut here.
FakeTimerFactory::~FakeTimerFactory() {
    for (auto& [id, timer] : live_) timer->factory_ = nullptr;
}

// The caller owns the timer; live_ only observes it. Ids rise, so the map's order is the order of
// creation.
std::unique_ptr<ITimer> FakeTimerFactory::create() {
    const int id = nextId_++;
    auto* timer = new FakeTimer(this, id);
    live_[id] = timer;
    return std::unique_ptr<ITimer>(timer);
}

std::vector<FakeTimer*> FakeTimerFactory::timers() const {
    std::vector<FakeTimer*> out;
    for (const auto& [id, timer] : live_) out.push_back(timer);
    return out;
}

std::vector<FakeTimer*> FakeTimerFactory::activeTimers() const {
    std::vector<FakeTimer*> out;
    for (const auto& [id, timer] : live_)
        if (timer->active_) out.push_back(timer);
    return out;
}

// Returns the active timer with the smallest due time up to and including until, leaving out the
// ids in skip, or nullptr.
FakeTimer* FakeTimerFactory::earliestDue(int64_t until, const std::vector<int>& skip) const {
    FakeTimer* best = nullptr;
    for (const auto& [id, timer] : live_) {
        if (!timer->active_ || timer->due_ > until) continue;
        if (std::find(skip.begin(), skip.end(), id) != skip.end()) continue;
        if (!best || timer->due_ < best->due_) best = timer;   // ties: the older timer first
    }
    return best;
}

void FakeTimerFactory::fireOne(FakeTimer* timer, int64_t now) {
    // Due again one interval on; a timer that fell behind does not fire to catch up.
    // An interval of 0 counts as 1 ms so that advancing the clock always ends.
    const int64_t step = std::max(timer->interval_, 1);
    // With interval 100 and due 300, firing at 350 gives 400 and keeps the rhythm; firing at 650
    // would give 400, already past, so it becomes 750.
    timer->due_ += step;
    if (timer->due_ <= now) timer->due_ = now + step;
    ++timer->fires_;
    // The callback may destroy the timer: run a copy, and touch the timer no more.
    const std::function<void()> callback = timer->callback_;
    if (callback) callback();
}

// The search starts afresh after each callback, because a callback may have created, stopped or
// destroyed timers.
int FakeTimerFactory::fireDue(const FakeClock& clock) {
    const int64_t now = clock.msecs();
    std::vector<int> fired;
    while (FakeTimer* timer = earliestDue(now, fired)) {
        // The id is noted before firing, as the timer may no longer exist afterwards.
        fired.push_back(timer->id_);
        fireOne(timer, now);
    }
    return int(fired.size());
}

// A null pointer, a stopped timer and a timer of another factory all give false.
bool FakeTimerFactory::fire(ITimer* timer) {
    auto* fake = dynamic_cast<FakeTimer*>(timer);
    if (!fake || !fake->active_ || fake->factory_ != this) return false;
    const int64_t now = clock_->msecs();
    fake->due_ = now;   // so that it is due again one interval from now
    fireOne(fake, now);
    return true;
}

// With one timer of interval 100 started at 0, advance(250) fires it at 100 and 200, leaves the
// clock at 250 and returns 2. A negative ms counts as 0, which still fires what is already due.
int FakeTimerFactory::advance(int64_t ms) {
    const int64_t target = clock_->msecs() + std::max<int64_t>(ms, 0);
    int count = 0;
    while (FakeTimer* timer = earliestDue(target, {})) {
        if (timer->due_ > clock_->msecs()) clock_->advance(timer->due_ - clock_->msecs());
        fireOne(timer, clock_->msecs());
        ++count;
    }
    // A callback may itself have moved the clock beyond target, for instance by sleeping; it is
    // never set back.
    if (target > clock_->msecs()) clock_->advance(target - clock_->msecs());
    return count;
}

// ---- the bundle ----

FakeServices::FakeServices() {
    // The lambda holds this, which is why the bundle cannot be copied.
    yield.onYield = [this] { timers.fireDue(clock); };
}

// The pointers lead to this object's own members, so the result must not outlive it.
Services FakeServices::services() {
    return Services{&clock, &yield, &clipboard, &dialogs, &window, &timers, &media};
}

// ---- window ----

FakeWindow::FakeWindow()
    : screen{0, 0, 1280 * kTwipsPerPixel, 984 * kTwipsPerPixel},
      normal{100 * kTwipsPerPixel, 100 * kTwipsPerPixel, 960 * kTwipsPerPixel, 720 * kTwipsPerPixel} {}

// A maximised window stays maximised; a minimised one goes through setState() and so counts as a
// state request as well.
void FakeWindow::showWindow() {
    ++showCount_;
    if (state_ == WindowState::Minimised)
        setState(WindowState::Normal);
}

// Requests are counted even when nothing changes, but onStateChange runs only on a real change,
// with state_ already updated.
void FakeWindow::setState(WindowState state) {
    ++stateRequests;
    if (state == WindowState::Minimised)
        ++minimiseCount;
    if (state == state_)
        return;
    state_ = state;
    if (onStateChange)
        onStateChange(state);
}

TwipRect FakeWindow::geometry() const { return state_ == WindowState::Maximised ? screen : normal; }

// While maximised the request is only counted. Without canPlace the size is taken and the position
// ignored.
void FakeWindow::setGeometry(const TwipRect& g) {
    ++geometryRequests;
    if (state_ == WindowState::Maximised)
        return;
    normal.width = g.width;
    normal.height = g.height;
    if (canPlace) {
        normal.left = g.left;
        normal.top = g.top;
    }
}

// find() is used so that asking for an unknown name does not create a tool window.
TwipRect FakeWindow::toolWindow(const QString& name) const {
    auto it = tools.find(name);
    return it == tools.end() ? TwipRect{} : it->second;
}

void FakeWindow::moveToolWindow(const QString& name, double left, double top) {
    auto it = tools.find(name);
    if (it == tools.end() || !canPlace)
        return;
    it->second.left = left;
    it->second.top = top;
}

void FakeWindow::hideToolWindow(const QString& name) {
    if (tools.count(name))
        toolShown[name] = false;
}
