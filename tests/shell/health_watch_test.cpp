/*
 * Tests HealthWatch, which lists alerts from a health report and delivers each kind at most once a
 * day, using times kept in a defaults store. It also keeps the highest SSD wear band announced and
 * counts minutes of sustained heat from temperature ticks. The fixture's AppState rescans return
 * the editable `next` report and count themselves in `scans`. The watch reads the fixture's `now`
 * as its clock and appends delivered alerts to `delivered`. Tests either feed alerts straight to
 * apply or let evaluate and input read the state's report after a rescan publishes.
 */
#include "shell/health_watch.h"

#include "foundation/lang.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// A fixed UTC instant, so day and month arithmetic in the tests is exact.
const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// 3 GB free of 20 GB: a low enough share that the tests below expect a disk alert from it.
HealthReport lowDiskReport()
{
    HealthReport r = HealthReport::placeholder(kStart);
    r.ssd.totalBytes = 20'000'000'000;
    r.ssd.freeBytes = 3'000'000'000;
    return r;
}

// The level defaults to warn, and num carries a figure such as the SSD wear percent.
HealthAlert alertOf(AlertKind kind, Level level = Level::warn, std::optional<int> num = {})
{
    return HealthAlert{kind, level, num, [] { return QStringLiteral("text"); }};
}

// A watch over an in-memory store and a state whose rescans return `next`, with a clock the test
// moves and the delivered alerts kept.
struct WatchFixture : ::testing::Test {
    MemoryDefaults store;
    HealthReport next = lowDiskReport();
    // Shared with the scan callable and atomic, because the scans run on job threads.
    std::shared_ptr<std::atomic<int>> scans = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<AppState> state;
    std::unique_ptr<HealthWatch> watch;
    QDateTime now = kStart;
    QList<HealthAlert> delivered;

    void SetUp() override
    {
        auto count = scans;
        // The scan dereferences the pointer when it runs, so edits to `next` made before
        // rescanHealth change what that rescan returns.
        HealthReport* report = &next;
        state = std::make_unique<AppState>(
            HealthReport::placeholder(kStart), nullptr,
            Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
            [count, report] {
                ++*count;
                return *report;
            },
            store);
        makeWatch();
    }

    void makeWatch()
    {
        // Replacing the watch makes it read its settings from the store again, which the settings
        // tests rely on.
        watch = std::make_unique<HealthWatch>(store, [this](const HealthAlert& a) { delivered.append(a); });
        watch->setClock([this] { return now; });
    }

    double nowSeconds() const { return double(now.toSecsSinceEpoch()); }
};

} // namespace

using HealthWatchTest = WatchFixture;

// The first disk alert is delivered, and the current time in seconds is stored under
// alerts.last.disk.
TEST_F(HealthWatchTest, EachKindIsNotifiedAtMostOncePerDay)
{
    watch->apply({alertOf(AlertKind::disk)}, now);
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(store.doubleValue(QStringLiteral("alerts.last.disk")), nowSeconds());

    const QDateTime t = now;
    watch->apply({alertOf(AlertKind::disk), alertOf(AlertKind::battery)}, t.addSecs(1000));
    ASSERT_EQ(delivered.size(), 2); // the battery, unaffected by the disk's day
    EXPECT_EQ(delivered.last().kind, AlertKind::battery);

    // 86,399 s after the stored time is still within the day, so nothing is delivered. At exactly
    // 86,400 s the day has passed and the disk alert goes out again.
    watch->apply({alertOf(AlertKind::disk)}, t.addSecs(86'399));
    EXPECT_EQ(delivered.size(), 2);
    watch->apply({alertOf(AlertKind::disk)}, t.addSecs(86'400));
    ASSERT_EQ(delivered.size(), 3);
    EXPECT_EQ(delivered.last().kind, AlertKind::disk);

    // The sent log keeps each delivery's kind and time in order: disk, battery, then disk.
    ASSERT_EQ(watch->sentLog().size(), 3);
    EXPECT_EQ(watch->sentLog()[1], std::make_pair(AlertKind::battery, t.addSecs(1000)));
}

// A stored time blocks delivery only if it is finite, not in the future and less than 86,400 s
// old. Any other value counts as expired: the alert is delivered and now is written.
TEST_F(HealthWatchTest, AStoredTimeThatCannotBeTrustedHasExpired)
{
    struct Case {
        const char* what;
        std::optional<double> last;
        bool delivered;
    };
    const double n = nowSeconds();
    const Case cases[] = {
        {"never notified", std::nullopt, true},
        {"an hour ago", n - 3600, false},
        {"a second short of a day", n - 86'399, false},
        {"exactly a day ago", n - 86'400, true},
        {"ten years ahead: the clock was set back", n + 3.15e8, true},
        {"a second ahead", n + 1, true},
        {"not a number", std::nan(""), true},
        {"infinite", std::numeric_limits<double>::infinity(), true},
        {"minus infinity", -std::numeric_limits<double>::infinity(), true},
    };
    for (const Case& c : cases) {
        std::optional<double> written;
        // The throttle pair replaces the store: the first function reads a kind's last time, and
        // the second records the time written.
        watch->setThrottle({[&](const QString&) { return c.last; },
                            [&](const QString&, double seconds) { written = seconds; }});
        delivered.clear();
        watch->apply({alertOf(AlertKind::disk)}, now);
        EXPECT_EQ(delivered.size(), c.delivered ? 1 : 0) << c.what;
        EXPECT_EQ(written, c.delivered ? std::optional(n) : std::nullopt) << c.what;
    }
}

// Doubles and integers stored in the store count as times, while text and Booleans do not. A time
// 1e12 s ahead is in the future, so it has expired and is overwritten with now.
TEST_F(HealthWatchTest, TheStoreReadsOnlyNumbersAsTimes)
{
    struct Case {
        const char* what;
        QVariant stored;
        bool delivered;
    };
    const double n = nowSeconds();
    const Case cases[] = {
        {"an hour ago", QVariant(n - 3600), false},
        {"an hour ago, stored as an integer", QVariant(qint64(n) - 3600), false},
        {"a text", QVariant(QStringLiteral("yesterday")), true},
        {"a Boolean", QVariant(true), true},
        {"a far-future time", QVariant(n + 1e12), true},
    };
    for (const Case& c : cases) {
        store.setValue(QStringLiteral("alerts.last.disk"), c.stored);
        delivered.clear();
        watch->apply({alertOf(AlertKind::disk)}, now);
        EXPECT_EQ(delivered.size(), c.delivered ? 1 : 0) << c.what;
        if (c.delivered) {
            EXPECT_EQ(store.doubleValue(QStringLiteral("alerts.last.disk")), n) << c.what;
        }
    }
}

// With notifications off, alerts are still listed and signalled, but nothing is delivered or
// logged, and no last times are written.
TEST_F(HealthWatchTest, WithNotificationsOffAlertsAreListedAndTheBandStillRises)
{
    watch->setNotify(false);
    EXPECT_EQ(store.boolValue(QStringLiteral("alerts.notify")), false);
    QSignalSpy spy(watch.get(), &Observable::changed);
    int changes = 0;
    watch->setOnChange([&] { ++changes; });

    watch->apply({alertOf(AlertKind::disk), alertOf(AlertKind::ssd, Level::warn, 72)}, now);
    EXPECT_EQ(watch->alerts().size(), 2);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(changes, 1);
    // The wear figure 72 is stored as band 70; 55 becomes 50 and 91 becomes 90 elsewhere.
    EXPECT_EQ(store.intValue(QStringLiteral("alerts.ssdBand")), 70);
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_TRUE(watch->sentLog().isEmpty());
    for (AlertKind kind : AlertKinds::all)
        EXPECT_FALSE(store.value(QStringLiteral("alerts.last.") + AlertKinds::raw(kind)).isValid());

    // The band is never lowered; an empty evaluation still reports its change.
    watch->apply({alertOf(AlertKind::ssd, Level::warn, 55)}, now);
    EXPECT_EQ(store.intValue(QStringLiteral("alerts.ssdBand")), 70);
    watch->apply({}, now);
    EXPECT_TRUE(watch->alerts().isEmpty());
    EXPECT_EQ(changes, 3);
}

// A wear of 55 gives an SSD alert carrying 55, stores band 50 and delivers both the disk and SSD
// alerts.
TEST_F(HealthWatchTest, AWearBandIsAnnouncedOnce)
{
    next.ssd.smart.ok = 1;
    next.ssd.smart.percent_used = 55;
    state->rescanHealth();
    QSignalSpy published(state.get(), &Observable::changed);
    ASSERT_TRUE(published.wait(10000));

    watch->evaluate(*state);
    ASSERT_EQ(watch->alerts().size(), 2); // disk and SSD
    EXPECT_EQ(watch->alerts()[1], alertOf(AlertKind::ssd, Level::warn, 55));
    EXPECT_EQ(store.intValue(QStringLiteral("alerts.ssdBand")), 50);
    ASSERT_EQ(delivered.size(), 2);

    // An hour later, band 50 is already announced, so only the disk alert is listed.
    now = now.addSecs(3600);
    watch->evaluate(*state);
    ASSERT_EQ(watch->alerts().size(), 1);
    EXPECT_EQ(watch->alerts()[0].kind, AlertKind::disk);
}

// With persistence off, the band is held in the watch only, and neither setting reaches the store.
TEST_F(HealthWatchTest, WithoutPersistTheSwitchAndBandStayInMemory)
{
    watch->setPersist(false);
    watch->setNotify(false);
    watch->apply({alertOf(AlertKind::ssd, Level::warn, 91)}, now);
    EXPECT_EQ(watch->ssdBand(), 90);
    EXPECT_FALSE(store.value(QStringLiteral("alerts.ssdBand")).isValid());
    EXPECT_FALSE(store.value(QStringLiteral("alerts.notify")).isValid());
}

// The notify switch is read only from a Boolean, and the band only from an integer. Anything else,
// a missing value included, falls back to notify on and band 0.
TEST_F(HealthWatchTest, WronglyTypedSettingsFallBack)
{
    struct Case {
        QVariant notify, band;
        bool notifyOn;
        int bandRead;
    };
    const Case cases[] = {
        {QVariant(), QVariant(), true, 0},
        {QVariant(false), QVariant(qint64(50)), false, 50},
        {QVariant(QStringLiteral("no")), QVariant(QStringLiteral("90")), true, 0},
        {QVariant(qint64(0)), QVariant(QVariantList{qint64(50)}), true, 0},
    };
    for (const Case& c : cases) {
        store.setValue(QStringLiteral("alerts.notify"), c.notify);
        store.setValue(QStringLiteral("alerts.ssdBand"), c.band);
        makeWatch();
        EXPECT_EQ(watch->notify(), c.notifyOn) << c.notify.toString().toStdString();
        EXPECT_EQ(watch->ssdBand(), c.bandRead) << c.band.toString().toStdString();
    }
}

// Readings come one minute apart. Trace: 96 starts a hot period, and 90 at 60 s and 90 at 120 s
// keep it, giving 2 minutes. 84 ends it, and so does an unreadable or NaN reading. A reading of 90
// does not start a period, while 85 keeps one going.
TEST_F(HealthWatchTest, HeatOverTickSequences)
{
    struct Case {
        const char* what;
        QList<std::optional<double>> readings; // one a minute
        double hotMinutes;
    };
    const Case cases[] = {
        {"96, 90, 90: one period", {96.0, 90.0, 90.0}, 2},
        {"96, 90, 90, 84: ended", {96.0, 90.0, 90.0, 84.0}, 0},
        {"90, 90 never start one", {90.0, 90.0}, 0},
        {"an unreadable reading ends it", {96.0, 97.0, std::nullopt}, 0},
        {"a new period starts afresh", {96.0, 80.0, 95.0, 96.0}, 1},
        {"exactly 85 keeps it", {95.0, 85.0, 85.0, 85.0}, 3},
        {"not a number ends it", {99.0, std::nan("")}, 0},
    };
    for (const Case& c : cases) {
        makeWatch();
        for (int i = 0; i < c.readings.size(); ++i)
            watch->tempTick(c.readings[i], kStart.addSecs(qint64{60} * i));
        EXPECT_DOUBLE_EQ(watch->hotMinutes(), c.hotMinutes) << c.what;
    }

    // Twelve minutes hot: the next evaluation lists a heat alert.
    makeWatch();
    // From 96 at the start to 95 twelve minutes later gives 12 hot minutes. input carries that
    // figure, and evaluate adds a heat alert last.
    watch->tempTick(96, kStart);
    watch->tempTick(95, kStart.addSecs(qint64{12} * 60));
    EXPECT_DOUBLE_EQ(watch->hotMinutes(), 12.0);
    EXPECT_DOUBLE_EQ(watch->input(*state).hotMinutes, 12.0);
    watch->evaluate(*state);
    ASSERT_FALSE(watch->alerts().isEmpty());
    EXPECT_EQ(watch->alerts().last().kind, AlertKind::heat);
}

// Battery health is the true 71, not the reported 98. The notified band is read from the stored
// 30.
TEST_F(HealthWatchTest, InputReadsTheReport)
{
    next.ssd.smart.ok = 1;
    next.ssd.smart.percent_used = 31;
    next.ssd.smart.critical_warning = 2;
    next.battery.present = true;
    BatteryAnalysis truth;
    truth.reportedPct = 98;
    truth.truePct = 71;
    truth.verdict = BatteryVerdict::tampered;
    next.battery.truth = truth;
    store.setValue(QStringLiteral("alerts.ssdBand"), qint64(30));
    state->rescanHealth();
    QSignalSpy published(state.get(), &Observable::changed);
    ASSERT_TRUE(published.wait(10000));

    const AlertInput in = watch->input(*state);
    EXPECT_EQ(in.freeBytes, 3'000'000'000);
    EXPECT_EQ(in.totalBytes, 20'000'000'000);
    EXPECT_EQ(in.ssdPercentUsed, 31);
    EXPECT_EQ(in.ssdCritical, 2);
    EXPECT_EQ(in.ssdBandNotified, 30);
    EXPECT_TRUE(in.batteryPresent);
    EXPECT_EQ(in.batteryHealth, 71);
    EXPECT_TRUE(in.batteryTampered);
    EXPECT_EQ(in.batteryReported, 98);
    EXPECT_EQ(in.forecastMonths, std::nullopt); // the history gives no date yet

    // An unread S.M.A.R.T. record gives neither wear nor warning bits.
    next.ssd.smart.ok = 0;
    state->rescanHealth();
    ASSERT_TRUE(published.wait(10000));
    EXPECT_EQ(watch->input(*state).ssdPercentUsed, std::nullopt);
    EXPECT_EQ(watch->input(*state).ssdCritical, 0);
}

// Months are whole 30-day steps rounded down: 75 days gives 2, 95 gives 3, 29 gives 0, 30 gives 1,
// and -20 gives -1. A missing or invalid date gives no forecast.
TEST(HealthWatch, ForecastMonths)
{
    const std::pair<int, std::optional<int>> cases[] = {{75, 2}, {95, 3}, {-20, -1},
                                                        {0, 0},  {29, 0}, {30, 1}};
    for (const auto& [days, months] : cases)
        EXPECT_EQ(HealthWatch::forecastMonths(kStart, kStart.addDays(days)), months) << days;
    EXPECT_EQ(HealthWatch::forecastMonths(kStart, std::nullopt), std::nullopt);
    EXPECT_EQ(HealthWatch::forecastMonths(kStart, QDateTime()), std::nullopt);
}

TEST_F(HealthWatchTest, FirstCheckOnTheReportAtHandThenRescanEachPeriod)
{
    // The first check runs on the report at hand without a rescan. That report is the placeholder,
    // so there is nothing to alert.
    watch->setTiming({0.05, 0.4});
    QSignalSpy spy(watch.get(), &Observable::changed);
    watch->start(*state);

    // The first check reads the launch placeholder, without a rescan: nothing to alert.
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(*scans, 0);
    EXPECT_TRUE(watch->alerts().isEmpty());

    // Each period: a rescan, then an evaluation of its report.
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(*scans, 1);
    ASSERT_EQ(watch->alerts().size(), 1);
    EXPECT_EQ(watch->alerts()[0].kind, AlertKind::disk);
    EXPECT_EQ(delivered.size(), 1);

    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(*scans, 2);
    EXPECT_EQ(delivered.size(), 1); // the same day: not again
}

// Once the state is destroyed, the started watch must neither rescan nor signal within 400 ms.
TEST_F(HealthWatchTest, NothingRunsOnceTheStateIsGone)
{
    watch->setTiming({0.05, 0.1});
    watch->start(*state);
    state.reset();
    QSignalSpy spy(watch.get(), &Observable::changed);
    EXPECT_FALSE(spy.wait(400));
}
