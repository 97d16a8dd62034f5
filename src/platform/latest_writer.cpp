/*
 * The writer and each queued task both hold the Shared block by shared_ptr, so a task can finish
 * after the writer is destroyed. write stores the newest bytes and starts a task only when none is
 * busy; the task drains next, then clears busy and wakes flush. Results return to the owner by
 * queued call, and a registry of weak pointers lets flushAll wait on every writer still alive.
 */
#include "platform/latest_writer.h"

#include "foundation/job.h"
#include "foundation/launch_log.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// What the writer and its lane share; the lane's task keeps it alive past the writer.
struct LatestWriter::Shared {
    QString what;
    QString path;
    Write write;
    QThreadPool* lane = nullptr;

    std::mutex lock;
    std::condition_variable idle;
    std::optional<QByteArray> next; // handed in, not yet taken by the lane
    bool busy = false;              // a task is queued or running on the lane
    bool failing = false;           // the last failure is in the launch log
    LatestWriter* owner = nullptr;  // where results go, until the writer is gone

    // Said once until a write succeeds again. Under lock.
    void log(const WriteResult& result)
    {
        // A success only clears failing, so the next failure is reported again; a repeated failure
        // only keeps the flag set and says nothing.
        if (result.ok() || failing) {
            failing = !result.ok();
            return;
        }
        failing = true;
        LaunchLog::report(QStringLiteral("%1 not stored in %2: %3; changes last until Kelvaro quits")
                              .arg(what, path, result.error));
    }

    // The lane's loop: the newest value each time, until none is waiting.
    void run()
    {
        for (;;) {
            QByteArray bytes;
            {
                std::lock_guard guard(lock);
                if (!next) {
                    busy = false;
                    idle.notify_all();
                    return;
                }
                // The value is taken under the lock but written outside it, so write can replace
                // next meanwhile: if A is being written and B then C are handed in, only C is
                // written next.
                bytes = std::move(*next);
                next.reset();
            }
            const WriteResult result = write(path, bytes);
            std::lock_guard guard(lock);
            log(result);
            // owner is read under the lock the destructor takes to clear it, so no result is
            // queued once destruction has begun.
            if (owner)
                QMetaObject::invokeMethod(
                    owner, [to = owner, result] { to->finished(result); }, Qt::QueuedConnection);
        }
    }
};

namespace {

// The writers alive, for the quit.
struct WriterRegistry {
    std::mutex lock;
    std::vector<std::weak_ptr<LatestWriter::Shared>> writers;
};

WriterRegistry& writerRegistry()
{
    // Never freed, so tasks that finish late still find the registry.
    static WriterRegistry* const r = new WriterRegistry; // outlives every writer
    return *r;
}

} // namespace

LatestWriter::LatestWriter(QString what, QString path, const char* lane, Write write, QObject* parent)
    : QObject(parent), path_(std::move(path)), shared_(std::make_shared<Shared>())
{
    shared_->what = std::move(what);
    shared_->path = path_;
    shared_->write = std::move(write);
    shared_->lane = Jobs::lane(lane);
    shared_->owner = this;
    WriterRegistry& r = writerRegistry();
    std::lock_guard guard(r.lock);
    std::erase_if(r.writers, [](const std::weak_ptr<Shared>& w) { return w.expired(); });
    r.writers.push_back(shared_);
}

LatestWriter::~LatestWriter()
{
    {
        std::lock_guard guard(shared_->lock);
        // Cleared before waiting, so no result is queued to this object while it is being
        // destroyed.
        shared_->owner = nullptr;
    }
    if (!flush(kDestroyWait))
        LaunchLog::report(QStringLiteral("%1 still being written to %2 after %3 s: going on without waiting")
                              .arg(shared_->what, path_)
                              .arg(kDestroyWait.count() / 1000));
}

WriteResult LatestWriter::replaceFile(const QString& path, const QByteArray& bytes)
{
    if (WriteResult folder = FileWrite::makeFolders(QFileInfo(path).absolutePath()); !folder)
        return folder;
    return FileWrite::writeReplacing(path, bytes);
}

void LatestWriter::write(QByteArray bytes)
{
    std::lock_guard guard(shared_->lock);
    shared_->next = std::move(bytes);
    // One task at a time drains next; a second one would let two writes race on the same file.
    if (shared_->busy)
        return; // the running task takes it next
    shared_->busy = true;
    shared_->lane->start([shared = shared_] { shared->run(); });
}

bool LatestWriter::flush(std::chrono::milliseconds limit) const
{
    std::unique_lock guard(shared_->lock);
    return shared_->idle.wait_for(guard, limit, [this] { return !shared_->busy; });
}

void LatestWriter::refused(const WriteResult& why)
{
    {
        std::lock_guard guard(shared_->lock);
        shared_->log(why);
    }
    // Goes through finished like a lane result, so failure() and failureChanged behave the same
    // for a file that could not be made ready.
    finished(why);
}

void LatestWriter::finished(const WriteResult& result)
{
    const bool was = failure_.has_value();
    if (result.ok())
        failure_.reset();
    else
        failure_ = result;
    // Emits only when the state flips: two failures in a row replace failure_ without a signal.
    if (was != failure_.has_value())
        Q_EMIT failureChanged();
}

QStringList LatestWriter::flushAll(std::chrono::milliseconds limit)
{
    std::vector<std::shared_ptr<Shared>> writers;
    {
        WriterRegistry& r = writerRegistry();
        std::lock_guard guard(r.lock);
        for (const std::weak_ptr<Shared>& w : r.writers)
            if (std::shared_ptr<Shared> s = w.lock())
                writers.push_back(std::move(s));
    }
    // One deadline for every writer: with a limit of 5000 ms and a first writer that takes 4000,
    // the next waits at most 1000, and later ones get a zero wait that only checks busy.
    const QDeadlineTimer deadline(limit);
    QStringList late;
    for (const std::shared_ptr<Shared>& s : writers) {
        std::unique_lock guard(s->lock);
        const auto left = std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
        if (!s->idle.wait_for(guard, left, [&s] { return !s->busy; }))
            late << s->path;
    }
    return late;
}
