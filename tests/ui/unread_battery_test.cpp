// An installed battery whose condition could not be read is said to be there and unread wherever
// a battery is described; only a machine without one is said to have none.

#include "test_support.h"

#include "foundation/lang.h"
#include "health/battery_tab_rules.h"
#include "health/health_scanner.h"
#include "health/overview_rules.h"
#include "monitor/history_rules.h"
#include "monitor/history_store.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rules.h"
#include "report/report_card_model.h"
#include "ui/popover_rules.h"
#include "usedmac/auto_rules.h"
#include "usedmac/sheet_rules.h"
#include "usedmac/step_panel_rules.h"
#include "usedmac/used_mac_start_rules.h"
#include "valuation/val_summary.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

// A fixed clock, so every scan, history sample and valuation reads the same now on each run.
const QDateTime kNow(QDate(2026, 3, 9), QTime(9, 5));

// The machine under a fixture tree, read as the program reads it: no tools, no S.M.A.R.T. log.
HealthReport scanned(const char* tree)
{
    // Every tool run fails with exit code -1 and no output, the S.M.A.R.T. log is empty, and disk
    // space is fixed. Only the files under the fixture tree can tell the scanner about the
    // battery.
    ScanSources src;
    src.root = fixturePath(QStringLiteral("linux/") + QLatin1String(tree));
    src.run = [](const QString&, const QStringList&, double) { return ToolResult{-1, {}, {}}; };
    src.smartLog = [](const QString&) { return kv_nvme_smart{}; };
    src.space = [](const QString&) { return DiskSpace{256'000'000'000, 100'000'000'000}; };
    src.now = [] { return kNow; };
    return Scanner::scan(src);
}

// Words that say the machine has no battery, in both languages.
const QRegularExpression kNoBattery(
    QStringLiteral(
        "không dùng pin|không có pin|nguồn điện trực tiếp|no battery|has none|uses none|mains power"),
    QRegularExpression::CaseInsensitiveOption);
// Words that say the battery's condition was not read.
const QRegularExpression
    kUnread(QStringLiteral("chưa đọc được tình trạng|chưa đọc đủ số liệu pin|condition could not be read|"
                           "condition not read|not enough battery data"),
            QRegularExpression::CaseInsensitiveOption);

// One label and value per line, so a single regex search covers every row.
QString joined(const QList<QPair<QString, QString>>& rows)
{
    QStringList out;
    for (const auto& [label, value] : rows)
        out << label + QStringLiteral(": ") + value;
    return out.join(u'\n');
}

// Flattens the report card, starting with its unread note and then its tiles, rows and contents,
// so any of them can carry the wording.
QString certificate(const HealthReport& r)
{
    const ReportCardModel c = ReportCardModel::make(r, std::nullopt, std::nullopt);
    QStringList out{c.unreadNote};
    for (const ReportCardModel::Tile& t : c.tiles)
        out << t.label + QStringLiteral(": ") + t.value;
    for (const ReportCardModel::Row& row : c.rows)
        out << row.label + QStringLiteral(": ") + row.value;
    for (const ReportCardModel::Content& content : c.contents)
        out << content.text + QStringLiteral(": ") + content.mark;
    return out.join(u'\n');
}

// Builds one sample at kNow; both its newest rows and the forecast from a one-sample history are
// searched.
QString history(const HealthReport& r)
{
    const HistorySample day = HistorySample::from(r, kNow);
    return joined(HistoryRules::newestRows(day)) + u'\n' + HistoryStore::forecast({day}).text;
}

// The inspection's automatic row of the battery.
AutoRow inspectionRow(const HealthReport& r)
{
    StartFacts f;
    f.report = r;
    f.reportScanned = true;
    // The third start row is the battery's. reportScanned is set so the rows are built from the
    // given report.
    return UsedMacStartRules::rows(f)[2];
}

QString inspectionInfo(const HealthReport& r)
{
    // Returns the value of the row with the localised battery label, or an empty string, which
    // then fails the unread check.
    for (const StepPanelRules::Row& row : StepPanelRules::infoRows(r, true))
        if (row.label == L("Pin"))
            return row.value;
    return {};
}

QString inspectionPanel(const HealthReport& r)
{
    const StepPanelRules::BatteryPanel p = StepPanelRules::batteryPanel(r, true);
    // An absent headline joins as an empty line, so the other four texts are still searched.
    return QStringList{p.sentence, p.pctText, p.capacity, p.headline ? p.headline->text : QString(), p.advice}
        .join(u'\n');
}

QString overviewCard(const HealthReport& r)
{
    const OverviewRules::BatteryCard c = OverviewRules::batteryCard(r);
    return QStringList{c.plugTitle, c.plugText, c.figure, c.caption, c.pill}.join(u'\n');
}

QString batteryTab(const HealthReport& r)
{
    // Without a battery the tab shows its no-battery page, else the verdict card.
    if (!r.battery.present)
        return BatteryTabRules::noBatteryTitle() + u'\n' +
               BatteryTabRules::noBatteryText(r.machine.marketingName());
    // The verdict card's pill, headline and detail, plus the actual-capacity caption.
    const BatteryTabRules::Verdict v = BatteryTabRules::verdict(r.battery);
    return QStringList{v.pill, v.headline, v.detail, BatteryTabRules::actualCaption(r.battery)}.join(u'\n');
}

QString valuation(const HealthReport& r)
{
    // With no other inputs, the battery line and the message depend only on the report and the
    // clock.
    const ValSummary v = ValSummary::make(r, std::nullopt, {}, {}, QString(), 0, kNow);
    return v.battery + u'\n' + v.message();
}

struct Place {
    const char* name;
    std::function<QString(const HealthReport&)> text;
};

// Each place turns a report into the text it shows; every report is run through every place.
const Place kPlaces[] = {
    {"overview card", overviewCard},
    {"battery tab", batteryTab},
    {"score sentence", [](const HealthReport& r) { return r.verdict().detail; }},
    {"score card", [](const HealthReport& r) { return OverviewRules::scoreCard(r).detail; }},
    {"certificate", certificate},
    {"history", history},
    {"inspection's automatic row", [](const HealthReport& r) { return inspectionRow(r).detail; }},
    {"inspection's machine facts", inspectionInfo},
    {"inspection's battery step", inspectionPanel},
    {"inspection sheet", [](const HealthReport& r) { return SheetRules::serialLine(r, false); }},
    {"valuation page, sheet and message", valuation},
};

} // namespace

TEST(UnreadBattery, EveryPlaceThatDescribesABatterySaysItIsThereAndUnread)
{
    for (const bool english : {false, true}) {
        EnScope lang(english);
        // The three fixtures give the three states: capacity only (unread), energy without voltage
        // (read) and a desktop with no battery.
        const HealthReport unread = scanned("battery_capacity_only");
        const HealthReport read = scanned("battery_energy_no_voltage");
        const HealthReport none = scanned("desktop_luks");
        // These stop the language pass if a fixture no longer gives its state, since the place
        // checks below assume it.
        ASSERT_TRUE(unread.battery.conditionUnread());
        ASSERT_FALSE(read.battery.conditionUnread());
        ASSERT_FALSE(none.battery.present);
        for (const Place& p : kPlaces) {
            // Labels every failure below with the place and the language.
            SCOPED_TRACE(std::string(p.name) + (english ? " en" : " vi"));
            const QString u = p.text(unread);
            EXPECT_FALSE(u.contains(kNoBattery)) << u.toStdString();
            EXPECT_TRUE(u.contains(kUnread)) << u.toStdString();
            const QString r = p.text(read);
            EXPECT_FALSE(r.contains(kNoBattery)) << r.toStdString();
            EXPECT_FALSE(r.contains(kUnread)) << r.toStdString();
            // A machine without a battery keeps saying so.
            if (!english) {
                // The no-battery wording is checked only in Vietnamese.
                const QString n = p.text(none);
                EXPECT_TRUE(n.contains(kNoBattery)) << n.toStdString();
            }
        }
    }
}

TEST(UnreadBattery, TheInspectionLeavesAnUnreadBatteryForTheBuyerToJudge)
{
    const struct {
        const char* tree;
        StepResult result;
    } cases[] = {
        {"battery_capacity_only", StepResult::none}, // neither passed nor skipped as a desktop's
        {"battery_energy_no_voltage", StepResult::pass},
        {"desktop_luks", StepResult::skip},
    };
    for (const auto& c : cases) {
        StepRecords records;
        // Fresh records per case. The unread battery records no result, the read one passes, and
        // the desktop skips.
        AutoRules::battery(records, scanned(c.tree).battery);
        EXPECT_EQ(AutoRules::rec(records, UsedStep::battery).result, c.result) << c.tree;
    }
    const AutoRow row = inspectionRow(scanned("battery_capacity_only"));
    EXPECT_EQ(row.title, L("Pin"));
    // With lv false and pending false, the row is neither ticked nor waiting on a scan.
    EXPECT_FALSE(row.lv); // no tick, no cross: unknown
    EXPECT_FALSE(row.pending);
}

TEST(UnreadBattery, TheLiveFiguresSayAnInstalledBatteryIsThereWithItsLevelUnread)
{
    const struct {
        const char* tree;
        const char* monitor;                // the monitor screen's battery row
        std::optional<const char*> popover; // the popover's battery row, absent without one
    } cases[] = {
        {"battery_no_level", "Có pin — chưa đọc được mức sạc", "Có pin — chưa đọc được mức sạc"},
        {"battery_capacity_only", "57%", "57%"},
        {"desktop_luks", "Máy không dùng pin", std::nullopt}, // only a peripheral's battery
    };
    // Vietnamese for the whole loop, as every expected text here is Vietnamese.
    EnScope vi(false);
    for (const auto& c : cases) {
        Monitor m(
            Monitor::Sources{fixturePath(QStringLiteral("linux/") + QLatin1String(c.tree)), {}, {}, {}});
        // waitUntil polls until the sensor read started by this tick ends; a wait that fails stops
        // only this case.
        m.tick(); // the first tick reads the power sources
        ASSERT_TRUE(waitUntil([&] { return !m.sensorBusy(); })) << c.tree;
        // value(1) returns a default row when there are fewer than two rows, so a missing battery
        // row fails on its label instead of reading out of range.
        const QList<MonitorRules::Row> rows = MonitorRules::readings(MonitorFigures::read(m, 4));
        EXPECT_EQ(rows.value(1).label, L("Pin")) << c.tree;
        EXPECT_EQ(rows.value(1).value, u8(c.monitor)) << c.tree;
        // Empty dashboard figures leave only the live battery to decide between six rows and five.
        // The desktop's peripheral battery gives no row.
        const QList<PopoverRules::Line> lines = PopoverRules::statusLines({}, LiveFigures::read(m));
        if (c.popover) {
            ASSERT_EQ(lines.size(), 6) << c.tree;
            EXPECT_EQ(lines[5].label, L("Pin")) << c.tree;
            EXPECT_EQ(lines[5].value, u8(*c.popover)) << c.tree;
        } else {
            EXPECT_EQ(lines.size(), 5) << c.tree;
        }
    }
}
