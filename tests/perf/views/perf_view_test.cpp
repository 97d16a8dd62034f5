/*
 * Shows the performance tab in a real RootView over SpeedTestModel and RAMTestModel with held fake
 * engines, drives the tab into each state and checks that the layout fits at every window size in
 * every look. PerfScreen wires an AppState, preferences and a screen registry to an in-memory
 * store, fills the store with any history before the models are made, and opens the tab.
 * expectStateFits repeats that for every size and look, runs a drive function and renders the
 * result. Engines report the progress a test sets and then wait on their cancel flag, so a state
 * stays on screen until the screen's destructor drains the jobs.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/views/bar.h"
#include "kit/views/green_button.h"
#include "kit/views/scroller.h"
#include "kit/views/segmented.h"
#include "kit/views/ssd_detail_grid.h"
#include "kit/views/text_label.h"
#include "perf/perf_store.h"
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"
#include "perf/views/perf_view.h"
#include "perf/views/speed_gauge.h"
#include "shell/views/root_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kGiB = 1ULL << 30;

// Waits on the test's cancel flag, bounded.
void holdUntilCancelled(const CancelFlagPtr& cancel)
{
    // The ten-second bound lets a test that never cancels still end.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!cancel->isSet() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
}

// Engines that report what the test sets and then hold until cancelled; memory facts as Linux
// gives them to an ordinary user.
struct Fakes {
    QList<SpeedProgress> speedReports;
    QList<RAMProgress> ramReports;
    // Atomic because the RAM model reads it from a pool thread while the test changes it; 6 GiB
    // gives a nonzero budget by default.
    std::atomic<std::uint64_t> available{6 * kGiB};
    std::atomic<int> reads{0};

    SpeedTestModel::Env speedEnv(UserDefaults& store)
    {
        return {[this](int, const QString&, std::optional<std::int64_t>, const CancelFlagPtr& cancel,
                       const SpeedEngine::Progress& progress) -> SpeedResult {
                    for (const SpeedProgress& p : speedReports)
                        progress(p);
                    holdUntilCancelled(cancel);
                    // Every speed run here ends as cancelled, whether by the flag or by the time
                    // bound.
                    return SpeedTestError{SpeedTestError::Kind::cancelled, 0, 0, {}};
                },
                [] { return 1000.0; }, [] { return QDateTime(QDate(2025, 6, 14), QTime(21, 37)); }, &store,
                QStringLiteral("/scratch/speed")};
    }

    RAMTestModel::Env ramEnv(UserDefaults& store)
    {
        RAMTestModel::Env env;
        env.run = [this](int, std::uint64_t budget, const CancelFlagPtr& cancel,
                         const RAMEngine::Progress& progress) {
            for (const RAMProgress& p : ramReports)
                progress(p);
            holdUntilCancelled(cancel);
            // A cancelled result that claimed the whole budget, so the tab has tested bytes to
            // show.
            RAMResult r;
            r.testedBytes = budget;
            r.cancelled = true;
            return r;
        };
        env.read = [this] {
            ++reads;
            RAMInfo info;
            info.totalBytes = 16 * kGiB;
            info.swapUsed = kGiB / 2;
            info.availableBytes = available;
            return info;
        };
        env.available = [this] { return std::uint64_t(available); };
        env.pressure = [] { return 1; };
        env.totalBytes = 16 * kGiB;
        env.now = [] { return QDateTime(QDate(2025, 6, 14), QTime(21, 37)); };
        env.store = &store;
        return env;
    }
};

PerfRecord ssdRecord(int n)
{
    PerfRecord r;
    r.id = QUuid::createUuid();
    // n sets the day, so a higher n is a later record; writeMBs also grows with n.
    r.date = QDateTime(QDate(2025, 6, 1 + n), QTime(9, 30));
    r.kind = QStringLiteral("ssd");
    r.writeMBs = 2870.6 + n;
    r.readMBs = 3120.2;
    r.sizeGB = 5;
    return r;
}

PerfRecord ramRecord(int n)
{
    PerfRecord r;
    r.id = QUuid::createUuid();
    r.date = QDateTime(QDate(2025, 6, 1 + n), QTime(10, 5));
    r.kind = QStringLiteral("ram");
    r.errors = 0;
    r.testedGB = 2.75;
    r.writeGBs = 11.4;
    r.readGBs = 9.8;
    r.passes = 2;
    r.seconds = 41.6;
    return r;
}

// The performance tab in the main window, on the test's models.
struct PerfScreen {
    explicit PerfScreen(const QList<PerfRecord>& history = {})
        : state(
              HealthReport::placeholder(), nullptr,
              Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
              [] { return HealthReport::placeholder(); }, store)
    {
        Lang::setEn(english); // the preferences would take the system's
        // The list is given newest first, as the long-history test builds it, so the records go
        // into the store oldest first.
        for (qsizetype i = history.size() - 1; i >= 0; --i)
            PerfStore::add(history[i], store);
        // The models are made after the store is filled, so they start from the stored last
        // results.
        sp = std::make_unique<SpeedTestModel>(fakes.speedEnv(store));
        rm = std::make_unique<RAMTestModel>(fakes.ramEnv(store));
        // The factory builds a new PerfView on these models whenever the tab is opened, as the
        // tab-switch test relies on.
        pages.addHealthTab(HealthTab::perf,
                           [this](const ScreenContext&) { return new PerfView(*sp, *rm, store); });
    }
    // Draining cancels the held engines and waits for them before the models and fakes they
    // capture are destroyed.
    ~PerfScreen() { Jobs::drain(10s); }

    PerfView* show(const WindowSize& size)
    {
        root = std::make_unique<RootView>(context);
        root->resize(size.width, size.height);
        root->show();
        state.go(Screen::health);
        state.setHealthTab(HealthTab::perf);
        settle();
        view = root->findChild<PerfView*>();
        // The memory facts the tab asked for on showing.
        if (!QTest::qWaitFor([&] { return rm->info().availableBytes != 0; }, 10'000))
            return nullptr;
        settle();
        return view;
    }

    // Captured from Lang at construction, so the screen keeps the language that useLook selected.
    bool english = Lang::en();
    Fakes fakes;
    // Declared before state, which is built from it in the constructor's initializer list.
    MemoryDefaults store;
    AppState state;
    Prefs prefs{store, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{store};
    ScreenContext context = screenContext(state, prefs, store, watch, pages);
    std::unique_ptr<SpeedTestModel> sp;
    std::unique_ptr<RAMTestModel> rm;
    std::unique_ptr<RootView> root;
    PerfView* view = nullptr;
};

void expectFits(PerfScreen& s, const QString& name, bool english)
{
    settle();
    QWidget* content = scrollContent(s.view);
    ASSERT_NE(content, nullptr);
    const std::string what = name.toStdString();
    renderAndSave(s.root.get(), name);
    renderAndSave(content, name + QStringLiteral("-whole"));
    // Content no wider than the viewport means no sideways scrolling.
    EXPECT_LE(content->width(), s.view->findChild<Scroller*>()->area()->viewport()->width()) << what;
    EXPECT_EQ(clippedTexts(content), QStringList()) << what;
    EXPECT_EQ(overlappingTexts(content), QStringList()) << what;
    // The English look must show no Vietnamese text.
    if (english) {
        EXPECT_EQ(vietnameseTexts(content), QStringList()) << what;
    }
}

// Each state of the tab that the test drives, at every window size in every look.
using Drive = void (*)(PerfScreen&);

void expectStateFits(const char* state, Drive drive, const QList<PerfRecord>& history = {})
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            // A fresh screen for every size and look, so no state carries over between them.
            PerfScreen s(history);
            ASSERT_NE(s.show(size), nullptr);
            drive(s);
            expectFits(
                s, QStringLiteral("perf-%1-%2-%3").arg(QString::fromLatin1(state), look.name(), size.name()),
                look.english);
        }
    }
    // Restores the default look for the tests that follow.
    useLook(false, false);
}

bool startSpeed(PerfScreen& s, const QList<SpeedProgress>& reports)
{
    s.fakes.speedReports = reports;
    s.sp->start();
    // Waits until the model shows the last report; the engine then holds, so the tab stays in that
    // state. reports must not be empty.
    return QTest::qWaitFor([&] { return s.sp->prog() == reports.last(); }, 10'000);
}

bool startRAM(PerfScreen& s, const QList<RAMProgress>& reports)
{
    s.fakes.ramReports = reports;
    s.rm->start();
    return QTest::qWaitFor([&] { return s.rm->prog() == reports.last(); }, 10'000);
}

} // namespace

TEST(PerfView, IdleWithoutAResultFits)
{
    expectStateFits("idle", [](PerfScreen& s) {
        EXPECT_TRUE(s.view->historyCard()->isHidden());
        EXPECT_EQ(s.view->writeGauge()->readout()->text(), u8("—"));
        EXPECT_TRUE(s.view->ramResult()->isHidden());
    });
}

TEST(PerfView, WritingAndReadingFit)
{
    expectStateFits("writing", [](PerfScreen& s) {
        ASSERT_TRUE(startSpeed(s, {{1, 0.45, 1850.4}}));
        settle();
        EXPECT_TRUE(s.view->writeGauge()->active());
        EXPECT_EQ(s.view->readGauge()->readout()->text(), u8("—"));
        // The bar covers both phases: (0 + 0.45) / 2 = 0.225 while writing.
        EXPECT_DOUBLE_EQ(s.view->speedBar()->value(), 0.225);
        EXPECT_FALSE(s.view->sizePicker()->isEnabled());
        EXPECT_FALSE(s.view->speedCancel()->isHidden());
        EXPECT_FALSE(s.view->ramStart()->isEnabled()); // one test at a time
    });
    expectStateFits("reading", [](PerfScreen& s) {
        ASSERT_TRUE(startSpeed(s, {{1, 1, 1850}, {2, 0.3, 2950.6}}));
        settle();
        EXPECT_TRUE(s.view->readGauge()->active());
        EXPECT_EQ(s.view->writeGauge()->readout()->text(), u8("—"));
        // (1 + 0.3) / 2 = 0.65 while reading.
        EXPECT_DOUBLE_EQ(s.view->speedBar()->value(), 0.65);
    });
}

TEST(PerfView, RAMClaimingAndTestingFit)
{
    expectStateFits("ram-claiming", [](PerfScreen& s) {
        ASSERT_TRUE(startRAM(s, {{0, 0, 0, 0, 1.25}}));
        settle();
        EXPECT_FALSE(s.view->ramProgress()->isHidden());
        EXPECT_EQ(s.view->runLine()->text(), L("Lượt %@ · bài %@/5", 1, 1));
        EXPECT_FALSE(s.view->speedStart()->isEnabled());
        EXPECT_FALSE(s.view->passPicker()->isEnabled());
    });
    expectStateFits("ram-testing", [](PerfScreen& s) {
        ASSERT_TRUE(startRAM(s, {{0, 0, 0, 0, 2.5}, {2, 3, 0.7, 2, 2.5}}));
        settle();
        EXPECT_EQ(s.view->runLine()->text(), L("Lượt %@ · bài %@/5", 2, 4));
        // The second report counts errors, so the errors line turns to the bad tone.
        EXPECT_EQ(s.view->errorsLine()->style().tone, Tone::level(Level::bad));
    });
}

TEST(PerfView, ResultsAndACancelledRunFit)
{
    expectStateFits("ram-errors", [](PerfScreen& s) {
        RAMResult r;
        r.errors = 3;
        r.testedBytes = 3 * kGiB;
        r.writeGBs = 11.42;
        r.readGBs = 9.76;
        r.seconds = 38.5;
        r.passes = 2;
        // finish applies a result directly, with no engine run.
        s.rm->finish(r);
        settle();
        EXPECT_FALSE(s.view->ramResult()->isHidden());
        EXPECT_EQ(s.view->resultVerdict()->style().tone, Tone::level(Level::bad));
        EXPECT_FALSE(s.view->historyCard()->isHidden()); // the first stored result brings the card
        EXPECT_EQ(s.view->historyRows(), 1);
    });
    expectStateFits("cancelled", [](PerfScreen& s) {
        // A cancelled speed run still leaves its message visible.
        s.sp->finish(SpeedTestError{SpeedTestError::Kind::cancelled, 0, 0, {}}, 2);
        RAMResult r;
        r.testedBytes = kGiB;
        r.seconds = 4.2;
        r.cancelled = true;
        s.rm->finish(r);
        settle();
        EXPECT_FALSE(s.view->speedMessage()->isHidden());
        EXPECT_EQ(s.view->resultNote()->text(), L("Đã huỷ giữa chừng."));
        EXPECT_TRUE(s.view->historyCard()->isHidden()); // a cancelled run is not stored
    });
}

TEST(PerfView, ALongHistoryShowsFiveRowsAndTheLastResults)
{
    QList<PerfRecord> history;
    for (int i = 0; i < 7; ++i)
        history.append(i % 2 ? ramRecord(7 - i) : ssdRecord(7 - i));
    expectStateFits(
        "history",
        [](PerfScreen& s) {
            // Five of the seven stored records are shown.
            EXPECT_EQ(s.view->historyRows(), 5);
            EXPECT_NE(s.view->writeGauge()->readout()->text(), u8("—"));
            EXPECT_FALSE(s.view->ramResult()->isHidden()); // the last stored RAM result
        },
        history);
}

TEST(PerfView, ProgressRefreshesInPlaceAndShowingReloadsTheFacts)
{
    useLook(false, false);
    PerfScreen s;
    ASSERT_NE(s.show(kSizes[0]), nullptr);
    EXPECT_GE(s.fakes.reads, 1);
    SpeedGauge* gauge = s.view->writeGauge();
    // Kept to check below that progress updates these widgets rather than replacing them.
    DetailRow* firstFact = s.view->memoryGrid()->rows().first();
    ASSERT_TRUE(startSpeed(s, {{1, 0.1, 900}, {1, 0.2, 1900}}));
    settle();
    EXPECT_EQ(s.root->findChild<PerfView*>(), s.view); // the tab was not rebuilt
    EXPECT_EQ(s.view->writeGauge(), gauge);
    // 1900 is the last report's speed.
    EXPECT_EQ(gauge->value(), 1900);
    EXPECT_EQ(s.view->memoryGrid()->rows().first(), firstFact);

    // Another tab and back: a new tab, and the facts read again.
    const int reads = s.fakes.reads;
    s.state.setHealthTab(HealthTab::ssd);
    settle();
    s.state.setHealthTab(HealthTab::perf);
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.fakes.reads > reads; }, 10'000));
}

TEST(PerfView, RAMStartNeedsABudgetAndNoSpeedTest)
{
    useLook(false, false);
    PerfScreen s;
    s.fakes.available = 400ULL << 20; // half of it is under 256 MiB
    ASSERT_NE(s.show(kSizes[0]), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rm->info().availableBytes == (400ULL << 20); }, 10'000));
    settle();
    EXPECT_FALSE(s.view->ramStart()->isEnabled());
    // A zero budget, written with the Vietnamese look's decimal comma.
    EXPECT_TRUE(s.view->budgetNote()->text().contains(u8("0,0 GB")));
    EXPECT_TRUE(s.view->speedStart()->isEnabled());

    // 3 GiB halves to 1.5 GiB, a whole number of 256 MiB steps, so the RAM start becomes enabled.
    s.fakes.available = 3 * kGiB;
    s.rm->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rm->info().availableBytes == 3 * kGiB; }, 10'000));
    settle();
    EXPECT_TRUE(s.view->ramStart()->isEnabled());
    EXPECT_TRUE(s.view->budgetNote()->text().contains(u8("1,5 GB")));
}

TEST(SpeedGauge, ReadoutAndNeedle)
{
    useLook(false, false);
    SpeedGauge g(u8("Ghi"), 4000, Theme::orange());
    EXPECT_EQ(g.readout()->text(), u8("—"));
    g.setValue(999.5);
    EXPECT_EQ(g.readout()->text(), u8("999")); // the fraction dropped, as in the history
    // The needle position is not proportional to the value: 999.5 puts it at about 0.833.
    EXPECT_NEAR(g.position(), 0.833, 0.001);
    // Hidden, or under reduce-motion, the needle stands at once.
    EXPECT_NEAR(g.shownPosition(), 0.833, 0.001);
    // Zero brings back the dash and puts the needle at rest at once.
    g.setValue(0);
    EXPECT_EQ(g.readout()->text(), u8("—"));
    EXPECT_EQ(g.shownPosition(), 0);
}
