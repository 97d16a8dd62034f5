/*
 * Pins down, by example, the text, colour bands and figures that the overview, battery-tab and
 * SSD-tab rule functions derive from a HealthReport, BatteryInfo or SSDInfo. Each test starts from
 * the placeholder report or a small fixture in the anonymous namespace, sets only the fields a
 * case needs, and compares the rule output with literal strings. A LangScope held on the stack
 * selects the output language for the rest of its block: with false the expectations are
 * Vietnamese, with true English. Band edges are tested on both sides (80/79, 60/59 and the
 * matching wear and free-space edges), so moving any threshold fails here.
 */
#include "health/battery_tab_rules.h"
#include "health/overview_rules.h"
#include "health/ssd_tab_rules.h"
#include "health_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the placeholder report and lets the caller mutate it before it is returned, so every test
// starts from the same unread baseline; an empty function leaves the placeholder untouched.
HealthReport report(const std::function<void(HealthReport&)>& set = {})
{
    HealthReport r = HealthReport::placeholder(localTime(2025, 6, 15));
    if (set)
        set(r);
    return r;
}

// A battery whose only health figure is the capacity ratio.
BatteryInfo batteryAt(std::int64_t pct)
{
    BatteryInfo b;
    b.present = true;
    // A design capacity of 100 makes maxCapacity read directly as a percentage, e.g. batteryAt(79)
    // gives 79 / 100 = 79%.
    b.designCapacity = 100;
    b.maxCapacity = pct;
    return b;
}

// Only presence, verdict and the two percentages are set, so each case controls which figure the
// rules prefer.
BatteryAnalysis analysis(BatteryVerdict verdict, std::optional<std::int64_t> truePct,
                         std::optional<std::int64_t> reportedPct)
{
    BatteryAnalysis a;
    a.facts.present = true;
    a.verdict = verdict;
    a.truePct = truePct;
    a.reportedPct = reportedPct;
    return a;
}

// smart.ok is set so the wear figure is used, and life left is 100 minus percent_used. The
// written-data count is fixed so every caption expects the same total: 24,000,000 units at 512,000
// bytes each is about 12.29 × 10^12 bytes, matching the expected 12,3 TB.
SSDInfo readableDrive(int used, const char* status = "Verified")
{
    SSDInfo s;
    s.smartStatus = u8(status);
    s.smart.ok = 1;
    s.smart.percent_used = used;
    s.smart.data_units_written = 24'000'000;
    s.totalBytes = 1000;
    // Half of the 1000 bytes free keeps the free-space band away from its low edge.
    s.freeBytes = 500;
    return s;
}

// Only sizes and status are set; smart is left as constructed, which these tests treat as no
// readable log.
SSDInfo driveWithFree(std::int64_t total, std::int64_t free, const char* status = "Verified")
{
    SSDInfo s;
    s.smartStatus = u8(status);
    s.totalBytes = total;
    s.freeBytes = free;
    return s;
}

} // namespace

// With nothing read, score, SSD level and figures come back empty or as a dash rather than a
// failing level, and with no battery present the battery card shows the mains-power text.
TEST(OverviewRules, ThePlaceholderReport)
{
    LangScope vi(false);
    const HealthReport r = report();
    EXPECT_EQ(OverviewRules::subLine(r), u8("Quét lúc 12:00"));

    const OverviewRules::ScoreCard score = OverviewRules::scoreCard(r);
    EXPECT_EQ(score.score, std::nullopt); // nothing was read to score
    EXPECT_EQ(score.title, u8("Chưa chấm được điểm"));

    const OverviewRules::BatteryCard b = OverviewRules::batteryCard(r);
    EXPECT_FALSE(b.hasFigure);
    EXPECT_EQ(b.plugText, u8("Mac chạy bằng nguồn điện trực tiếp nên không cần kiểm tra pin."));

    const OverviewRules::SSDCard s = OverviewRules::ssdCard(r);
    EXPECT_EQ(s.figure, u8("—"));
    EXPECT_EQ(s.level, std::nullopt); // unread is unknown, never failing
    EXPECT_EQ(s.caption, u8("S.M.A.R.T.: —"));
    EXPECT_EQ(s.bar, 0);
    // An empty bar keeps the ok band, so an unread drive never paints a warning colour.
    EXPECT_EQ(s.barBand, Level::ok);
    EXPECT_EQ(s.pill, QString()); // no free share of a drive never measured

    // Nothing read is a dash, as the certificate prints it; blank counts as nothing.
    HealthReport blank = r;
    // A whitespace-only model identifier must count as missing, so the rule looks past surrounding
    // spaces before deciding a value is there.
    blank.machine.modelIdentifier = u8(" ");
    for (const HealthReport& unread : {r, blank}) {
        const QList<OverviewRules::Row> rows = OverviewRules::machineRows(unread);
        // Four rows in a fixed order; with no battery present, index 1 is the model identifier and
        // index 3 the memory row.
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[1].label, u8("Mã đời máy"));
        EXPECT_EQ(rows[3].label, u8("Bộ nhớ RAM"));
        for (const OverviewRules::Row& row : rows)
            EXPECT_EQ(row.value, u8("—")) << row.label.toStdString();
    }

    const OverviewRules::DiskCard d = OverviewRules::diskCard(r.ssd);
    EXPECT_EQ(d.total, u8("—"));
    EXPECT_EQ(d.used, u8("—"));
    EXPECT_EQ(d.free, u8("—"));
    // low stays false because a drive with no size has no free share to compare.
    EXPECT_FALSE(d.low);
    EXPECT_EQ(d.link, u8("Cách giữ máy nhanh →"));
}

TEST(OverviewRules, SubLineAndScoreBands)
{
    LangScope vi(false);
    // Only chip and memory are set; the sub line puts them, joined by " · ", ahead of the scan
    // time, and with neither set it is the scan time alone.
    HealthReport r = report([](HealthReport& r) {
        r.machine.chip = u8("Apple M2");
        r.machine.memory = u8("16 GB");
    });
    EXPECT_EQ(OverviewRules::subLine(r), u8("Apple M2 · 16 GB · Quét lúc 12:00"));
    // Score bands: 80 and above ok, 60 to 79 warn, below 60 bad.
    EXPECT_EQ(OverviewRules::scoreBand(80), Level::ok);
    EXPECT_EQ(OverviewRules::scoreBand(79), Level::warn);
    EXPECT_EQ(OverviewRules::scoreBand(60), Level::warn);
    EXPECT_EQ(OverviewRules::scoreBand(59), Level::bad);
    // Once a status is read, the card must mirror the report's own overallScore and verdict title
    // rather than compute its own.
    r.ssd.smartStatus = u8("Verified");
    EXPECT_EQ(OverviewRules::scoreCard(r).score, r.overallScore());
    EXPECT_EQ(OverviewRules::scoreCard(r).title, r.verdict().title);
}

TEST(OverviewRules, BatteryCardAtEveryBandEdge)
{
    LangScope vi(false);
    const struct {
        std::int64_t health;
        const char* figure;
        Level level;
        const char* pill;
    } cases[] = {
        {100, "100%", Level::ok, "Bình thường"},  {80, "80%", Level::ok, "Bình thường"},
        {79, "79%", Level::warn, "Nên thay pin"}, {60, "60%", Level::warn, "Nên thay pin"},
        {59, "59%", Level::bad, "Nên thay pin"},
    };
    // Each case has only the capacity ratio. The bar is the percentage as a fraction (79 gives
    // 0.79), and the pill reads normal only in the ok band, while warn and bad share the
    // replace-battery text.
    for (const auto& c : cases) {
        const HealthReport r = report([&](HealthReport& r) { r.battery = batteryAt(c.health); });
        const OverviewRules::BatteryCard b = OverviewRules::batteryCard(r);
        EXPECT_TRUE(b.hasFigure) << c.health;
        EXPECT_EQ(b.figure, u8(c.figure)) << c.health;
        EXPECT_EQ(b.level, c.level) << c.health;
        EXPECT_DOUBLE_EQ(b.bar, c.health / 100.0) << c.health;
        EXPECT_EQ(b.caption, u8("dung lượng còn lại")) << c.health;
        EXPECT_EQ(b.pill, u8(c.pill)) << c.health;
    }
    // A cycle count joins the caption; the true figure wins over the capacity ratio.
    HealthReport r = report([](HealthReport& r) {
        r.battery = batteryAt(95);
        r.battery.cycleCount = 1234;
        // truePct 71 beats both the reported 95 and the 95 / 100 capacity ratio.
        r.battery.truth = analysis(BatteryVerdict::ok, 71, 95);
    });
    EXPECT_EQ(OverviewRules::batteryCard(r).caption, u8("dung lượng còn lại · 1234 lần sạc"));
    EXPECT_EQ(OverviewRules::batteryCard(r).figure, u8("71%"));
    // An installed battery without any health figure is unread, not absent: the dash in the neutral
    // colour, no bar, no pill that calls it normal, and no mains-power block. Due for replacement
    // by its cycles, it still says so. The machine card names the battery's temperature.
    r = report([](HealthReport& r) { r.battery.present = true; });
    OverviewRules::BatteryCard unread = OverviewRules::batteryCard(r);
    EXPECT_TRUE(unread.hasFigure);
    EXPECT_EQ(unread.figure, u8("—"));
    EXPECT_EQ(unread.level, std::nullopt);
    EXPECT_EQ(unread.bar, 0);
    EXPECT_EQ(unread.caption, u8("Có pin — chưa đọc được tình trạng"));
    EXPECT_EQ(unread.pill, QString());
    EXPECT_EQ(unread.plugTitle, QString());
    // A cycle count equal to the rated count already counts as due, giving the replace pill at
    // warn even with no health figure.
    r.battery.cycleCount = 1000;
    r.battery.ratedCycles = 1000;
    unread = OverviewRules::batteryCard(r);
    EXPECT_EQ(unread.caption, u8("Có pin — chưa đọc được tình trạng · 1000 lần sạc"));
    EXPECT_EQ(unread.pill, u8("Nên thay pin"));
    EXPECT_EQ(unread.pillLevel, Level::warn);
    // With a battery present, row 3 switches from RAM to battery temperature, shown as a dash when
    // no temperature was read.
    EXPECT_EQ(OverviewRules::machineRows(r)[3], (OverviewRules::Row{u8("Nhiệt độ pin"), u8("—")}));
    r.battery.temperatureC = 31.6;
    // Temperature is rounded to whole degrees: 31.6 shows as 32°C.
    EXPECT_EQ(OverviewRules::machineRows(r)[3].value, u8("32°C"));
}

TEST(OverviewRules, SSDCardWithAReadableLog)
{
    LangScope vi(false);
    const struct {
        int used;
        Level level;
        const char* status;
        const char* figure;
    } cases[] = {
        {0, Level::ok, "Verified", "100%"},
        {20, Level::ok, "Verified", "80%"},
        {21, Level::warn, "Verified", "79%"},
        {40, Level::warn, "Verified", "60%"},
        {41, Level::bad, "Verified", "59%"},
        {100, Level::bad, "Verified", "0%"},
        {130, Level::bad, "Verified", "0%"},
        // The drive's own failure report outweighs a low wear figure.
        {3, Level::bad, "Failing", "97%"},
    };
    // Life left is 100 minus percent used, floored at 0: used 21 gives 79% (warn), used 41 gives
    // 59% (bad), and used 130 gives 0% rather than -30%. A Failing status forces bad even at 97%
    // left, and the bar band always matches the level.
    for (const auto& c : cases) {
        const HealthReport r = report([&](HealthReport& r) { r.ssd = readableDrive(c.used, c.status); });
        const OverviewRules::SSDCard s = OverviewRules::ssdCard(r);
        EXPECT_EQ(s.figure, u8(c.figure)) << c.used << c.status;
        EXPECT_EQ(s.level, c.level) << c.used << c.status;
        EXPECT_EQ(s.barBand, c.level) << c.used << c.status;
        EXPECT_EQ(s.caption, u8("tuổi thọ còn lại · đã ghi 12,3 TB")) << c.used;
    }
    // The en scope stays active for the rest of the test, so the caption switches to English with
    // a decimal point instead of a comma.
    LangScope en(true);
    const HealthReport r = report([](HealthReport& r) { r.ssd = readableDrive(5); });
    EXPECT_EQ(OverviewRules::ssdCard(r).caption, u8("life left · 12.3 TB written"));
}

TEST(OverviewRules, SSDCardWithoutALogAndFreeSpace)
{
    LangScope vi(false);
    const struct {
        const char* status;
        std::int64_t total, free;
        const char* figure;
        std::optional<Level> level;
        Level band; // the used-space bar, and the pill
        const char* pill;
        const char* link;
    } cases[] = {
        {"Verified", 1000, 150, "Tốt", Level::ok, Level::ok, "Còn trống 15%", "Cách giữ máy nhanh →"},
        {"verified", 1000, 149, "Tốt", Level::ok, Level::warn, "Còn trống 15%", "Dọn máy an toàn →"},
        {"Failing", 1000, 996, "Có lỗi", Level::bad, Level::ok, "Còn trống 100%", "Cách giữ máy nhanh →"},
        {"Strange", 1000, 4, "Có lỗi", Level::bad, Level::warn, "Còn trống 0%", "Dọn máy an toàn →"},
        {"—", 1000, 500, "—", std::nullopt, Level::ok, "Còn trống 50%", "Cách giữ máy nhanh →"},
        {"", 0, 0, "—", std::nullopt, Level::ok, "", "Cách giữ máy nhanh →"},
    };
    // Without a log the figure comes from the status alone: verified in any letter case is good,
    // other text is a fault, and a dash or empty string is unread with no level. The band follows
    // free space: below 15% free is warn, so 149 of 1000 (14.9%) warns even though its pill rounds
    // to 15%. A total of 0 gives no pill.
    for (const auto& c : cases) {
        const HealthReport r =
            report([&](HealthReport& r) { r.ssd = driveWithFree(c.total, c.free, c.status); });
        const OverviewRules::SSDCard s = OverviewRules::ssdCard(r);
        EXPECT_EQ(s.figure, u8(c.figure)) << c.status << c.free;
        EXPECT_EQ(s.level, c.level) << c.status << c.free;
        EXPECT_EQ(s.barBand, c.band) << c.status << c.free;
        // The pill uses the same band as the used-space bar.
        EXPECT_EQ(s.pillLevel, c.band) << c.status << c.free;
        EXPECT_EQ(s.pill, u8(c.pill)) << c.status << c.free;
        EXPECT_EQ(OverviewRules::diskCard(r.ssd).link, u8(c.link)) << c.status << c.free;
        // The disk card flags low exactly when the used-space band is warn, and its link then
        // changes to the cleanup link.
        EXPECT_EQ(OverviewRules::diskCard(r.ssd).low, c.band == Level::warn) << c.status << c.free;
    }
    const HealthReport r = report([](HealthReport& r) { r.ssd = driveWithFree(1000, 250, "Strange"); });
    // The bar is the used share: (1000 − 250) / 1000 = 0.75. An unrecognised status is echoed in
    // brackets in the caption.
    EXPECT_DOUBLE_EQ(OverviewRules::ssdCard(r).bar, 0.75);
    EXPECT_EQ(OverviewRules::ssdCard(r).caption, u8("S.M.A.R.T.: Không rõ (Strange)"));
    // More free than total (a drive read mid-change) never shows a negative used figure.
    EXPECT_EQ(OverviewRules::diskCard(driveWithFree(1000, 2000)).used, u8("0 GB"));
}

TEST(OverviewRules, ValuationTitle)
{
    LangScope vi(false);
    // "MacBook Pro" is shortened to its family name while "Mac mini" is kept whole. Lowercase
    // "macbook" passes through unchanged, so the shortening depends on letter case.
    EXPECT_EQ(OverviewRules::valuationTitle(u8("MacBook Pro")),
              u8("Gửi định giá MacBook qua Zalo — vài bước"));
    EXPECT_EQ(OverviewRules::valuationTitle(u8("Mac mini")), u8("Gửi định giá Mac mini qua Zalo — vài bước"));
    EXPECT_EQ(OverviewRules::valuationTitle(u8("macbook")), u8("Gửi định giá macbook qua Zalo — vài bước"));
}

TEST(BatteryTabRules, VerdictTable)
{
    LangScope vi(false);
    // Tampered reports 95 but the true figure is 71, so the detail names a shortfall of 100 − 71 =
    // 29% and the headline is marked bad; worn names 100 − 70 = 30%.
    BatteryAnalysis tampered = analysis(BatteryVerdict::tampered, 71, 95);
    BatteryAnalysis worn = analysis(BatteryVerdict::worn, 70, 70);
    BatteryAnalysis fine = analysis(BatteryVerdict::ok, 92, 93);
    const struct {
        const char* name;
        BatteryInfo b;
        const char* pill;
        const char* headline;
        const char* detail;
        Level level;
        bool bad;
    } cases[] = {
        {"tampered",
         [&] {
             BatteryInfo b = batteryAt(95);
             b.truth = tampered;
             return b;
         }(),
         "Số liệu bất thường", "Số liệu pin bất thường — có thể đã bị chỉnh, thực tế ~71%",
         "Máy sẽ dùng được ngắn hơn khoảng 29% so với lúc mới.", Level::bad, true},
        {"worn",
         [&] {
             BatteryInfo b = batteryAt(70);
             b.truth = worn;
             return b;
         }(),
         "Nên thay pin", "Pin chai — nên thay", "Máy sẽ dùng được ngắn hơn khoảng 30% so với lúc mới.",
         Level::warn, false},
        {"fine",
         [&] {
             BatteryInfo b = batteryAt(93);
             b.truth = fine;
             return b;
         }(),
         "Bình thường", "Pin chuẩn — số liệu khớp", "Dung lượng pin vẫn ở mức tốt, chưa cần thay.", Level::ok,
         false},
        {"no analysis, worn", batteryAt(59), "Nên thay pin", "Pin đã chai",
         "Máy sẽ dùng được ngắn hơn khoảng 41% so với lúc mới.", Level::warn, false},
        {"no analysis, good", batteryAt(80), "Bình thường", "Pin còn tốt",
         "Dung lượng pin vẫn ở mức tốt, chưa cần thay.", Level::ok, false},
        // Due for replacement by its cycles while no capacity was ever measured: no shortfall
        // is named.
        {"no health figure",
         [] {
             BatteryInfo b;
             b.present = true;
             b.cycleCount = 1000;
             b.ratedCycles = 1000;
             return b;
         }(),
         "Nên thay pin", "Pin đã chai", "", Level::warn, false},
        // Installed, nothing read and nothing else known: no pill calls it normal, no sentence
        // calls it good.
        {"unread, analysed",
         [&] {
             BatteryInfo b;
             b.present = true;
             b.truth = analysis(BatteryVerdict::noData, std::nullopt, std::nullopt);
             return b;
         }(),
         "", "Chưa đọc đủ số liệu pin",
         "Máy có pin nhưng không báo dung lượng sạc đầy và dung lượng thiết kế, nên chưa tính được sức khoẻ "
         "pin.",
         Level::ok, false},
        {"unread, no analysis",
         [] {
             BatteryInfo b;
             b.present = true;
             return b;
         }(),
         "", "Chưa đọc đủ số liệu pin",
         "Máy có pin nhưng không báo dung lượng sạc đầy và dung lượng thiết kế, nên chưa tính được sức khoẻ "
         "pin.",
         Level::ok, false},
    };
    // Without an analysis the shortfall comes from the capacity ratio: 59 / 100 gives 41%. The
    // detail is empty when no capacity was ever measured. Both unread cases share one text with an
    // empty pill at ok level, so a noData analysis reads the same as having none.
    for (const auto& c : cases) {
        const BatteryTabRules::Verdict v = BatteryTabRules::verdict(c.b);
        EXPECT_EQ(v.pill, u8(c.pill)) << c.name;
        EXPECT_EQ(v.pillLevel, c.level) << c.name;
        EXPECT_EQ(v.headline, u8(c.headline)) << c.name;
        EXPECT_EQ(v.headlineBad, c.bad) << c.name;
        EXPECT_EQ(v.detail, u8(c.detail)) << c.name;
    }
}

TEST(BatteryTabRules, RingAndFigures)
{
    LangScope vi(false);
    // healthBand uses the same 80 and 60 edges as the overview score.
    EXPECT_EQ(BatteryTabRules::healthBand(80), Level::ok);
    EXPECT_EQ(BatteryTabRules::healthBand(79), Level::warn);
    EXPECT_EQ(BatteryTabRules::healthBand(60), Level::warn);
    EXPECT_EQ(BatteryTabRules::healthBand(59), Level::bad);

    // Actual figure from the capacities when the analysis has none.
    BatteryInfo b = batteryAt(80);
    // noData with reportedPct 91: the ring shows the reported 91 over the 80 capacity ratio and is
    // captioned as remaining. The actual figure still comes from capacities: 80 / 100 = 80%.
    b.truth = analysis(BatteryVerdict::noData, std::nullopt, 91);
    EXPECT_EQ(BatteryTabRules::shownHealth(b), 91);
    EXPECT_EQ(BatteryTabRules::ringCaption(b), u8("còn lại"));
    EXPECT_EQ(BatteryTabRules::actualFigure(b), 80);
    EXPECT_EQ(BatteryTabRules::actualLevel(b), Level::ok);
    EXPECT_EQ(BatteryTabRules::actualCaption(b), u8("80 / 100 mAh (so với số pin tự khai)"));
    // With maxCapacity gone there is no ratio, so actual figure and level are empty and
    // percentText prints a dash.
    b.maxCapacity.reset();
    EXPECT_EQ(BatteryTabRules::actualFigure(b), std::nullopt);
    EXPECT_EQ(BatteryTabRules::actualLevel(b), std::nullopt);
    EXPECT_EQ(BatteryTabRules::percentText(BatteryTabRules::actualFigure(b)), u8("—"));
    EXPECT_EQ(BatteryTabRules::actualCaption(b), u8("chưa đọc được dung lượng pin"));
    // Once a spec is attached, the caption says the comparison is against the model's standard
    // battery, even though no figure was read.
    b.truth->spec = BatterySpec{};
    EXPECT_EQ(BatteryTabRules::actualCaption(b), u8("so với pin chuẩn của đời máy"));
    // A truePct switches the ring caption to the actual wording and drives actualLevel: 59 is bad
    // and 79 is warn, even though no capacity figure exists.
    b.truth->truePct = 59;
    EXPECT_EQ(BatteryTabRules::ringCaption(b), u8("thực tế"));
    EXPECT_EQ(BatteryTabRules::actualLevel(b), Level::bad);
    b.truth->truePct = 79;
    EXPECT_EQ(BatteryTabRules::actualLevel(b), Level::warn);

    // A larger maximum than design never reads above 100 %; a design of 0 gives nothing.
    EXPECT_EQ(BatteryTabRules::actualFigure(batteryAt(130)), 100);
    BatteryInfo zero = batteryAt(50);
    zero.designCapacity = 0;
    EXPECT_EQ(BatteryTabRules::actualFigure(zero), std::nullopt);
    EXPECT_EQ(BatteryTabRules::shownHealth(BatteryInfo{}), std::nullopt);
}

TEST(BatteryTabRules, FigureRowsVoltageAndState)
{
    LangScope vi(false);
    BatteryInfo b;
    b.present = true;
    b.isCharging = true;
    // Without an analysis the rows are design capacity, current capacity, voltage and state, with
    // each unread value a dash.
    const QList<BatteryTabRules::Row> rows = BatteryTabRules::figureRows(b);
    const QList<BatteryTabRules::Row> expected{{u8("Dung lượng thiết kế"), u8("—")},
                                               {u8("Dung lượng hiện tại"), u8("—")},
                                               {u8("Điện áp"), u8("—")},
                                               {u8("Trạng thái"), u8("Đang sạc")}};
    EXPECT_EQ(rows, expected);

    const struct {
        bool charging, plugged;
        std::optional<std::int64_t> watts;
        const char* vi;
    } states[] = {
        {true, true, 96, "Đang sạc · 96W"},
        {false, true, 61, "Đã cắm sạc · 61W"},
        {false, true, std::nullopt, "Đã cắm sạc"},
        {false, false, 96, "Dùng pin"},
    };
    // Charging and plugged-in states add the adapter watts when known; on battery power the watts
    // are ignored.
    for (const auto& s : states) {
        b.isCharging = s.charging;
        b.externalConnected = s.plugged;
        b.adapterWatts = s.watts;
        EXPECT_EQ(BatteryTabRules::stateText(b), u8(s.vi));
    }
    // Two decimals; Vietnamese uses a decimal comma and English a point.
    EXPECT_EQ(BatteryTabRules::voltageText(12.5), u8("12,50 V"));
    EXPECT_EQ(BatteryTabRules::voltageText(std::nullopt), u8("—"));
    LangScope en(true);
    EXPECT_EQ(BatteryTabRules::voltageText(12.5), u8("12.50 V"));

    // With an analysis: its fact rows, then the voltage.
    b.truth = analysis(BatteryVerdict::ok, 90, 90);
    const QList<BatteryTabRules::Row> withTruth = BatteryTabRules::figureRows(b);
    ASSERT_FALSE(withTruth.isEmpty());
    EXPECT_EQ(withTruth.size(), b.truth->factRows().size() + 1);
    EXPECT_EQ(withTruth.last().label, u8("Voltage"));
}

TEST(SSDTabRules, SpaceRing)
{
    LangScope vi(false);
    // A drive without a size was never measured: no share, no pill, no figure.
    const struct {
        std::int64_t total, free;
        const char* used;
        bool nearlyFull;
        const char* pill;
    } cases[] = {
        {1000, 150, "85%", false, "Còn thoải mái"},
        {1000, 149, "85%", true, "Sắp đầy"},
        {1000, 875, "13%", false, "Còn thoải mái"},
        {0, 0, "—", false, ""},
        {-5, 10, "—", false, ""},
        {1000, 1200, "0%", false, "Còn thoải mái"},
    };
    // The used share rounds to a whole percent: 851 / 1000 shows 85% and 125 / 1000 shows 13%, so
    // halves round up. Nearly full means below 15% free (149 of 1000). A size of 0 or below is
    // unmeasured, and free above total clamps used to 0%.
    for (const auto& c : cases) {
        const SSDTabRules::Space s = SSDTabRules::space(driveWithFree(c.total, c.free));
        EXPECT_EQ(s.usedText, u8(c.used)) << c.total << "/" << c.free;
        EXPECT_EQ(s.nearlyFull, c.nearlyFull) << c.total << "/" << c.free;
        EXPECT_EQ(s.pill, u8(c.pill)) << c.total << "/" << c.free;
    }
    // Sizes print in decimal gigabytes: 60,000,000,000 bytes is 60 GB.
    const SSDTabRules::Space s = SSDTabRules::space(driveWithFree(500'000'000'000, 60'000'000'000));
    EXPECT_EQ(s.freeText, u8("Còn trống 60 GB"));
    EXPECT_EQ(s.totalText, u8("trên tổng 500 GB của ổ khởi động"));
}

TEST(SSDTabRules, StatusAndLife)
{
    LangScope vi(false);
    const struct {
        const char* status;
        const char* text;
        std::optional<Level> level;
        const char* advice;
    } statuses[] = {
        {"Verified", "Tốt", Level::ok, "Ổ tự kiểm tra: chưa thấy dấu hiệu hỏng"},
        {"VERIFIED", "Tốt", Level::ok, "Ổ tự kiểm tra: chưa thấy dấu hiệu hỏng"},
        {"Failing", "Ổ tự báo sắp hỏng — sao lưu ngay", Level::bad, "Nên sao lưu dữ liệu ngay"},
        {"Odd", "Không rõ (Odd)", Level::bad, "Nên sao lưu dữ liệu ngay"},
        {"—", "—", std::nullopt, ""},
        {"", "—", std::nullopt, ""},
    };
    // Status matching ignores letter case. Any unrecognised text is shown in brackets at bad with
    // the backup advice, and a dash or empty string is unread with no level and no advice. Sizes
    // of 0 keep free space out of these cases.
    for (const auto& c : statuses) {
        const SSDTabRules::Status s = SSDTabRules::status(driveWithFree(0, 0, c.status));
        EXPECT_EQ(s.text, u8(c.text)) << c.status;
        EXPECT_EQ(s.level, c.level) << c.status;
        EXPECT_EQ(s.advice, u8(c.advice)) << c.status;
    }

    const struct {
        int used;
        Level level;
        const char* value;
        double bar;
    } lives[] = {
        {20, Level::ok, "80%", 0.8},   {21, Level::warn, "79%", 0.79}, {40, Level::warn, "60%", 0.6},
        {41, Level::bad, "59%", 0.59}, {100, Level::bad, "0%", 0},     {150, Level::bad, "0%", 0},
    };
    // The life bar is the remaining fraction, 1 − used / 100, floored at 0 when used exceeds 100.
    for (const auto& c : lives) {
        const SSDTabRules::Life l = SSDTabRules::life(readableDrive(c.used));
        EXPECT_TRUE(l.readable);
        EXPECT_EQ(l.value, u8(c.value)) << c.used;
        EXPECT_EQ(l.level, c.level) << c.used;
        EXPECT_DOUBLE_EQ(l.bar, c.bar) << c.used;
    }
    // A verified status without a readable log: good status, no wear figure.
    SSDInfo s = driveWithFree(1000, 500, "Verified");
    EXPECT_EQ(SSDTabRules::status(s).text, u8("Tốt"));
    EXPECT_FALSE(SSDTabRules::life(s).readable);
    EXPECT_EQ(SSDTabRules::life(s).value, u8("—"));
}
