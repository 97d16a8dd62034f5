/*
 * Tests for AppState, which holds the navigation histories, the current health report, the junk
 * figures and the feature models. FakeScanner stands in for the health scan so that a test decides
 * when each rescan finishes and in what order. Each of its reports carries its call number as the
 * model identifier, and shownScan reads that back to tell which scan's report is shown. The
 * fixture builds each state around a placeholder report, a Cleaner over a fixed home and in-memory
 * defaults. TearDown releases every call so that no blocked scan outlives the test.
 */
#include "monitor/history_store.h"
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"
#include "security/lock_model.h"
#include "security/security_model.h"
#include "security/sell_prep_model.h"
#include "shell/app_state.h"
#include "shell/sidebar_rules.h"
#include "test_support.h"
#include "tools/tools_model.h"
#include "usedmac/color_test_window.h"
#include "usedmac/used_mac_model.h"
#include "valuation/valuation_model.h"

#include "clean/clean_log.h"
#include "foundation/job.h"
#include "foundation/lang.h"
#include "platform/latest_writer.h"
#include "platform/user_defaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

namespace {

// A scanner whose calls block until the test lets them finish. Each call's report carries the
// call's number (in start order) as its model identifier.
class FakeScanner {
public:
    // The callable captures this, so the scanner must outlive every state built on it. The fixture
    // declares scanner before state, so state is destroyed first.
    AppState::Scan scan()
    {
        return [this] { return run(); };
    }

    // Waits until n calls have started.
    bool waitStarted(int n)
    {
        std::unique_lock guard(lock_);
        // Returns false if fewer than n calls have started after 10 seconds. Tests ASSERT on the
        // result, so a hang becomes a failure instead of a stuck run.
        return cv_.wait_for(guard, std::chrono::seconds(10), [&] { return started_ >= n; });
    }

    // A release is remembered even if that call has not started yet. The call then returns as soon
    // as it runs, which lets a test release call 1 right after asking for a rescan without waiting
    // for it to start.
    void release(int call)
    {
        std::lock_guard guard(lock_);
        released_.insert(call);
        cv_.notify_all();
    }

    // The timed wait's result is ignored, so this returns after 10 seconds even if a call is still
    // blocked.
    void waitIdle()
    {
        std::unique_lock guard(lock_);
        cv_.wait_for(guard, std::chrono::seconds(10), [&] { return running_ == 0; });
    }

private:
    // Calls are numbered in start order under the lock. The first notify wakes waitStarted. The
    // call then blocks until its own number is released. The second notify, after running_ drops,
    // wakes waitIdle.
    HealthReport run()
    {
        std::unique_lock guard(lock_);
        const int call = ++started_;
        ++running_;
        cv_.notify_all();
        cv_.wait(guard, [&] { return released_.count(call) > 0; });
        --running_;
        cv_.notify_all();
        HealthReport report;
        report.machine.modelIdentifier = QString::number(call);
        return report;
    }

    // One mutex guards all three counters, and one condition variable serves the start, release
    // and idle waits, hence notify_all everywhere.
    std::mutex lock_;
    std::condition_variable cv_;
    int started_ = 0;
    int running_ = 0;
    std::set<int> released_;
};

// Returns "placeholder" before any scan has been applied; afterwards it returns the number of the
// call whose report is shown, as text.
QString shownScan(const AppState& state)
{
    return state.report().machine.modelIdentifier;
}

class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override { state = makeState(); }
    // Releases call numbers 1 to 10, which covers every call the tests here start. Releasing
    // numbers that never start is harmless.
    void TearDown() override
    {
        for (int call = 1; call <= 10; ++call)
            scanner.release(call);
        scanner.waitIdle();
    }

    // Every state made here shares the fixture's scanner and defaults. A later state therefore
    // reads what earlier code stored in defaults, and two states' scans share one call numbering.
    std::unique_ptr<AppState> makeState()
    {
        HealthReport placeholder;
        placeholder.machine.modelIdentifier = QStringLiteral("placeholder");
        Cleaner cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true};
        return std::make_unique<AppState>(placeholder, nullptr, cleaner, scanner.scan(), defaults);
    }

    FakeScanner scanner;
    MemoryDefaults defaults;
    std::unique_ptr<AppState> state;
};

} // namespace

// A fresh state shows home with empty histories and the placeholder report. It has five unfinished
// care steps and selects caches and logs by default. The tools model uses the same home and trash
// paths as the cleaner.
TEST_F(AppStateTest, StartsAtHomeWithEmptyHistoriesAndFreshModels)
{
    EXPECT_EQ(state->screen(), Screen::home);
    EXPECT_EQ(state->healthTab(), HealthTab::overview);
    EXPECT_TRUE(state->back().isEmpty());
    EXPECT_TRUE(state->fwd().isEmpty());
    EXPECT_EQ(shownScan(*state), QStringLiteral("placeholder"));
    EXPECT_EQ(state->junkProgress(), ScanProgress());
    EXPECT_EQ(state->careStage(), CareStage::idle);
    EXPECT_EQ(state->careDone(), (std::array<bool, 5>{}));
    EXPECT_EQ(state->selectedKinds(), (QSet<JunkKind>{JunkKind::caches, JunkKind::logs}));
    EXPECT_TRUE(state->junk().isEmpty());
    EXPECT_FALSE(state->lastClean().has_value());
    EXPECT_EQ(state->weekCleaned(), 0);
    EXPECT_EQ(state->lastJunk(), 0);
    EXPECT_EQ(state->cleaner().home(), QStringLiteral("/home/someone"));
    EXPECT_EQ(state->tools()->home(), QStringLiteral("/home/someone"));
    EXPECT_EQ(state->tools()->trash().files, state->cleaner().layout.trash.files);
    EXPECT_TRUE(state->tools()->testMode());
    EXPECT_TRUE(state->history()->url().isEmpty()); // no file given: kept in memory
    EXPECT_FALSE(state->security()->status().has_value());
    EXPECT_FALSE(state->security()->reading());
}

// The two records made now fall in the same week and sum to 1,500 + 2,500 = 4,000. The state is
// made after the writes, so it reads them when it is built.
TEST_F(AppStateTest, JunkFiguresStartFromTheStoredCleanLog)
{
    const QDateTime now = QDateTime::currentDateTime();
    CleanLog::record(defaults, 1'500, now);
    CleanLog::record(defaults, 2'500, now);
    CleanLog::setLastJunk(defaults, 7'000'000'000);
    const auto fresh = makeState();
    EXPECT_EQ(fresh->weekCleaned(), 4'000);
    EXPECT_EQ(fresh->lastJunk(), 7'000'000'000);
}

TEST_F(AppStateTest, NavigationKeepsBackAndForwardHistories)
{
    QSignalSpy spy(&state->navigation(), &Observable::changed);
    state->go(Screen::home); // already shown: nothing at all
    EXPECT_TRUE(state->back().isEmpty());
    EXPECT_EQ(spy.count(), 0);

    // Each real move pushes the screen being left onto the back history and signals once, so two
    // moves give back = [home, health] and two signals.
    state->go(Screen::health);
    state->go(Screen::report);
    EXPECT_EQ(state->back(), (QList<Screen>{Screen::home, Screen::health}));
    EXPECT_EQ(spy.count(), 2);

    // goBack pops the last back entry and pushes the screen being left onto the forward history.
    state->goBack();
    EXPECT_EQ(state->screen(), Screen::health);
    EXPECT_EQ(state->back(), (QList<Screen>{Screen::home}));
    EXPECT_EQ(state->fwd(), (QList<Screen>{Screen::report}));

    state->go(Screen::health); // the screen shown: the forward history stays
    EXPECT_EQ(state->fwd(), (QList<Screen>{Screen::report}));

    state->goForward();
    EXPECT_EQ(state->screen(), Screen::report);
    EXPECT_EQ(state->back(), (QList<Screen>{Screen::home, Screen::health}));
    EXPECT_TRUE(state->fwd().isEmpty());

    // Two steps back from report push report, then health, so the forward history reads [report,
    // health]. goForward takes from its end.
    state->goBack();
    state->goBack();
    EXPECT_EQ(state->screen(), Screen::home);
    EXPECT_EQ(state->fwd(), (QList<Screen>{Screen::report, Screen::health}));
    state->goBack(); // nothing further back
    EXPECT_EQ(state->screen(), Screen::home);

    state->go(Screen::lock); // a new way empties the forward history
    EXPECT_TRUE(state->fwd().isEmpty());
    EXPECT_EQ(state->back(), (QList<Screen>{Screen::home}));
    state->goForward(); // nothing forward
    EXPECT_EQ(state->screen(), Screen::lock);
}

// The first move goes home to clean, and every later one flips between the two. No move targets
// the screen already shown, so each adds an entry: 500.
TEST_F(AppStateTest, TheBackHistoryHasNoLimit)
{
    for (int i = 0; i < 500; ++i)
        state->go(i % 2 ? Screen::home : Screen::clean);
    EXPECT_EQ(state->back().size(), 500);
}

// The close hook runs only when the screen being left is usedmac. A repeated move to usedmac is a
// no-op and closes nothing.
TEST_F(AppStateTest, LeavingTheUsedMacScreenClosesTheColourTest)
{
    int closed = 0;
    const auto open = [&] { state->colorTestWindow().setCurrent([&] { ++closed; }); };

    open();
    state->go(Screen::health); // not from the used-Mac screen
    EXPECT_EQ(closed, 0);

    state->go(Screen::usedmac);
    state->go(Screen::usedmac);
    EXPECT_EQ(closed, 0);
    state->go(Screen::home);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(state->colorTestWindow().isOpen());

    // Back is then [home, health, usedmac]. goBack returns to usedmac, and a second goBack leaves
    // it for health, which is the second close.
    state->goBack(); // back onto the used-Mac screen, then away again by the toolbar
    open();
    state->goBack();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(state->screen(), Screen::health);

    // Forward now holds [home, usedmac]. The first goForward leaves health and closes nothing; the
    // second leaves usedmac for home, which is the third close.
    open();
    state->goForward(); // onto the used-Mac screen
    state->goForward();
    EXPECT_EQ(closed, 3);
}

// Each model publishes its own changes: the state's own signal repeats the health model's, a new
// report, nothing else.
TEST_F(AppStateTest, EachModelPublishesOnlyItsOwnChanges)
{
    QSignalSpy own(state.get(), &Observable::changed);
    QSignalSpy health(&state->health(), &Observable::changed);
    QSignalSpy nav(&state->navigation(), &Observable::changed);
    QSignalSpy junk(&state->junkModel(), &Observable::changed);
    const QList<Observable*> features = {state->tools(),     state->history(),  state->usedMac(),
                                         state->valuation(), state->security(), state->sellPrep(),
                                         state->lock(),      state->speedTest()};
    for (Observable* model : features)
        Q_EMIT model->changed();

    state->go(Screen::clean);
    state->setHealthTab(HealthTab::ssd);
    EXPECT_EQ(nav.count(), 2);
    state->setShowDetail(true);
    state->setSelectedKinds({JunkKind::logs});
    EXPECT_EQ(junk.count(), 2);
    EXPECT_EQ(nav.count(), 2);
    EXPECT_EQ(own.count(), 0);
    EXPECT_EQ(health.count(), 0);

    // Only a finished rescan signals the state and the health model, once each. The completion
    // arrives asynchronously, hence the wait.
    state->rescanHealth();
    ASSERT_TRUE(scanner.waitStarted(1));
    scanner.release(1);
    ASSERT_TRUE(waitUntil([&] { return own.count() == 1; }));
    EXPECT_EQ(health.count(), 1);
    EXPECT_EQ(nav.count(), 2);
    EXPECT_EQ(junk.count(), 2);
}

// Opening valuation from the navigation model moves like go, so home is pushed onto the back
// history.
TEST_F(AppStateTest, ValuationCardsNavigateWithAHistoryEntry)
{
    state->navigation().openValuation();
    EXPECT_EQ(state->screen(), Screen::valuation);
    EXPECT_EQ(state->back(), (QList<Screen>{Screen::home}));
}

// Two states side by side (as in tests) share nothing: hooks reach their own models only.
TEST_F(AppStateTest, ASecondStateRepointsNothingGlobal)
{
    // The second state leaves usedmac while the first has a colour test open. The first state's
    // hook must not run, and each state has its own speed and RAM test models.
    const auto second = makeState();
    second->go(Screen::usedmac);
    int closed = 0;
    state->colorTestWindow().setCurrent([&] { ++closed; });
    second->go(Screen::home);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(state->colorTestWindow().isOpen());
    EXPECT_EQ(state->screen(), Screen::home);
    EXPECT_NE(state->speedTest(), second->speedTest());
    EXPECT_NE(state->ramTest(), second->ramTest());
}

// The used-Mac model's security hook is wired to the security model, which stores the reading and
// signals once.
TEST_F(AppStateTest, TheChecklistsSecurityReadingFillsTheSecurityModel)
{
    QSignalSpy spy(state->security(), &Observable::changed);
    ASSERT_TRUE(state->usedMac()->onSecurity);
    state->usedMac()->onSecurity(SecurityStatus{});
    EXPECT_TRUE(state->security()->status().has_value());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(AppStateTest, TheChecklistsLockReadingFillsTheLockModel)
{
    ASSERT_TRUE(state->usedMac()->onLock);
    LockStatus reading;
    reading.activation = TriState::no;
    state->usedMac()->onLock(reading);
    EXPECT_EQ(state->lock()->status(), reading);
}

// applyAuto before any scan leaves the battery step unjudged because the report is still the
// placeholder.
TEST_F(AppStateTest, TheChecklistJudgesTheReportOnlyOnceAScanHasEnded)
{
    EXPECT_TRUE(state->reportIsPlaceholder());
    UsedMacModel& um = *state->usedMac();
    um.applyAuto(); // as at the end of an automatic run before the first scan
    EXPECT_EQ(um.rec(UsedStep::battery).result, StepResult::none);

    bool done = false;
    state->rescanHealth([&] { done = true; });
    // Released before it starts; FakeScanner remembers the release, so the call returns at once.
    scanner.release(1);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(state->reportIsPlaceholder());
    // The scanned report has no battery: a desktop, so the battery step is skipped now.
    EXPECT_EQ(um.rec(UsedStep::battery).result, StepResult::skip);
}

// The hook is copied out and called after the state is destroyed, so it must not depend on the
// state staying alive.
TEST_F(AppStateTest, TheSpeedTestAsksWhetherACleanRuns)
{
    const auto otherWork = state->speedTest()->otherWork;
    EXPECT_FALSE(otherWork());
    state.reset();
    EXPECT_FALSE(otherWork()); // false once the state is gone
}

// Two rescans are in flight and released in start order. Each is newer than the report shown, so
// both publish: shown goes 1, then 2, and the state signals twice.
TEST_F(AppStateTest, RescansFinishingInOrderEachPublish)
{
    QSignalSpy spy(state.get(), &Observable::changed);
    int completions = 0;
    state->rescanHealth([&] { ++completions; });
    ASSERT_TRUE(scanner.waitStarted(1));
    state->rescanHealth([&] { ++completions; });
    ASSERT_TRUE(scanner.waitStarted(2));

    scanner.release(1);
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
    EXPECT_EQ(shownScan(*state), QStringLiteral("1"));
    scanner.release(2);
    ASSERT_TRUE(waitUntil([&] { return completions == 2; }));
    EXPECT_EQ(shownScan(*state), QStringLiteral("2"));
    EXPECT_EQ(spy.count(), 2);
}

// FakeScanner's report sets only the model identifier, so it reads no battery or drive health.
// overallScore still gives 100, but score() stays empty.
TEST_F(AppStateTest, AScanThatReadNothingToScoreHasNoScore)
{
    // The launch placeholder read nothing: no score before the first scan ends, and a scan that read
    // neither a battery nor the drive's health leaves it unknown instead of a perfect 100.
    EXPECT_EQ(state->report().overallScore(), 100);
    EXPECT_EQ(state->score(), std::nullopt);
    bool done = false;
    state->rescanHealth([&] { done = true; });
    ASSERT_TRUE(scanner.waitStarted(1));
    scanner.release(1);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(shownScan(*state), QStringLiteral("1"));
    EXPECT_EQ(state->report().overallScore(), 100);
    EXPECT_EQ(state->score(), std::nullopt);
}

// Trace: releasing 2 shows report 2 ("2:2"), and releasing 3 shows report 3 ("3:3"). Call 1 then
// finishes last and is older than 3, so its completion runs but sees report 3 ("1:3") and
// publishes nothing: two signals in all.
TEST_F(AppStateTest, ALateOlderRescanNeverReplacesANewerReport)
{
    QStringList completions;
    for (int call = 1; call <= 3; ++call) {
        state->rescanHealth(
            [&, call] { completions << QStringLiteral("%1:%2").arg(call).arg(shownScan(*state)); });
        ASSERT_TRUE(scanner.waitStarted(call));
    }
    QSignalSpy spy(state.get(), &Observable::changed);

    for (int call : {2, 3, 1}) {
        scanner.release(call);
        const qsizetype before = completions.size();
        ASSERT_TRUE(waitUntil([&] { return completions.size() == before + 1; }));
    }
    // Every completion runs; the oldest one sees the newest report and publishes nothing.
    EXPECT_EQ(completions,
              (QStringList{QStringLiteral("2:2"), QStringLiteral("3:3"), QStringLiteral("1:3")}));
    EXPECT_EQ(shownScan(*state), QStringLiteral("3"));
    EXPECT_EQ(spy.count(), 2);
}

// The scan is released only after the state is destroyed. Waiting for the job pool and flushing
// posted events gives a late completion every chance to run, and it must not.
TEST_F(AppStateTest, ARescanEndingAfterTheStateIsGoneIsDropped)
{
    bool completed = false;
    state->rescanHealth([&] { completed = true; });
    ASSERT_TRUE(scanner.waitStarted(1));
    state.reset();

    scanner.release(1);
    scanner.waitIdle();
    ASSERT_TRUE(Jobs::pool()->waitForDone(10000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(completed);
}

TEST_F(AppStateTest, TodosAndShareImageComeFromTheShellsHooks)
{
    Lang::setEn(false);
    EXPECT_TRUE(state->todos().isEmpty());
    EXPECT_EQ(state->shareImage().text(), QStringLiteral("Không tạo được ảnh"));

    state->setTodosHook([](const AppState& s) { return QStringList{Screens::rawValue(s.screen())}; });
    state->setShareImageHook(
        [](AppState&) { return ShownText([] { return QStringLiteral("Đã lưu ảnh ra Desktop"); }); });
    state->go(Screen::care);
    EXPECT_EQ(state->todos(), QStringList{QStringLiteral("care")});
    EXPECT_EQ(state->shareImage().text(), QStringLiteral("Đã lưu ảnh ra Desktop"));
}

// Every tab round-trips through its raw value. Parsing is case-sensitive, so "Overview" is
// rejected, and an empty string gives no tab. Titles follow the language switch.
TEST(HealthTab, RawValuesAndTitles)
{
    for (HealthTab tab : HealthTabs::allCases())
        EXPECT_EQ(HealthTabs::fromRawValue(HealthTabs::rawValue(tab)), tab);
    EXPECT_EQ(HealthTabs::rawValue(HealthTab::perf), QStringLiteral("perf"));
    EXPECT_EQ(HealthTabs::fromRawValue(QStringLiteral("Overview")), std::nullopt);
    EXPECT_EQ(HealthTabs::fromRawValue(QString()), std::nullopt);

    Lang::setEn(false);
    EXPECT_EQ(HealthTabs::title(HealthTab::overview), QStringLiteral("Tổng quan kiểm tra"));
    EXPECT_EQ(HealthTabs::title(HealthTab::ssd), QStringLiteral("Ổ SSD"));
    Lang::setEn(true);
    EXPECT_EQ(HealthTabs::title(HealthTab::perf), QStringLiteral("Performance"));
    // The language is left non-English, as the other tests here set it before reading text.
    Lang::setEn(false);
}

// The last constructor argument names the history file. The scan callable returns a copy of the
// scanned report, which has a 1 TB drive with 250 GB free.
TEST(AppStateHistory, ARescanRecordsTheDayInTheGivenFile)
{
    TempTree t;
    MemoryDefaults defaults;
    HealthReport scanned;
    scanned.ssd.totalBytes = 1'000'000'000'000;
    scanned.ssd.freeBytes = 250'000'000'000;
    const QString file = t.path(QStringLiteral("Kelvaro/history.json"));
    AppState state(
        HealthReport{}, nullptr, Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
        [scanned] { return scanned; }, defaults, file);
    // No day is recorded before a scan, so the sidebar shows no history count.
    EXPECT_EQ(SidebarFigures::read(state).historyDays, std::nullopt);
    bool done = false;
    state.rescanHealth([&done] { done = true; });
    ASSERT_TRUE(waitUntil([&done] { return done; }));
    // The history writer may still hold the day. Flushing, with up to 10 seconds allowed, makes
    // the file readable by a separate HistoryStore.
    ASSERT_TRUE(state.history()->writer()->flush(std::chrono::seconds(10)));
    EXPECT_EQ(HistoryStore(file).dayCount(), 1);
    EXPECT_EQ(SidebarFigures::read(state).historyDays, 1);
}
