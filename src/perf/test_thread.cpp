/*
 * Runs one piece of work on a std::thread and lets it post functions to run on the owner's thread
 * as queued calls. A shared Link, held by both the object and the thread, carries the owner
 * pointer, the running flag and the condition variable, so the thread may outlive the object.
 * close() clears the owner, after which posts are dropped.
 */
#include "perf/test_thread.h"

#include <QMetaObject>

TestThread::TestThread(QObject* owner) : link_(std::make_shared<Link>())
{
    link_->owner = owner;
}

TestThread::~TestThread()
{
    // Closing first means no post reaches an owner being destroyed; the thread then gets up to 2 s
    // before it is detached.
    close();
    if (!thread_.joinable())
        return;
    if (wait(std::chrono::milliseconds(2000)))
        return;
    thread_.detach(); // it holds the link, never the owner
}

void TestThread::start(std::function<void(const Post& post)> work)
{
    // A previous thread is joined first, which blocks while it is still running.
    if (thread_.joinable())
        thread_.join();
    {
        std::lock_guard guard(link_->lock);
        link_->running = true;
    }
    thread_ = std::thread([link = link_, work = std::move(work)] {
        const Post post = [link](std::function<void()> fn) {
            // Under the lock, so the owner cannot go between the check and the queueing.
            std::lock_guard guard(link->lock);
            if (link->owner)
                QMetaObject::invokeMethod(link->owner, std::move(fn), Qt::QueuedConnection);
        };
        work(post);
        {
            std::lock_guard guard(link->lock);
            link->running = false;
        }
        // Waiters are woken after the lock is released, and they recheck running.
        link->ended.notify_all();
    });
}

bool TestThread::wait(std::chrono::milliseconds limit)
{
    {
        std::unique_lock guard(link_->lock);
        // Times out with false without joining; the predicate guards against spurious wakeups.
        if (!link_->ended.wait_for(guard, limit, [this] { return !link_->running; }))
            return false;
    }
    if (thread_.joinable())
        thread_.join();
    return true;
}

bool TestThread::busy() const
{
    std::lock_guard guard(link_->lock);
    return link_->running;
}

void TestThread::close()
{
    std::lock_guard guard(link_->lock);
    link_->owner = nullptr;
}
