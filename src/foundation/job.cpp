/*
 * Keeps the registry of draining runs and the shared pools: Job enlists a run at start and calls
 * finished when its work returns, while drain cancels whatever is still listed and waits on the
 * condition variable until the list empties.
 */
#include "foundation/job.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Registry {
    std::mutex lock;
    std::condition_variable ended;
    std::vector<JobControlPtr> runs;
};

Registry& registry()
{
    // Never deleted, so finished can still lock it from a pool thread while statics are torn down
    // at exit.
    static Registry* const r = new Registry; // outlives every pool thread
    return *r;
}

} // namespace

double JobProgress::fraction() const
{
    if (total <= 0)
        return 0;
    return std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0);
}

namespace Jobs {

QThreadPool* pool()
{
    static QThreadPool* const p = [] {
        auto* pool = new QThreadPool; // left running at exit on purpose: drain covers what must end
        pool->setMaxThreadCount(32);
        return pool;
    }();
    return p;
}

QThreadPool* lane(const char* name, QThread::Priority priority)
{
    static std::mutex lock;
    static auto* const lanes = new std::map<std::string, QThreadPool*>; // kept for the whole run
    std::lock_guard guard(lock);
    QThreadPool*& pool = (*lanes)[name];
    if (!pool) {
        pool = new QThreadPool; // never waited for at exit, as pool()
        pool->setObjectName(QString::fromLatin1(name));
        pool->setMaxThreadCount(1);
        // An expiry of -1 keeps the lane's single thread alive between tasks.
        pool->setExpiryTimeout(-1);
        pool->setThreadPriority(priority);
    }
    return pool;
}

void enlist(const JobControlPtr& control)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    r.runs.push_back(control);
}

void finished(const JobControl* control)
{
    Registry& r = registry();
    {
        std::lock_guard guard(r.lock);
        // Removed by pointer identity; the notify happens after the lock is released.
        std::erase_if(r.runs, [control](const JobControlPtr& c) { return c.get() == control; });
    }
    r.ended.notify_all();
}

int draining()
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return static_cast<int>(r.runs.size());
}

bool drain(std::chrono::milliseconds limit)
{
    Registry& r = registry();
    std::unique_lock guard(r.lock);
    for (const JobControlPtr& c : r.runs)
        c->cancel();
    // The predicate is checked first and after every wakeup; false means the limit passed with
    // runs still listed.
    return r.ended.wait_for(guard, limit, [&r] { return r.runs.empty(); });
}

} // namespace Jobs
