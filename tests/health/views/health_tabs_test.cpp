/*
 * Checks the health screen's overview, battery and SSD tabs against hand-built reports. Every tab
 * must fit at each window size and look with no clipped, overlapping or untranslated text. Unread
 * figures must show a dash in the muted tone, and a rescan must redraw the same widgets in place.
 * Models builds the app state from a chosen report, runs its first scan and wires a screen
 * context. Each test sets the look with useLook and returns to the light, non-English look when it
 * ends.
 */
#include "test_support.h"
#include "views_support.h"

#include "health/battery_truth.h"
#include "health/views/battery_view.h"
#include "health/views/health_screen.h"
#include "health/views/overview_view.h"
#include "health/views/ssd_view.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/ring.h"
#include "kit/views/rows.h"
#include "kit/views/scroller.h"
#include "kit/views/ssd_detail_grid.h"
#include "kit/views/text_label.h"
#include "kit/views/tip.h"
#include "shell/health_watch.h"
#include "shell/views/root_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The models of the main window with a report of our choosing, scanned; the interface language
// stays. A rescan publishes `next`.
struct Models {
    // The first scan and any later rescan go through firstScanThen, so a test can swap reports
    // mid-test by calling rescanHealth.
    explicit Models(const HealthReport& report, const HealthReport& next = HealthReport::placeholder())
        : state(report, nullptr, Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                firstScanThen(report, next), defaults)
    {
        // The language is read into english before the state is built and written back here, so it
        // is the same after construction as before.
        Lang::setEn(english);
        // The first scan runs before any view is made, so views built from this context start from
        // report.
        scanOnce(state);
    }
    bool english = Lang::en();
    MemoryDefaults defaults;
    AppState state;
    Prefs prefs{defaults, nullptr, nullptr};
    // The battery tab's extra cards read the program's health watch.
    HealthWatch watch{defaults};
    ScreenRegistry pages = programPages();
    // Members initialise in declaration order. state needs defaults, prefs needs defaults, and
    // context needs state, prefs, defaults, watch and pages, so context must stay last.
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
};

// A fixed scan time keeps the battery analysis and the saved images the same from run to run.
const QDateTime kScanned(QDate(2025, 6, 14), QTime(21, 37));

// A MacBook with a tampered battery: a low design capacity and too many cycles for its health.
HealthReport tamperedMacBook()
{
    HealthReport r = HealthReport::placeholder(kScanned);
    r.machine.givenName = u8("MacBook Air (13-inch, Early 2015)");
    r.machine.modelIdentifier = u8("MacBookAir7,2");
    r.machine.chip = u8("Intel Core i5 1,6 GHz");
    r.machine.memory = u8("8 GB");
    r.machine.serialMasked = MachineInfo::maskSerial(u8("C02RK0ABH3QD"));
    // The facts are the raw readings BatteryTruth analyses below. The r.battery fields repeat the
    // same figures (4600 design, 4400 max, 501 cycles), so both the plain figures and the analysis
    // agree.
    BatteryFacts f;
    f.present = true;
    f.designIO = 4600;
    f.spMaxPct = 95;
    f.rawMax = 4400;
    f.cycles = 501;
    f.voltageMV = 12480;
    f.amperageMA = 1520;
    f.tempC = 31.4;
    f.serial = u8("D865033Y2CXF9CPAW");
    f.manufacturer = u8("SMP");
    f.deviceName = u8("bq20z451");
    f.cellMV = {4161, 4158, 4160};
    f.isCharging = true;
    f.external = true;
    f.adapterWatts = 45;
    r.battery.present = true;
    r.battery.designCapacity = 4600;
    r.battery.maxCapacity = 4400;
    r.battery.cycleCount = 501;
    r.battery.temperatureC = 31.4;
    r.battery.voltageV = 12.48;
    r.battery.isCharging = true;
    r.battery.externalConnected = true;
    r.battery.adapterWatts = 45;
    // The analysis gets the facts, a model identifier and the scan time. The battery tab's verdict
    // and its copied report text read its result.
    r.battery.truth = BatteryTruth::analyze(f, u8("MacBookAir7,1"), kScanned);
    r.ssd.model = u8("APPLE SSD SM0256G");
    r.ssd.smartStatus = u8("Verified");
    r.ssd.totalBytes = 250'790'436'864;
    r.ssd.freeBytes = 31'000'000'000;
    return r;
}

// A desktop with a long name and a failing, nearly full drive whose log reads two critical warnings.
HealthReport failingDrive()
{
    HealthReport r = HealthReport::placeholder(kScanned);
    r.machine.givenName = u8("Mac Pro (Rack, 2019) with Afterburner and Dual Radeon Pro W6800X Duo");
    r.machine.modelIdentifier = u8("MacPro7,1");
    r.machine.chip = u8("8-Core Intel Xeon W 3,5 GHz");
    r.machine.memory = u8("192 GB");
    r.machine.serialMasked = MachineInfo::maskSerial(u8("F5KZW0XYP7QM"));
    // s is a reference into r, so every field set below lands in the returned report.
    SSDInfo& s = r.ssd;
    s.model = u8("Samsung SSD 980 PRO with Heatsink 2TB");
    s.smartStatus = u8("Failing");
    s.totalBytes = 2'000'398'934'016;
    // 120 GB free of about 2,000 GB is roughly 6 % free, which is why the SSD tab must show its
    // nearly-full tip.
    s.freeBytes = 120'000'000'000;
    s.extra.firmware = u8("5B2QGXA7");
    s.extra.interconnect = u8("PCI-Express");
    s.extra.protocolName = u8("NVMe");
    s.extra.linkWidth = u8("x4");
    s.extra.linkSpeed = u8("16.0 GT/s");
    s.extra.capacityBytes = 2'000'398'934'016;
    s.extra.fileSystem = u8("EXT4");
    s.extra.encrypted = true;
    s.extra.trim = true;
    s.smart.ok = 1;
    s.smart.critical_warning = 0x03;
    s.smart.temperature_c = 74;
    s.smart.available_spare = 8;
    s.smart.spare_threshold = 10;
    // The tabs show 53% life left for this drive: 100 minus the 47 percent used.
    s.smart.percent_used = 47;
    s.smart.data_units_read = 412'345'678;
    s.smart.data_units_written = 398'765'432;
    s.smart.host_reads = 9'876'543'210;
    s.smart.host_writes = 8'765'432'109;
    s.smart.power_on_hours = 23'456;
    s.smart.power_cycles = 3'210;
    s.smart.unsafe_shutdowns = 187;
    s.smart.media_errors = 12;
    s.smart.error_log_entries = 4'321;
    return r;
}

// A laptop whose battery gives only its charge level: installed, its condition unread; the
// drive gives no S.M.A.R.T. reading, so nothing is scored.
HealthReport unreadBatteryLaptop()
{
    HealthReport r = HealthReport::placeholder(kScanned);
    r.machine.givenName.clear(); // the hardware report names nothing: the neutral word
    r.machine.modelIdentifier = u8("Surface Go");
    r.machine.chip = u8("Intel(R) Pentium(R) CPU 4415Y @ 1.60GHz");
    r.machine.memory = u8("8 GB");
    BatteryFacts f;
    f.present = true;
    r.battery.present = true;
    r.battery.cycleCount = 87;
    // Only present is set in the facts, so the analysis has no capacity or cycle reading to judge
    // the condition by.
    r.battery.truth = BatteryTruth::analyze(f, r.machine.modelIdentifier, kScanned);
    r.ssd.model = u8("KBG30ZPZ128G TOSHIBA");
    r.ssd.totalBytes = 128'035'676'160;
    r.ssd.freeBytes = 41'000'000'000;
    return r;
}

// Gives the tab's name for failure messages and image names. perf breaks out of the switch to the
// final return, which also catches any value the switch does not list.
const char* tabName(HealthTab tab)
{
    switch (tab) {
    case HealthTab::overview:
        return "overview";
    case HealthTab::battery:
        return "battery";
    case HealthTab::ssd:
        return "ssd";
    case HealthTab::perf:
        break;
    }
    return "perf";
}

// The three tabs of one report in every look at every window size: nothing cut, overlapping
// or outside its card, over each tab's whole scrolled content.
void expectTabsFit(const QString& scenario, HealthReport (*makeReport)(), bool techOpen = false)
{
    // Every window size is crossed with every look and each of three tabs. The report is rebuilt
    // for each look so its analysis texts are in that look's language.
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            // Made in the language of the look: the analysis keeps its texts.
            const HealthReport report = makeReport();
            // A fresh Models and RootView for each size and look keep one pass's state and flags
            // from reaching the next.
            Models m(report);
            RootView root(m.context);
            root.resize(size.width, size.height);
            root.show();
            m.state.go(Screen::health);
            for (const HealthTab tab : {HealthTab::overview, HealthTab::battery, HealthTab::ssd}) {
                m.state.setHealthTab(tab);
                // settle lets pending layout and events finish before any geometry or text is
                // read.
                settle();
                auto* screen = qobject_cast<HealthScreen*>(root.screenView());
                ASSERT_NE(screen, nullptr);
                QWidget* page = screen->tabContent();
                // The technical table opens only on the battery tab and only when asked, so its
                // expanded rows are measured too.
                if (auto* battery = qobject_cast<BatteryView*>(page); battery && techOpen) {
                    battery->toggleTech();
                    settle();
                }
                const std::string what =
                    QStringLiteral("%1-%2-%3-%4")
                        .arg(QString::fromLatin1(tabName(tab)), scenario, look.name(), size.name())
                        .toStdString();
                QWidget* content = scrollContent(page);
                ASSERT_NE(content, nullptr) << what;
                auto* area = page->findChild<Scroller*>()->area();
                // The tab gets at least 700 points and nothing asks for more than it has.
                EXPECT_GE(area->viewport()->width(), 690) << what;
                // Content no wider than the viewport means nothing needs horizontal scrolling.
                EXPECT_LE(content->width(), area->viewport()->width()) << what;
                renderAndSave(&root, QString::fromStdString(what));
                // The second image is the whole scrolled content, saved under the same name with a
                // -whole suffix.
                renderAndSave(content, QString::fromStdString(what) + QStringLiteral("-whole"));
                // Each helper returns the offending texts, so an empty list passes and a failure
                // prints what went wrong.
                EXPECT_EQ(clippedTexts(content), QStringList()) << what;
                EXPECT_EQ(overlappingTexts(content), QStringList()) << what;
                if (look.english) {
                    // In an English look, any Vietnamese text that remains was left untranslated.
                    QStringList untranslated = vietnameseTexts(content);
                    // Outside texts (names, the drive model) stand as written.
                    untranslated.removeIf(
                        [&](const QString& t) { return t.contains(report.machine.marketingName()); });
                    EXPECT_EQ(untranslated, QStringList()) << what;
                }
            }
        }
    }
    // Restores the default look so later tests do not inherit the last one.
    useLook(false, false);
}

} // namespace

TEST(HealthTabs, ThePlaceholderFits)
{
    expectTabsFit(QStringLiteral("placeholder"), [] { return HealthReport::placeholder(kScanned); });
}

TEST(HealthTabs, ATamperedBatteryWithItsTechnicalTableFits)
{
    // true opens the battery tab's technical table before the fit checks.
    expectTabsFit(QStringLiteral("tampered"), tamperedMacBook, true);
}

TEST(HealthTabs, AnUnreadBatteryFits)
{
    expectTabsFit(QStringLiteral("unread-battery"), unreadBatteryLaptop);
}

TEST(HealthTabs, AnInstalledBatteryWhoseConditionIsUnreadIsShownAsSuch)
{
    // The pattern matches wording in either language that would claim the machine has no battery.
    // This laptop has one installed, so no shown text may match.
    const QRegularExpression noBattery(
        QStringLiteral("không dùng pin|không có pin|nguồn điện trực tiếp|no battery|mains power|has none"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the second and third looks are checked here.
    for (const Look& look : {kLooks[1], kLooks[2]}) {
        useLook(look.dark, look.english);
        Models m(unreadBatteryLaptop());
        RootView root(m.context);
        // The smallest window the root view allows.
        root.resize(RootView::kMinWidth, RootView::kMinHeight);
        root.show();
        m.state.go(Screen::health);
        m.state.setHealthTab(HealthTab::overview);
        settle();
        auto* screen = qobject_cast<HealthScreen*>(root.screenView());
        ASSERT_NE(screen, nullptr);
        auto* overview = qobject_cast<OverviewView*>(screen->tabContent());
        ASSERT_NE(overview, nullptr);
        const QString name = QStringLiteral("unread-battery-overview-") + look.name();
        renderImage(&root, name);
        // The battery card: the dash in the neutral colour and a line saying it is unread; no plug.
        EXPECT_TRUE(overview->batteryFigureBlock()->isVisibleTo(overview)) << name.toStdString();
        EXPECT_FALSE(overview->batteryPlugBlock()->isVisibleTo(overview)) << name.toStdString();
        EXPECT_EQ(overview->batteryFigure()->text(), u8("—"));
        EXPECT_EQ(overview->batteryFigure()->style().tone, Tone::mutedText());
        EXPECT_FALSE(overview->batteryPill()->isVisibleTo(overview)); // nothing is called normal
        const QStringList overviewTexts = shownTexts(overview);
        // The expected line joins the unread text with the cycle count, 87 from
        // unreadBatteryLaptop, filled in through L's %@ slot.
        EXPECT_TRUE(overviewTexts.contains(BatteryInfo::unreadText() + L(" · %@ lần sạc", 87)))
            << overviewTexts.join(u'|').toStdString();
        EXPECT_TRUE(overviewTexts.filter(noBattery).isEmpty())
            << overviewTexts.filter(noBattery).join(u'|').toStdString();

        m.state.setHealthTab(HealthTab::battery);
        settle();
        auto* battery = qobject_cast<BatteryView*>(screen->tabContent());
        ASSERT_NE(battery, nullptr);
        renderImage(&root, QStringLiteral("unread-battery-tab-") + look.name());
        // The tab stays on its normal page: an unread condition does not fall back to the
        // no-battery page.
        EXPECT_TRUE(battery->noBatteryPage()->isHidden());
        EXPECT_EQ(battery->ringFigure()->text(), u8("—"));
        EXPECT_EQ(battery->reportedFigure()->text(), u8("—"));
        EXPECT_EQ(battery->reportedFigure()->style().tone, Tone::mutedText());
        EXPECT_FALSE(battery->verdictPill()->isVisibleTo(battery));
        EXPECT_EQ(battery->headline()->text(), L("Chưa đọc đủ số liệu pin"));
        EXPECT_TRUE(battery->detail()->isVisibleTo(battery));
        // A detail line is shown, but it must not be the sentence used for a healthy battery.
        EXPECT_NE(battery->detail()->text(), L("Dung lượng pin vẫn ở mức tốt, chưa cần thay."));
        const QStringList batteryTexts = shownTexts(battery);
        EXPECT_TRUE(batteryTexts.filter(noBattery).isEmpty())
            << batteryTexts.filter(noBattery).join(u'|').toStdString();
    }
    useLook(false, false);
}

TEST(HealthTabs, AFailingDriveWithALongNameFits)
{
    expectTabsFit(QStringLiteral("failing"), failingDrive);
}

TEST(HealthTabs, OverviewShowsThePlaceholderAsUnread)
{
    useLook(false, false);
    Models m(HealthReport::placeholder(kScanned));
    OverviewView view(m.state.health(), m.state.navigation());
    // No machine was read, so the header falls back to the neutral word.
    EXPECT_EQ(view.header()->titleLabel()->text(), u8("Mac"));
    EXPECT_EQ(view.scoreText()->text(), u8("—"));
    EXPECT_TRUE(view.batteryFigureBlock()->isHidden());
    EXPECT_FALSE(view.batteryPlugBlock()->isHidden());
    EXPECT_EQ(view.ssdFigure()->text(), u8("—"));
    EXPECT_EQ(view.ssdFigure()->style().tone, Tone::mutedText()); // unknown, not failing
    // The drive was not measured: no free share, least of all a full one.
    EXPECT_TRUE(view.freePill()->isHidden());
    // isHidden checks the explicit hide flag before the view is shown; once shown, isVisible
    // confirms the pill stays off screen.
    view.show();
    settle();
    EXPECT_FALSE(view.freePill()->isVisible());
    // No label may show a zero size, which is how an unmeasured drive could otherwise read.
    for (TextLabel* value : view.findChildren<TextLabel*>())
        EXPECT_FALSE(value->text().contains(QStringLiteral("0 GB"))) << value->text().toStdString();
}

TEST(HealthTabs, ANewReportRefreshesTheOverviewInPlace)
{
    useLook(false, false);
    // The first scan gives the placeholder, and the rescan below publishes the failing drive.
    Models m(HealthReport::placeholder(kScanned), failingDrive());
    OverviewView view(m.state.health(), m.state.navigation());
    // The pointer is kept so the test can prove the same label is updated rather than rebuilt.
    TextLabel* figure = view.ssdFigure();
    bool done = false;
    m.state.rescanHealth([&] { done = true; });
    // The rescan finishes asynchronously, so the test waits up to ten seconds for its callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
    settle();
    EXPECT_EQ(view.ssdFigure(), figure);
    EXPECT_EQ(figure->text(), u8("53%"));
    EXPECT_EQ(figure->style().tone, Tone::level(Level::bad)); // failing outweighs the wear
    EXPECT_EQ(view.header()->titleLabel()->text(), failingDrive().machine.marketingName());
}

TEST(HealthTabs, BatteryFlagsSurviveANewReportAndCopyingPutsTheReportOnTheClipboard)
{
    useLook(false, false);
    // The rescan will publish the placeholder, which has no battery.
    Models m(tamperedMacBook(), HealthReport::placeholder(kScanned));
    m.state.go(Screen::health);
    m.state.setHealthTab(HealthTab::battery);
    RootView root(m.context);
    root.resize(RootView::kMinWidth, RootView::kMinHeight);
    root.show();
    settle();
    auto* view = qobject_cast<BatteryView*>(qobject_cast<HealthScreen*>(root.screenView())->tabContent());
    ASSERT_NE(view, nullptr);
    // The titles are in the default non-English look set above.
    EXPECT_EQ(view->techButton()->title(), u8("Chi tiết kỹ thuật"));
    EXPECT_TRUE(view->techRows()->isHidden());

    view->techButton()->click();
    EXPECT_TRUE(view->showTech());
    EXPECT_FALSE(view->techRows()->isHidden());
    EXPECT_EQ(view->techButton()->title(), u8("Ẩn chi tiết kỹ thuật"));

    // The clipboard gets other text first, so the next check proves the copy button wrote the
    // report.
    QGuiApplication::clipboard()->setText(u8("something else"));
    view->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), m.state.report().battery.truth->reportText());
    EXPECT_EQ(view->copyButton()->title(), u8("Đã sao chép"));

    // A rescan publishes another report: the same tab redraws and keeps both flags.
    bool done = false;
    m.state.rescanHealth([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
    settle();
    // The same BatteryView instance survives the rescan.
    EXPECT_EQ(qobject_cast<HealthScreen*>(root.screenView())->tabContent(), view);
    EXPECT_TRUE(view->showTech());
    EXPECT_TRUE(view->copied());
    // The placeholder's missing battery brings up the no-battery page, while both flags stay set.
    EXPECT_FALSE(view->noBatteryPage()->isHidden());

    // Entering the tab again starts both flags false.
    m.state.setHealthTab(HealthTab::ssd);
    settle();
    m.state.setHealthTab(HealthTab::battery);
    settle();
    // Leaving the tab and coming back builds a new view, so both flags start false again.
    auto* again = qobject_cast<BatteryView*>(qobject_cast<HealthScreen*>(root.screenView())->tabContent());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->showTech());
    EXPECT_FALSE(again->copied());
}

TEST(HealthTabs, BatteryWithoutAnAnalysisOrHealth)
{
    useLook(false, false);
    HealthReport r = HealthReport::placeholder(kScanned);
    r.battery.present = true;
    r.battery.isCharging = true;
    r.battery.cycleCount = 1200;
    r.battery.ratedCycles = 1000;
    Models m(r);
    BatteryView view(m.context);
    // Four figure rows appear even though there is no analysis. The buttons and the signals card
    // depend on one and stay hidden.
    EXPECT_EQ(view.figureRows()->count(), 4);
    EXPECT_TRUE(view.buttons()->isHidden());
    EXPECT_TRUE(view.signalsCard()->isHidden());
    // No health known: "—" on an empty ring, and no shortfall sentence.
    EXPECT_EQ(view.ringFigure()->text(), u8("—"));
    EXPECT_EQ(view.ring()->value(), 0);
    // The verdict still comes from the cycle count alone: 1200 against a rated 1000.
    EXPECT_EQ(view.verdictPill()->text(), u8("Nên thay pin"));
    EXPECT_TRUE(view.detail()->isHidden());
}

TEST(HealthTabs, SSDTabOfTheFailingDrive)
{
    useLook(false, false);
    Models m(failingDrive());
    SSDView view(m.state.health());
    EXPECT_EQ(view.statusText()->text(), u8("Ổ tự báo sắp hỏng — sao lưu ngay"));
    EXPECT_EQ(view.statusText()->style().tone, Tone::level(Level::bad));
    EXPECT_EQ(view.lifeText()->text(), u8("53%"));
    // The grid's 21 rows come from the drive's extra details and its S.M.A.R.T. readings.
    EXPECT_EQ(view.grid()->rows().size(), 21);
    EXPECT_TRUE(view.unreadNote()->isHidden());
    EXPECT_FALSE(view.fullTip()->isHidden()); // 6 % free

    // A placeholder report has no drive reading, so the second view shows only dashes and the
    // unread note.
    Models placeholder(HealthReport::placeholder(kScanned));
    SSDView empty(placeholder.state.health());
    EXPECT_EQ(empty.statusText()->text(), u8("—"));
    EXPECT_TRUE(empty.adviceText()->isHidden());
    EXPECT_EQ(empty.grid()->rows().size(), 0);
    EXPECT_FALSE(empty.unreadNote()->isHidden());
    EXPECT_TRUE(empty.fullTip()->isHidden());
    EXPECT_EQ(empty.usedText()->text(), u8("—"));
    empty.show();
    settle();
    EXPECT_FALSE(empty.spacePill()->isVisible());
    EXPECT_EQ(empty.freeText()->text(), u8("Còn trống —"));
    EXPECT_EQ(empty.totalText()->text(), u8("Không đọc được dung lượng của ổ khởi động"));
}

TEST(SSDDetailGrid, SplitAndDividers)
{
    // With two columns, the first column takes the larger half, the ceiling of n/2: 5 gives 3, 4
    // gives 2, 1 gives 1, 0 gives 0. With one column it takes every row.
    EXPECT_EQ(SSDDetailGrid::firstColumnCount(5, 2), 3);
    EXPECT_EQ(SSDDetailGrid::firstColumnCount(4, 2), 2);
    EXPECT_EQ(SSDDetailGrid::firstColumnCount(1, 2), 1);
    EXPECT_EQ(SSDDetailGrid::firstColumnCount(0, 2), 0);
    EXPECT_EQ(SSDDetailGrid::firstColumnCount(5, 1), 5);

    useLook(false, false);
    // Builds n rows with fresh ids, numbered labels and the same value text.
    const auto items = [](int n, const QString& value) {
        QList<DetailItem> out;
        for (int i = 0; i < n; ++i)
            out.append(
                {QUuid::createUuid(), QStringLiteral("Row %1").arg(i), value, std::nullopt, QString()});
        return out;
    };
    // A column of k rows has k-1 dividers. So 5 rows split 3+2 give 2+1=3, 6 rows split 3+3 give
    // 4, and a single row gives none.
    const struct {
        int n, columns, width;
        QString value;
        int shownColumns, dividers;
    } cases[] = {
        {5, 2, 700, QStringLiteral("x"), 2, 3}, // 3 + 2 rows, no divider after each column's last
        {1, 2, 700, QStringLiteral("x"), 2, 0}, // the second column stays empty
        {5, 1, 700, QStringLiteral("x"), 1, 4},
        {6, 2, 700, QStringLiteral("x"), 2, 4},
        // A row too wide for half the width keeps every row in one column.
        {5, 2, 700, QStringLiteral("vùng dự phòng dưới ngưỡng, nhiệt độ vượt ngưỡng, ổ chuyển sang chỉ đọc"),
         1, 4},
    };
    for (const auto& c : cases) {
        SSDDetailGrid grid(c.columns);
        grid.setRows(items(c.n, c.value));
        // The grid is sized to the height it asks for at that width before it is shown, so the row
        // geometry is laid out.
        grid.resize(c.width, grid.heightForWidth(c.width));
        grid.show();
        EXPECT_EQ(grid.columnsAt(c.width), c.shownColumns) << c.n << " " << c.columns;
        const QList<QRect> dividers = grid.dividers();
        EXPECT_EQ(dividers.size(), c.dividers) << c.n << " " << c.columns;
        for (const QRect& d : dividers) {
            // Every divider lies between two rows of its column.
            int above = 0, below = 0;
            for (const DetailRow* r : grid.rows()) {
                // Rows with the divider's left edge share its column. Counting those wholly above
                // and wholly below proves the divider sits between two of them.
                if (r->geometry().left() != d.left())
                    continue;
                above += r->geometry().bottom() < d.top() ? 1 : 0;
                below += r->geometry().top() > d.bottom() ? 1 : 0;
            }
            EXPECT_GT(above, 0);
            EXPECT_GT(below, 0);
        }
    }

    // Rows refresh in place.
    SSDDetailGrid grid(2);
    grid.setRows(items(3, QStringLiteral("a")));
    DetailRow* first = grid.rows().first();
    // Setting fewer rows reuses the first row widget, changes its value and drops the extra row.
    grid.setRows(items(2, QStringLiteral("b")));
    EXPECT_EQ(grid.rows().first(), first);
    EXPECT_EQ(first->valueText()->text(), QStringLiteral("b"));
    EXPECT_EQ(grid.rows().size(), 2);
}
