#include "clean/clean_log.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"
#include "test_support.h"
#include "tools/tools_model.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <functional>
#include <map>

namespace {

// A clock the test moves by hand: tasks run in time order, those due at one moment in the order
// they were scheduled.
struct FakeTime {
    int now = 0;
    std::multimap<int, std::function<void()>> tasks;

    AppState::Schedule schedule()
    {
        return [this](int ms, std::function<void()> fn) { tasks.emplace(now + ms, std::move(fn)); };
    }
    // Runs what is due up to t; after each task the real jobs it started get a moment to end.
    void advanceTo(int t)
    {
        while (!tasks.empty() && tasks.begin()->first <= t) {
            auto it = tasks.begin();
            now = it->first;
            std::function<void()> fn = std::move(it->second);
            tasks.erase(it);
            fn();
            runEventsFor(40);
        }
        now = t;
    }
};

// A small real home; health rescans return the placeholder once `rescanMay` is set (at once unless a
// test holds it).
struct Care {
    TempTree home;
    MemoryDefaults defaults;
    std::shared_ptr<std::atomic<bool>> rescanMay = std::make_shared<std::atomic<bool>>(true);
    AppState state{HealthReport::placeholder(), nullptr, Cleaner{JunkLayout::forMacHome(home.root())},
                   [may = rescanMay] {
                       for (int i = 0; i < 1000 && !*may; ++i)
                           QThread::msleep(5);
                       return HealthReport::placeholder();
                   },
                   defaults};
    FakeTime time;

    Care()
    {
        home.write(QStringLiteral("Library/Caches/app/blob"), QByteArray(9000, 'c'));
        home.write(QStringLiteral("Library/Logs/app.log"), QByteArray(3000, 'l'));
        state.setSchedule(time.schedule());
    }
    int shown() const
    {
        int n = 0;
        for (bool d : state.careDone())
            n += d ? 1 : 0;
        return n;
    }
    // Lets the real jobs end: the junk and file scans, the application listing, the rescan.
    void settleJobs()
    {
        ASSERT_TRUE(waitUntil([&] {
            return !state.scanning() && !state.tools()->fileScanning() && !state.tools()->appsLoading();
        }));
    }
    void advanceTo(int t) { time.advanceTo(t); }
};

} // namespace

TEST(CareFlow, JobsEndingAtOnceShowOneStepEach900msThenTheResults)
{
    Care c;
    c.state.setSelectedKinds({JunkKind::trash});
    c.state.care();
    EXPECT_EQ(c.state.screen(), Screen::care);
    EXPECT_EQ(c.state.careStage(), CareStage::scanning);
    EXPECT_TRUE(CleanLog::lastCare(c.defaults).has_value());
    c.settleJobs();
    const struct {
        int at;
        int shown;
        double progress;
    } timeline[] = {{499, 0, 0.0},  {500, 1, 0.2},  {1399, 1, 0.2}, {1400, 2, 0.4},
                    {2300, 3, 0.6}, {3200, 4, 0.8}, {4100, 5, 1.0}};
    for (const auto& step : timeline) {
        c.advanceTo(step.at);
        EXPECT_EQ(c.shown(), step.shown) << "at " << step.at;
        EXPECT_DOUBLE_EQ(c.state.careProgress(), step.progress) << "at " << step.at;
        EXPECT_EQ(c.state.careStage(), CareStage::scanning) << "at " << step.at;
    }
    c.advanceTo(5000);
    EXPECT_EQ(c.state.careStage(), CareStage::results);
    EXPECT_EQ(c.state.selectedKinds(), (QSet<JunkKind>{JunkKind::caches, JunkKind::logs}));
    EXPECT_TRUE(c.time.tasks.empty()); // the timer stopped
}

TEST(CareFlow, ALateJobHoldsItsStep)
{
    Care c;
    *c.rescanMay = false; // the health rescan, step 4, is slow
    c.state.care();
    c.settleJobs();
    c.time.advanceTo(6000);
    EXPECT_EQ(c.shown(), 4);
    EXPECT_EQ(c.state.careStage(), CareStage::scanning);
    *c.rescanMay = true;
    ASSERT_TRUE(waitUntil([&] { return !c.state.reportIsPlaceholder(); }));
    c.time.advanceTo(6299); // the timer turns every 900 ms from 500: 6800 is next
    EXPECT_EQ(c.shown(), 4);
    c.time.advanceTo(6800);
    EXPECT_EQ(c.shown(), 5);
    c.time.advanceTo(7700);
    EXPECT_EQ(c.state.careStage(), CareStage::results);
}

TEST(CareFlow, AnEarlierFileScanIsReusedAndACancelledJunkScanEndsItsStep)
{
    Care c;
    c.state.tools()->setFileScan(FileScanResult{});
    c.state.care();
    EXPECT_FALSE(c.state.tools()->fileScanning()); // reused, no second scan
    ASSERT_TRUE(c.state.scanning());
    c.state.cancelJunkScan();
    c.settleJobs();
    c.advanceTo(5000);
    EXPECT_EQ(c.shown(), 5);
    EXPECT_EQ(c.state.careStage(), CareStage::results);
}

TEST(CareFlow, AJunkScanAlreadyRunningIsWaitedFor)
{
    Care c;
    c.state.scanJunk();
    c.state.care();
    c.settleJobs();
    c.advanceTo(5000);
    EXPECT_EQ(c.state.careStage(), CareStage::results);
}

TEST(CareFlow, ANewerRunStopsTheOlderRunsTimer)
{
    Care c;
    c.state.care();
    c.settleJobs();
    c.advanceTo(1400);
    EXPECT_EQ(c.shown(), 2);
    c.state.care(); // at 1400: its steps come at 1900, 2800 …
    EXPECT_EQ(c.shown(), 0);
    EXPECT_FALSE(c.state.lastClean().has_value());
    c.settleJobs();
    c.advanceTo(1899);
    EXPECT_EQ(c.shown(), 0); // the older run's 2300 tick would not show anything either
    c.advanceTo(2300);
    EXPECT_EQ(c.shown(), 1);
    c.advanceTo(2800);
    EXPECT_EQ(c.shown(), 2);
    c.advanceTo(6400);
    EXPECT_EQ(c.state.careStage(), CareStage::results);
    EXPECT_TRUE(c.time.tasks.empty());
}
