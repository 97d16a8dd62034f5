/*
 * Drives LatestWriter with GatedDisk, a write function that can hold a write open until the test
 * releases it, so the tests see what happens while a write is in progress. The writer runs the
 * write function off the caller's thread, keeps only the newest value while a write is busy,
 * reports failures on the owner's thread through failureChanged and the launch log, and lets flush
 * and the static flushAll wait for pending writes. GatedDisk's mutex and condition variable are
 * shared between the writer's thread and the test thread. The last test passes no write function
 * and checks the file on disk.
 */
#include "foundation/launch_log.h"
#include "platform/latest_writer.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// A disk that records each write and the thread it came on, and holds writes at a gate while the
// gate is shut (at most 10 s, then the write fails).
class GatedDisk {
public:
    // The returned function captures this, so the GatedDisk must outlive every writer that uses
    // it; each test declares the disk before the writer so the disk is destroyed after.
    LatestWriter::Write write()
    {
        return [this](const QString&, const QByteArray& bytes) {
            std::unique_lock guard(lock_);
            written_ << bytes;
            threads_ << QThread::currentThread();
            // held_ counts writes now waiting at the gate; writeHeld waits for it to become
            // positive.
            ++held_;
            changed_.notify_all();
            // With the gate open the predicate is already true and the write returns at once;
            // otherwise it waits for release and, after 10 s, reports a failure, so a test that
            // never releases cannot hang.
            const bool released = changed_.wait_for(guard, 10s, [this] { return open_; });
            --held_;
            return released ? result_ : WriteResult::failed(QStringLiteral("held for good"));
        };
    }
    void shut()
    {
        set([this] { open_ = false; });
    }
    void release()
    {
        set([this] { open_ = true; });
    }
    void answer(const WriteResult& result)
    {
        set([this, result] { result_ = result; });
    }
    // Whether a write reaches the gate within 10 s.
    bool writeHeld()
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, 10s, [this] { return held_ > 0; });
    }
    QList<QByteArray> written()
    {
        std::lock_guard guard(lock_);
        return written_;
    }
    QList<QThread*> threads()
    {
        std::lock_guard guard(lock_);
        return threads_;
    }

private:
    // Each change is made under the lock and then wakes both the writes waiting at the gate and
    // any writeHeld call.
    void set(const std::function<void()>& change)
    {
        std::lock_guard guard(lock_);
        change();
        changed_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable changed_;
    // Starts open, so writes pass straight through until shut() is called.
    bool open_ = true;
    int held_ = 0;
    // Default-constructed; the tests treat this default as a success.
    WriteResult result_;
    QList<QByteArray> written_;
    QList<QThread*> threads_;
};

} // namespace

TEST(LatestWriter, WritesRunOffTheCallersThreadInOrderAndTheNewestWaitingValueWins)
{
    GatedDisk disk;
    disk.shut();
    LatestWriter writer(QStringLiteral("test"), QStringLiteral("/nowhere/test.json"), "test writes",
                        disk.write());
    writer.write("1");
    // The first write is held at the gate while this thread goes on handing in values.
    ASSERT_TRUE(disk.writeHeld());
    for (int i = 2; i <= 50; ++i)
        writer.write(QByteArray::number(i));
    // With a write still held and 0 ms to wait, flush must report false.
    EXPECT_FALSE(writer.flush(0ms));
    disk.release();
    ASSERT_TRUE(writer.flush(10s));
    // The value being written when the others came, then only the newest of those waiting.
    EXPECT_EQ(disk.written(), (QList<QByteArray>{"1", "50"}));
    // Every write, the kept newest one included, ran on a thread other than the test's.
    for (QThread* thread : disk.threads())
        EXPECT_NE(thread, QThread::currentThread());

    // A value handed in after the writer went idle is written too.
    writer.write("51");
    ASSERT_TRUE(writer.flush(10s));
    EXPECT_EQ(disk.written().last(), "51");
}

TEST(LatestWriter, AFailureReachesTheOwnersThreadAndIsLoggedOnceUntilAWriteSucceeds)
{
    TempTree tree;
    LaunchLog::start(tree.mkdir(QStringLiteral("log")));
    GatedDisk disk;
    LatestWriter writer(QStringLiteral("test"), QStringLiteral("/nowhere/test.json"), "test writes",
                        disk.write());
    int changes = 0;
    // The slot's context object is the writer, so the slot runs on this thread when its event loop
    // runs.
    QObject::connect(&writer, &LatestWriter::failureChanged, &writer, [&changes] { ++changes; });
    // Each step sets the answer the disk will give, then hands in writes one at a time and flushes
    // after each, so every write finishes with that answer before the next.
    const auto step = [&](const WriteResult& result, int writes) {
        disk.answer(result);
        for (int i = 0; i < writes; ++i) {
            writer.write("x");
            ASSERT_TRUE(writer.flush(10s));
        }
        // The results come back as events of this thread.
        runEventsFor(20);
    };
    // Three failures with the same code make one failureChanged and one log line.
    step(WriteResult::failed(ENOSPC), 3);
    ASSERT_TRUE(writer.failure());
    EXPECT_EQ(writer.failure()->code, ENOSPC);
    EXPECT_EQ(changes, 1);
    // A success clears the failure and signals, which also lets the next failure be logged again.
    step(WriteResult(), 1);
    EXPECT_FALSE(writer.failure());
    EXPECT_EQ(changes, 2);
    // Two EROFS writes add one change and one log line, so the log ends with exactly two entries.
    step(WriteResult::failed(EROFS), 2);
    EXPECT_EQ(writer.failure()->code, EROFS);
    EXPECT_EQ(changes, 3);
    LaunchLog::stopForTesting();

    const QString tail = QStringLiteral("; changes last until Kelvaro quits");
    // Only lines containing "not stored" are kept; there is one per run of failures, not one per
    // failed write.
    EXPECT_EQ(launchLogLines(tree.path(QStringLiteral("log/launch.log")), QStringLiteral("not stored")),
              (QStringList{QStringLiteral("test not stored in /nowhere/test.json: ") +
                               WriteResult::failed(ENOSPC).error + tail,
                           QStringLiteral("test not stored in /nowhere/test.json: ") +
                               WriteResult::failed(EROFS).error + tail}));
}

TEST(LatestWriter, TheQuitWaitsForEveryWriterAndNamesThoseStillWriting)
{
    GatedDisk slow;
    GatedDisk quick;
    LatestWriter held(QStringLiteral("held"), QStringLiteral("/nowhere/held.json"), "test writes held",
                      slow.write());
    LatestWriter idle(QStringLiteral("idle"), QStringLiteral("/nowhere/idle.json"), "test writes",
                      quick.write());
    // idle finishes its write before held is stopped at the gate, so flushAll has nothing to name
    // for it.
    idle.write("done");
    ASSERT_TRUE(idle.flush(10s));
    slow.shut();
    held.write("last");
    ASSERT_TRUE(slow.writeHeld());
    // With no time to wait, flushAll returns the paths of writers still writing, here only held's.
    EXPECT_EQ(LatestWriter::flushAll(0ms), QStringList{QStringLiteral("/nowhere/held.json")});
    slow.release();
    // Once released, every writer finishes within the wait and no path is returned.
    EXPECT_EQ(LatestWriter::flushAll(10s), QStringList());
    EXPECT_EQ(slow.written(), QList<QByteArray>{"last"});
}

TEST(LatestWriter, TheFileEndsWithTheLastValueOnceTheWriterIsGone)
{
    TempTree tree;
    // The folders are made on the first write.
    const QString path = tree.path(QStringLiteral("a/b/state.json"));
    {
        // No write function is given, so the writer writes the real file and makes a/b first.
        LatestWriter writer(QStringLiteral("state"), path, "test writes");
        for (int i = 1; i <= 20; ++i)
            writer.write(QByteArray::number(i));
    }
    // The writer was destroyed at the end of the block, and the file holds 20 afterwards, so the
    // last value reaches the disk by then.
    EXPECT_EQ(readAll(path), "20");
    // Hidden entries are listed too, so any leftover file beside state.json would fail this check.
    EXPECT_EQ(QDir(tree.path(QStringLiteral("a/b")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("state.json")});
}
