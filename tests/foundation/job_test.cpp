/*
 * Exercises Job, which runs a callable on a worker thread and hands its result to a callback on
 * the owner's thread. Gate holds work mid-run until the test opens it or the run's control is
 * cancelled. Owner is a QObject holding a Job<int> and recording each result and whether it
 * arrived on the main thread. The tests cover delivery, progress polling, cancellation, the
 * latestWins and eachEnds overlap rules, the owner's destruction, the drain at quit with its time
 * limit, jobs without a result, and posts streamed on a named lane.
 */
#include "foundation/job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

// A gate that work waits at until the test opens it or the run is cancelled (at most 5 s).
struct Gate {
    // Atomics, because the worker thread polls them while the test thread writes them.
    std::atomic<bool> open{false};
    std::atomic<int> waiting{0};

    // True when opened, false when cancelled or timed out.
    bool wait(const JobControl& c)
    {
        // Lets a test wait until the work is really parked here, so a cancel or a destruction hits
        // a run in progress.
        ++waiting;
        QElapsedTimer t;
        t.start();
        while (!open && !c.cancelled() && t.elapsed() < 5000)
            QThread::msleep(1);
        --waiting;
        // Read after the loop, so a gate opened at the same moment as a cancel still counts as
        // opened.
        return open;
    }
};

// A model that owns a job, as screens' models will.
struct Owner : QObject {
    explicit Owner(JobAtQuit atQuit = JobAtQuit::drop, JobOverlap overlap = JobOverlap::latestWins)
        : job(this, atQuit, overlap)
    {
    }
    Job<int> job;
    QList<int> results;
    QList<bool> onMainThread;

    void run(const std::shared_ptr<Gate>& gate, int value)
    {
        // Returns value when the gate opened and -value when the run was cancelled or timed out,
        // so the result shows how each run ended.
        job.start([gate, value](JobControl& c) { return gate->wait(c) ? value : -value; },
                  [this](int r) {
                      results.append(r);
                      onMainThread.append(QThread::currentThread() == QCoreApplication::instance()->thread());
                  });
    }
};

TEST(Job, DeliversTheResultOnTheOwnersThread)
{
    Owner owner;
    auto gate = std::make_shared<Gate>();
    gate->open = true;
    owner.run(gate, 7);
    // running() is already true right after start, before the worker could have finished.
    EXPECT_TRUE(owner.job.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.results.isEmpty(); }, 5000));
    EXPECT_EQ(owner.results, QList<int>{7});
    EXPECT_EQ(owner.onMainThread, QList<bool>{true});
    EXPECT_FALSE(owner.job.running());
}

TEST(Job, ProgressIsPolledWhileTheWorkRuns)
{
    Owner owner;
    auto gate = std::make_shared<Gate>();
    QList<JobProgress> seen;
    owner.job.onProgress(5ms, [&](const JobProgress& p) { seen.append(p); });
    owner.job.start(
        [gate](JobControl& c) {
            c.setTotal(10);
            c.setPhase(2);
            c.advance(4);
            c.advance();
            gate->wait(c);
            return 1;
        },
        [&](int r) { owner.results.append(r); });
    // advance(4) then advance() give done 5 of total 10 in phase 2. The callback fires every 5 ms,
    // so the test waits for a snapshot that has caught up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty() && seen.last().done == 5; }, 5000));
    const JobProgress p = owner.job.progress();
    // The snapshot's generation ties it to the current run.
    EXPECT_EQ(p, (JobProgress{5, 10, 2, owner.job.generation()}));
    EXPECT_DOUBLE_EQ(p.fraction(), 0.5);
    gate->open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.results.isEmpty(); }, 5000));
    // The timer stops with the last run.
    const qsizetype ticks = seen.size();
    QTest::qWait(30);
    EXPECT_EQ(seen.size(), ticks);
}

TEST(Job, CancelledWorkEndsEarlyAndItsOwnResultIsDelivered)
{
    Owner owner;
    auto gate = std::make_shared<Gate>();
    owner.run(gate, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->waiting == 1; }, 5000));
    // Cancel only flags the control; the work sees it at the gate and returns -3, which is still
    // delivered.
    owner.job.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.results.isEmpty(); }, 5000));
    EXPECT_EQ(owner.results, QList<int>{-3});
}

TEST(Job, ANewerRunWins)
{
    Owner owner;
    auto first = std::make_shared<Gate>();
    auto second = std::make_shared<Gate>();
    owner.run(first, 1);
    const std::uint64_t g1 = owner.job.generation();
    owner.run(second, 2);
    EXPECT_GT(owner.job.generation(), g1);
    second->open = true;
    // With latestWins the second start cancels the first run, whose -1 is dropped, so only 2
    // arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.job.running(); }, 5000));
    // The first run was cancelled by the second and its result dropped.
    EXPECT_EQ(owner.results, QList<int>{2});
}

TEST(Job, OverlappingRunsEachEndWhenAsked)
{
    Owner owner(JobAtQuit::drop, JobOverlap::eachEnds);
    auto first = std::make_shared<Gate>();
    auto second = std::make_shared<Gate>();
    owner.run(first, 1);
    owner.run(second, 2);
    second->open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.results.size() == 1; }, 5000));
    first->open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.results.size() == 2; }, 5000));
    // With eachEnds the first run is not cancelled, and results come in finish order: 2, then 1.
    EXPECT_EQ(owner.results, (QList<int>{2, 1}));
}

TEST(Job, WorkThatOutlivesItsOwnerIsCancelledAndDeliversNothing)
{
    auto gate = std::make_shared<Gate>();
    auto delivered = std::make_shared<std::atomic<int>>(0);
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    {
        QObject owner;
        Job<int> job(&owner);
        job.start(
            [gate, sawCancel](JobControl& c) {
                gate->wait(c);
                *sawCancel = c.cancelled();
                return 1;
            },
            [delivered](int) { ++*delivered; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->waiting == 1; }, 5000));
    }
    // Destroying the QObject owner cancelled the work, which left the gate and returned; its
    // callback must never run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->waiting == 0; }, 5000));
    EXPECT_TRUE(*sawCancel);
    QTest::qWait(20);
    EXPECT_EQ(*delivered, 0);
}

TEST(Job, TheQuitCancelsDrainingJobsAndWaitsForThem)
{
    Owner owner(JobAtQuit::drain);
    auto gate = std::make_shared<Gate>();
    owner.run(gate, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->waiting == 1; }, 5000));
    EXPECT_EQ(Jobs::draining(), 1);
    QElapsedTimer t;
    t.start();
    // drain cancels the draining job and waits; the gate returns on the cancel, well under the 3 s
    // limit.
    EXPECT_TRUE(Jobs::drain(3s));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(Jobs::draining(), 0);
    EXPECT_EQ(gate->waiting, 0);
}

TEST(Job, TheQuitWaitsNoLongerThanItsLimit)
{
    QObject owner;
    Job<int> job(&owner, JobAtQuit::drain);
    std::atomic<bool> stop{false};
    // Work that does not look at its control.
    job.start(
        [&stop](JobControl&) {
            for (int i = 0; i < 5000 && !stop; ++i)
                QThread::msleep(1);
            return 0;
        },
        {});
    QElapsedTimer t;
    t.start();
    // The work ignores its control, so drain gives up after about 100 ms and answers false. stop
    // then ends the loop so the job cannot spill into later tests.
    EXPECT_FALSE(Jobs::drain(100ms));
    EXPECT_GE(t.elapsed(), 90);
    EXPECT_LT(t.elapsed(), 2000);
    stop = true;
    ASSERT_TRUE(QTest::qWaitFor([] { return Jobs::draining() == 0; }, 5000));
}

TEST(Job, JobsWithoutAResultRunToo)
{
    QObject owner;
    Job<void> job(&owner, JobAtQuit::drain);
    std::atomic<int> ran{0};
    bool done = false;
    job.start([&ran](JobControl&) { ++ran; }, [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(ran, 1);
}

} // namespace

TEST(Job, StreamsPostsInOrderBeforeTheResultAndOnlyFromTheCurrentRun)
{
    auto owner = std::make_unique<Owner>();
    QList<QString> seen;
    QThread* ranOn = nullptr;
    // Each run posts three closures before its gate and one after. The lane is a pool with a
    // single thread, so runs on it queue behind each other.
    const auto stream = [&](const std::shared_ptr<Gate>& gate, int value) {
        owner->job.start(
            [&ranOn, &seen, gate, value](JobControl& c) {
                ranOn = QThread::currentThread();
                for (int i = 1; i <= 3; ++i)
                    c.post([&seen, value, i] { seen.append(QStringLiteral("%1.%2").arg(value).arg(i)); });
                gate->wait(c);
                c.post([&seen, value] { seen.append(QStringLiteral("%1.late").arg(value)); });
                return value;
            },
            [&seen](int r) { seen.append(QStringLiteral("result %1").arg(r)); }, Jobs::lane("test.stream"));
    };

    auto open = std::make_shared<Gate>();
    open->open = true;
    stream(open, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 5; }, 5000));
    EXPECT_EQ(seen, QStringList({"1.1", "1.2", "1.3", "1.late", "result 1"}));
    EXPECT_NE(ranOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(Jobs::lane("test.stream")->maxThreadCount(), 1);

    // A run superseded while it streams: its later posts and its result are dropped.
    seen.clear();
    auto held = std::make_shared<Gate>();
    stream(held, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 3; }, 5000));
    // Run 3 starts only once run 2 leaves the lane's one thread. Run 2's late post and its "result
    // 2" come after the cancel and are dropped.
    stream(open, 3); // cancels run 2, which then posts once more and ends
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.contains(QStringLiteral("result 3")); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(seen, QStringList({"2.1", "2.2", "2.3", "3.1", "3.2", "3.3", "3.late", "result 3"}));

    // Once the owner is gone, nothing it was sent arrives.
    seen.clear();
    auto last = std::make_shared<Gate>();
    stream(last, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->waiting == 1; }, 5000));
    // Destroying the owner while run 4 waits cancels it; neither its late post nor its result
    // reaches the list.
    owner.reset();
    QTest::qWait(50);
    EXPECT_FALSE(seen.contains(QStringLiteral("4.late")));
    EXPECT_FALSE(seen.contains(QStringLiteral("result 4")));
}
