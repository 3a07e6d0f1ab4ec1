// The database thread: its job queue, the caller's wait with events, cancel and abandonment.
#include "db/db_thread.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace {
inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
}  // namespace

void DbJobQueue::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        pending_.store(true, std::memory_order_release);
    }
    ready_.notify_one();
}

std::function<void()> DbJobQueue::take() {
    // Requests often come one right after another (a loop of statements): a short spin before
    // sleeping saves the wake-up of each one.
    for (int i = 0; i < kSpins && !pending_.load(std::memory_order_acquire); ++i)
        spinPause();
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !jobs_.empty(); });
    pending_.store(jobs_.size() > 1, std::memory_order_release);
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

DbBackend::DbBackend() : queue_(std::make_shared<DbJobQueue>()) {
    thread_ = std::thread([queue = queue_] {
        while (std::function<void()> job = queue->take()) {
            job();
            job = nullptr;   // what the job owned goes on this thread
        }
    });
    threadId_ = thread_.get_id();
}

DbBackend::~DbBackend() {
    queue_->post(nullptr);
    if (abandoned_)
        thread_.detach();   // still inside the provider: it ends when the provider returns
    else
        thread_.join();
}

void DbBackend::post(std::function<void()> job) { queue_->post(std::move(job)); }

void DbBackend::setSqliteHandle(void* db) {
    std::lock_guard lock(handleMutex_);
    sqlite_ = db;
}

void DbBackend::setStatementHandle(void* stmt) {
    std::lock_guard lock(handleMutex_);
    stmt_ = stmt;
}

void DbBackend::cancel() {
    if (inFlight_)
        cancelAsked_ = true;
}

void DbBackend::sendCancel() {
    // Both calls are made for use from another thread while the request runs.
    std::lock_guard lock(handleMutex_);
    if (sqlite_)
        sqlite3_interrupt(static_cast<sqlite3*>(sqlite_));
    if (stmt_)
        SQLCancel(static_cast<SQLHSTMT>(stmt_));
}

void DbBackend::abandon() {
    abandoned_ = true;
    // The thread closes the connection once the provider returns (the driver queues that
    // before it lets go of this backend); nothing of it is waited for here.
}

bool DbBackend::call(std::function<void()> job, QString& error, bool abandonable) {
    if (std::this_thread::get_id() == threadId_) {
        job();
        return true;
    }
    if (abandoned_) {
        error = noResponseText();
        return false;
    }
    if (inFlight_) {
        // A request asked for from the events served by a wait: refused, never nested.
        error = busyText();
        return false;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
        std::atomic<bool> flag{false};
    };
    auto done = std::make_shared<Done>();
    inFlight_ = true;
    cancelAsked_ = false;
    queue_->post([job = std::move(job), done]() mutable {
        job();
        job = nullptr;
        {
            std::lock_guard lock(done->mutex);
            done->done = true;
        }
        done->flag.store(true, std::memory_order_release);
        done->cv.notify_all();
    });
    using Clock = std::chrono::steady_clock;
    // Most requests take microseconds: a short spin answers them without sleeping.
    for (int i = 0; i < DbJobQueue::kSpins && !done->flag.load(std::memory_order_acquire); ++i)
        spinPause();
    auto finished = [&](int ms) {
        if (done->flag.load(std::memory_order_acquire))
            return true;
        std::unique_lock lock(done->mutex);
        return done->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return done->done; });
    };
    // Events are served once a wait, or a run of requests that follow each other closely (the
    // fetches of a long read), has lasted kQuietMs since they were last served.
    const Clock::time_point start = Clock::now();
    if (start - lastEnd_ > std::chrono::milliseconds(5))
        lastEvents_ = start;
    bool ok = true;
    bool sent = false;
    Clock::time_point sentAt;
    for (;;) {
        const auto due = lastEvents_ + std::chrono::milliseconds(kQuietMs);
        const auto now = Clock::now();
        if (quiet_ > 0 && now - start > std::chrono::milliseconds(kQuietCancelMs))
            cancelAsked_ = true;
        if (now >= due) {
            if (events_ && quiet_ == 0)
                events_();
            lastEvents_ = Clock::now();
        }
        // A request that is about to end by itself (one batch of a longer command) is left to
        // end: the command sees the stop switch after it and keeps the work done.
        if (cancelAsked_ && !sent && Clock::now() - start >= std::chrono::milliseconds(kCancelGraceMs)) {
            sendCancel();
            sent = true;
            sentAt = Clock::now();
        }
        const auto step = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        if (finished(int(std::clamp<long long>(step, 1, 10))))
            break;
        if (sent && abandonable && Clock::now() - sentAt > std::chrono::milliseconds(kAbandonMs)) {
            abandon();
            error = noResponseText();
            ok = false;
            break;
        }
    }
    lastEnd_ = Clock::now();
    lastCancelled_ = cancelAsked_;
    cancelAsked_ = false;
    inFlight_ = false;
    return ok;
}
