#pragma once

#include "foundation/cancel_flag.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

// What one run of a job and its owner share: a cancel flag, progress counters and the run's
// generation. Nothing else crosses between the threads; the owner reads the counters on a timer.
class JobControl : public CancelFlag {
public:
    explicit JobControl(std::uint64_t generation) : generation_(generation) {}

    std::uint64_t generation() const { return generation_; }
    bool cancelled() const { return isSet(); }
    void cancel() { set(); }

    // Progress as two counters (done of total; a total of 0 means not known yet) and a phase
    // number whose meaning belongs to the job.
    void setTotal(std::int64_t total) { total_.store(total, std::memory_order_relaxed); }
    void setDone(std::int64_t done) { done_.store(done, std::memory_order_relaxed); }
    void advance(std::int64_t by = 1) { done_.fetch_add(by, std::memory_order_relaxed); }
    void setPhase(int phase) { phase_.store(phase, std::memory_order_relaxed); }
    // Bytes met so far, for jobs that count them beside their items.
    void addBytes(std::int64_t by) { bytes_.fetch_add(by, std::memory_order_relaxed); }

    std::int64_t done() const { return done_.load(std::memory_order_relaxed); }
    std::int64_t total() const { return total_.load(std::memory_order_relaxed); }
    int phase() const { return phase_.load(std::memory_order_relaxed); }
    std::int64_t bytes() const { return bytes_.load(std::memory_order_relaxed); }

    // Runs `fn` on the owner's thread, in order with the run's other posts and before its result,
    // unless by then the owner or the job is gone or (latestWins) a newer run has started. For
    // work that streams what it measures; `fn` may touch the owner.
    void post(std::function<void()> fn) const
    {
        if (post_)
            post_(std::move(fn));
    }

private:
    template <typename> friend class Job;
    std::function<void(std::function<void()>)> post_;
    const std::uint64_t generation_;
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<int> phase_{0};
    std::atomic<std::int64_t> bytes_{0};
};

using JobControlPtr = std::shared_ptr<JobControl>;

// A snapshot of a run's counters, read on the owner's thread.
struct JobProgress {
    std::int64_t done = 0;
    std::int64_t total = 0;
    int phase = 0;
    std::uint64_t generation = 0;
    std::int64_t bytes = 0;

    // done / total in [0, 1]; 0 while the total is unknown.
    double fraction() const;
    bool operator==(const JobProgress&) const = default;
};

// How a job is treated at quit.
enum class JobAtQuit {
    drop,  // nothing to finish: the process may end under it
    drain, // changes files or leaves temporary files: the quit cancels it and waits, bounded
};

// How a new run treats the one before it.
enum class JobOverlap {
    latestWins, // the older run is cancelled and its result dropped
    eachEnds,   // runs overlap and each result is delivered (the owner orders them by generation)
};

namespace Jobs {

// The pool jobs run on: wide enough that jobs which block for long (external tools, hardware)
// never queue behind each other. Never waited for at exit; jobs that must end go through drain.
QThreadPool* pool();

// A pool of one thread of its own, made on first use under this name and kept for the whole run
// (never waited for at exit): for work that must run one at a time and never queue behind other
// jobs, as the sensor reads and the speed and RAM tests.
QThreadPool* lane(const char* name, QThread::Priority priority = QThread::InheritPriority);

// Registers a draining run until `finished`; both are called by Job, from any thread.
void enlist(const JobControlPtr& control);
void finished(const JobControl* control);
// Runs registered and not yet finished.
int draining();

// The quit sequence: cancels every draining run and waits for them, at most `limit`. True when
// all ended in time.
bool drain(std::chrono::milliseconds limit);

} // namespace Jobs

template <typename Result> struct JobDone {
    using type = std::function<void(Result)>;
};
template <> struct JobDone<void> {
    using type = std::function<void()>;
};

// One background job of a model, owned by it (a member, or a child of the model). Each start makes
// a new run with its own control and a higher generation; the work gets the control and returns a
// value, and `done` gets that value on the owner's thread through a watcher whose context is the
// owner, so nothing is delivered once the owner or the job is gone. With latestWins a result of an
// older run is dropped. Destroying the job cancels its runs.
//
//   Job<ScanResult> scan_{this};
//   scan_.start([root](JobControl& c) { return Scanner::scan(root, c); },
//               [this](ScanResult r) { publish(std::move(r)); });
template <typename Result> class Job {
public:
    using Work = std::function<Result(JobControl&)>;
    using Done = typename JobDone<Result>::type;

    explicit Job(QObject* owner, JobAtQuit atQuit = JobAtQuit::drop,
                 JobOverlap overlap = JobOverlap::latestWins)
        : owner_(owner), atQuit_(atQuit), overlap_(overlap), state_(std::make_shared<State>())
    {
        state_->postTo = owner;
    }
    ~Job()
    {
        {
            std::lock_guard guard(state_->postLock);
            state_->postTo = nullptr;
        }
        state_->alive = false;
        delete state_->timer.data();
        cancel();
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Starts a run; returns its generation.
    std::uint64_t start(Work work, Done done, QThreadPool* pool = Jobs::pool())
    {
        if (overlap_ == JobOverlap::latestWins && current_)
            current_->cancel();
        const std::uint64_t generation = ++state_->generation;
        auto control = std::make_shared<JobControl>(generation);
        const bool latest = overlap_ == JobOverlap::latestWins;
        control->post_ = [state = state_, generation, latest](std::function<void()> fn) {
            // Under the lock, so the job cannot go between the check and the queueing.
            std::lock_guard guard(state->postLock);
            if (!state->postTo)
                return;
            QMetaObject::invokeMethod(
                state->postTo,
                [state, generation, latest, fn = std::move(fn)] {
                    if (state->alive && (!latest || generation == state->generation))
                        fn();
                },
                Qt::QueuedConnection);
        };
        current_ = control;
        ++state_->running;
        if (atQuit_ == JobAtQuit::drain)
            Jobs::enlist(control);
        startTimer();

        auto* watcher = new QFutureWatcher<Result>(owner_);
        const std::shared_ptr<State> state = state_;
        const bool latestOnly = overlap_ == JobOverlap::latestWins;
        QObject::connect(watcher, &QFutureWatcherBase::finished, owner_,
                         [watcher, state, generation, latestOnly, done = std::move(done)]() mutable {
                             watcher->deleteLater();
                             if (!state->alive)
                                 return;
                             --state->running;
                             if (state->running == 0 && state->timer)
                                 state->timer->stop();
                             if (latestOnly && generation != state->generation)
                                 return;
                             if (!done)
                                 return;
                             if constexpr (std::is_void_v<Result>)
                                 done();
                             else
                                 done(watcher->result());
                         });
        const bool drains = atQuit_ == JobAtQuit::drain;
        watcher->setFuture(QtConcurrent::run(pool, [control, drains, work = std::move(work)]() -> Result {
            struct Finish {
                const JobControl* c;
                bool drains;
                ~Finish()
                {
                    if (drains)
                        Jobs::finished(c);
                }
            } finish{control.get(), drains};
            if constexpr (std::is_void_v<Result>)
                work(*control);
            else
                return work(*control);
        }));
        return generation;
    }

    // Cancels the current run (with eachEnds, only the newest); its result is still delivered
    // unless a later run supersedes it, so the work decides what a cancelled run returns.
    void cancel()
    {
        if (current_)
            current_->cancel();
    }

    bool running() const { return state_->running > 0; }
    // The newest run's control (a screen may hold its cancel flag); empty before the first start.
    const JobControlPtr& current() const { return current_; }
    std::uint64_t generation() const { return state_->generation; }
    // The newest run's counters; all zero before the first start.
    JobProgress progress() const
    {
        if (!current_)
            return {};
        return {current_->done(), current_->total(), current_->phase(), current_->generation(),
                current_->bytes()};
    }

    // Calls `tick` every `interval` while a run is going, with its counters, on the owner's thread.
    void onProgress(std::chrono::milliseconds interval, std::function<void(const JobProgress&)> tick)
    {
        if (!state_->timer) {
            state_->timer = new QTimer(owner_);
            QObject::connect(state_->timer, &QTimer::timeout, owner_, [this] {
                if (tick_)
                    tick_(progress());
            });
        }
        state_->timer->setInterval(interval);
        tick_ = std::move(tick);
        if (running())
            state_->timer->start();
    }

private:
    struct State {
        std::uint64_t generation = 0;
        int running = 0;
        bool alive = true;
        QPointer<QTimer> timer;
        std::mutex postLock;
        QObject* postTo = nullptr; // the owner, until the job goes
    };

    void startTimer()
    {
        if (state_->timer && !state_->timer->isActive())
            state_->timer->start();
    }

    QObject* owner_;
    JobAtQuit atQuit_;
    JobOverlap overlap_;
    std::shared_ptr<State> state_;
    JobControlPtr current_;
    std::function<void(const JobProgress&)> tick_;
};
