/*
 * Tests ScanProgress, a value holding weighted phases, an optional fraction override and an
 * optional start time, from which it derives the done fraction, the current phase text and a
 * remaining-time estimate in the interface language. It also tests UIThrottle, whose ready()
 * answers true at most once per interval against a clock that can be injected, including under
 * concurrent calls. All times come from one fixed start instant, so the estimates are exact.
 */
#include "foundation/lang.h"
#include "foundation/scan_progress.h"
#include "kit/ui_throttle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The second field is the text current() shows for the phase, here built from the id.
ScanPhase phase(const char* id, double weight, bool finished = false)
{
    return ScanPhase{QString::fromLatin1(id), QStringLiteral("Đang xem %1").arg(QLatin1StringView(id)),
                     QString::fromLatin1(id), weight, finished};
}

const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// Turns seconds into whole milliseconds after kStart, so 1.5 becomes 1500 ms.
QDateTime after(double seconds)
{
    return kStart.addMSecs(static_cast<qint64>(seconds * 1000));
}

} // namespace

TEST(ScanProgress, DefaultValueIsARunNotYetStarted)
{
    Lang::setEn(false);
    const ScanProgress p;
    EXPECT_EQ(p.fraction(), 0.0);
    EXPECT_EQ(p.current(), QStringLiteral("Đang tổng hợp kết quả…"));
    // Without a start time no estimate can be made.
    EXPECT_EQ(p.remaining(after(10)), std::nullopt);
}

TEST(ScanProgress, FractionWeighsFinishedPhasesOrTakesTheClampedOverride)
{
    struct Case {
        const char* name;
        QList<ScanPhase> phases;
        std::optional<double> override;
        double expected;
    };
    // The fraction is finished weight over total weight, so 3 of 3+1+1+1+1 gives 3/7; zero total
    // weight gives 0, not NaN; an override replaces the phases, is clamped to [0, 1], and NaN
    // counts as 0.
    const Case cases[] = {
        {"nothing finished", {phase("a", 3), phase("b", 1)}, {}, 0.0},
        {"first of 3+1+1+1+1",
         {phase("a", 3, true), phase("b", 1), phase("c", 1), phase("d", 1), phase("e", 1)},
         {},
         3.0 / 7.0},
        {"all finished", {phase("a", 3, true), phase("b", 1, true)}, {}, 1.0},
        {"zero weights stay zero even when finished", {phase("a", 0, true), phase("b", 0, true)}, {}, 0.0},
        {"override above one", {phase("a", 1)}, 1.7, 1.0},
        {"override below zero", {phase("a", 1, true)}, -0.2, 0.0},
        {"override wins over phases", {phase("a", 1, true), phase("b", 1, true)}, 0.42, 0.42},
        {"NaN override counts as zero", {phase("a", 1, true)}, std::nan(""), 0.0},
        {"infinite override clamps to one", {phase("a", 1)}, HUGE_VAL, 1.0},
        {"negative infinite override clamps to zero", {phase("a", 1, true)}, -HUGE_VAL, 0.0},
    };
    for (const Case& c : cases) {
        ScanProgress p;
        p.phases = c.phases;
        p.fractionOverride = c.override;
        EXPECT_DOUBLE_EQ(p.fraction(), c.expected) << c.name;
    }
}

TEST(ScanProgress, FinishMarksOnlyTheFirstPhaseWithThatId)
{
    ScanProgress p;
    p.phases = {phase("caches", 3), phase("logs", 1), phase("logs", 1)};
    const ScanProgress before = p;

    // An unknown id leaves the whole value equal to before.
    p.finish(QStringLiteral("nope"));
    EXPECT_EQ(p, before);

    p.finish(QStringLiteral("logs"));
    EXPECT_FALSE(p.phases[0].finished);
    EXPECT_TRUE(p.phases[1].finished);
    EXPECT_FALSE(p.phases[2].finished);

    const ScanProgress once = p;
    p.finish(QStringLiteral("logs"));
    EXPECT_EQ(p, once); // the second phase with that id is never reached

    p.finish(QStringLiteral("Caches")); // whole-text, case-sensitive
    EXPECT_FALSE(p.phases[0].finished);
}

TEST(ScanProgress, CurrentNamesTheFirstUnfinishedPhase)
{
    Lang::setEn(false);
    ScanProgress p;
    p.phases = {phase("a", 1, true), phase("b", 1), phase("c", 1)};
    EXPECT_EQ(p.current(), QStringLiteral("Đang xem b"));
    p.finish(QStringLiteral("b"));
    p.finish(QStringLiteral("c"));
    EXPECT_EQ(p.current(), QStringLiteral("Đang tổng hợp kết quả…"));
}

TEST(ScanProgress, RemainingFollowsTheProjectedTotal)
{
    struct Case {
        const char* name;
        double fraction;
        double elapsed;
        std::optional<QString> expected;
    };
    // Time left is elapsed / fraction − elapsed: at 0.5 and 1.5 s that is 1.5 s, shown as 2
    // seconds; under one second reads as almost done; 60 s still counts in seconds after rounding,
    // and anything past 60 s rounds up to whole minutes, so 61 s gives 2. A fraction of 0.05 or
    // less, or of 1, gives no estimate.
    const Case cases[] = {
        {"too early at exactly 0.05", 0.05, 10, std::nullopt},
        {"complete at exactly 1", 1.0, 10, std::nullopt},
        {"left 0.9 s", 0.5, 0.9, QStringLiteral("Sắp xong")},
        {"left exactly 1.5 s rounds up", 0.5, 1.5, QStringLiteral("Còn khoảng 2 giây")},
        {"left 59.5 s rounds to 60", 0.5, 59.5, QStringLiteral("Còn khoảng 60 giây")},
        {"left 60 s is one minute", 0.5, 60, QStringLiteral("Còn khoảng 1 phút")},
        {"left 61 s is two minutes", 0.5, 61, QStringLiteral("Còn khoảng 2 phút")},
        {"clock set back", 0.5, -30, QStringLiteral("Sắp xong")},
        {"NaN fraction gives no estimate", std::nan(""), 30, std::nullopt},
    };
    Lang::setEn(false);
    for (const Case& c : cases) {
        ScanProgress p;
        p.started = kStart;
        p.fractionOverride = c.fraction;
        EXPECT_EQ(p.remaining(after(c.elapsed)), c.expected) << c.name;
    }

    // Weights 3,1,1,1,1 with the first finished after 6 s: 8 s left.
    ScanProgress worked;
    worked.started = kStart;
    worked.phases = {phase("a", 3, true), phase("b", 1), phase("c", 1), phase("d", 1), phase("e", 1)};
    EXPECT_EQ(worked.remaining(after(6)), QStringLiteral("Còn khoảng 8 giây"));

    ScanProgress unstarted = worked;
    unstarted.started.reset();
    EXPECT_EQ(unstarted.remaining(after(6)), std::nullopt);
}

TEST(ScanProgress, TextsFollowTheInterfaceLanguage)
{
    ScanProgress p;
    p.started = kStart;
    p.fractionOverride = 0.5;
    Lang::setEn(true);
    // At half done, 20 s elapsed leaves 20 s, and 600 s leaves 600 s, shown as 10 minutes.
    EXPECT_EQ(p.remaining(after(20)), QStringLiteral("About 20 seconds left"));
    EXPECT_EQ(p.remaining(after(600)), QStringLiteral("About 10 minutes left"));
    EXPECT_EQ(p.remaining(after(1)), QStringLiteral("Almost done"));
    EXPECT_EQ(ScanProgress().current(), QStringLiteral("Putting the results together…"));
    Lang::setEn(false);
}

TEST(UIThrottle, AnswersTrueOncePerInterval)
{
    // A hand-moved clock: the lambda reads now by reference, so each += below is seen by the next
    // ready() call.
    UIThrottle::Clock::time_point now{};
    UIThrottle throttle(0.1, [&now] { return now; });
    using std::chrono::milliseconds;

    EXPECT_TRUE(throttle.ready()); // a new throttle always lets the first report through
    now += milliseconds(50);
    EXPECT_FALSE(throttle.ready());
    now += milliseconds(49);
    EXPECT_FALSE(throttle.ready()); // a false answer does not move the mark
    now += milliseconds(1);
    EXPECT_TRUE(throttle.ready()); // 0.1 s after the first true
    EXPECT_FALSE(throttle.ready());
}

TEST(UIThrottle, ManyThreadsGetOneTrueAnswerPerInterval)
{
    std::atomic<long long> ticks{0};
    UIThrottle throttle(
        1.0, [&ticks] { return UIThrottle::Clock::time_point(std::chrono::milliseconds(ticks.load())); });
    std::atomic<int> trues{0};
    std::vector<std::thread> threads;
    threads.reserve(8);
    // Eight threads ask 1000 times each, all at the same frozen instant.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                if (throttle.ready())
                    ++trues;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(trues.load(), 1); // the clock never moved: only the first ask passes
}

TEST(UIThrottle, DefaultClockHoldsBackASecondAsk)
{
    // Uses the real clock with a 60 s interval, so an immediate second ask falls inside the
    // interval.
    UIThrottle throttle(60);
    EXPECT_TRUE(throttle.ready());
    EXPECT_FALSE(throttle.ready());
}
