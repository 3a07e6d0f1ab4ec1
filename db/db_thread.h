// The database thread of one connection. Every request to the provider (a statement, a fetch,
// a transaction step) runs there, one at a time, while the caller's thread waits and keeps
// serving its events; Esc asks the provider to stop the request, and a provider still silent
// two seconds after that is abandoned. Only this thread ever touches the provider's objects.
#pragma once
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The jobs of the database thread, run in order; an empty job ends the thread. Shared with the
// thread itself, so an abandoned thread keeps its queue until it ends.
class DbJobQueue {
public:
    void post(std::function<void()> job);
    std::function<void()> take();   // waits for the next job
    static constexpr int kSpins = 4000;   // pauses (some tens of microseconds) before a wait sleeps

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<bool> pending_{false};
};

class DbBackend {
public:
    DbBackend();
    ~DbBackend();
    DbBackend(const DbBackend&) = delete;
    DbBackend& operator=(const DbBackend&) = delete;

    // Runs `job` on the database thread and waits for it. The job may outlive the wait (an
    // abandoned provider returns whenever it does), so it must own everything it touches:
    // capture values and shared pointers, never the caller's locals by reference. False with
    // `error` set when the request was refused (another one runs, the provider was abandoned)
    // or abandoned.
    // A call made on the database thread itself (by a job) runs at once. A job of the program's
    // own (`abandonable` false) is waited for however long it takes after a cancel.
    bool call(std::function<void()> job, QString& error, bool abandonable = true);
    // Queues `job` after the requests already queued, without waiting.
    void post(std::function<void()> job);

    // Asks the provider to stop the request in flight (sqlite3_interrupt, SQLCancel); nothing
    // when none runs. Called on the caller's thread, typically from a key served while waiting.
    void cancel();
    bool busy() const { return inFlight_; }
    bool abandoned() const { return abandoned_; }
    // True when the last request was asked to stop (its failure is the cancel's).
    bool lastCancelled() const { return lastCancelled_; }

    // Served between the checks of a long wait (events of the window); none: the caller only
    // waits. A wait that serves no events cannot see Esc, so it never cancels.
    void setWaitEvents(std::function<void()> events) { events_ = std::move(events); }

    // Requests made inside a quiet scope serve no events (a page fetched while the grid paints
    // must not paint again); one silent for kQuietCancelMs is cancelled instead.
    class QuietScope {
    public:
        explicit QuietScope(DbBackend& b) : b_(b) { ++b_.quiet_; }
        ~QuietScope() { --b_.quiet_; }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        DbBackend& b_;
    };
    static constexpr int kQuietCancelMs = 10000;

    // The handles a cancel goes to; set and cleared on the database thread.
    void setSqliteHandle(void* db);
    void setStatementHandle(void* stmt);

    // How long a wait (or a run of requests close together) goes before it serves events, and
    // how long a provider may stay silent after a cancel before it is abandoned.
    static constexpr int kQuietMs = 30;
    static constexpr int kAbandonMs = 2000;
    // A cancel reaches the provider once the request has run this long.
    static constexpr int kCancelGraceMs = 100;
    static QString noResponseText() { return QStringLiteral("DataBase  No Response"); }
    static QString busyText() { return QStringLiteral("DataBase  Busy"); }

private:
    void sendCancel();
    void abandon();

    std::shared_ptr<DbJobQueue> queue_;
    std::thread thread_;
    std::thread::id threadId_;
    std::function<void()> events_;
    bool inFlight_ = false;
    bool cancelAsked_ = false;
    bool lastCancelled_ = false;
    bool abandoned_ = false;
    int quiet_ = 0;
    std::chrono::steady_clock::time_point lastEvents_, lastEnd_;
    std::mutex handleMutex_;     // the handles below stay valid while a cancel uses them
    void* sqlite_ = nullptr;
    void* stmt_ = nullptr;
};
