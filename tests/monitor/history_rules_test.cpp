/*
 * Tests HistoryStore::forecast, the chart, trend and newest-sample rules of HistoryRules, and
 * BatteryPlusFigures. The falling helper spaces samples whole days apart and lowers battery health
 * linearly, so any fit over them has a known slope. LangScope sets the language for a block and
 * restores the previous one afterwards. Expected texts are Vietnamese unless an English scope is
 * open.
 */
#include "foundation/lang.h"
#include "health/health_report.h"
#include "monitor/battery_plus_rules.h"
#include "monitor/history_rules.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Timestamps are in seconds, so day counts are multiplied by this.
constexpr double kDay = 86400;

// Restores the language it found, so nested scopes and failed assertions leave the global setting
// as it was.
struct LangScope {
    explicit LangScope(bool english) : was(Lang::en()) { Lang::setEn(english); }
    ~LangScope() { Lang::setEn(was); }
    bool was;
};

// n samples `every` days apart from day `first`, battery health falling by `step` per sample from
// `start`; each on its own calendar day.
QList<HistorySample> falling(int n, double every, std::int64_t start, std::int64_t step = 1, double first = 0)
{
    QList<HistorySample> out;
    for (int i = 0; i < n; ++i) {
        HistorySample s;
        s.day = QStringLiteral("d%1").arg(i);
        // Timestamps are (first + i·every) days, so falling(14, 600, …) spans 13·600 = 7800 days.
        s.ts = (first + i * every) * kDay;
        // Health goes from start down by step per sample, so falling(14, 1, 95) ends at 82; a step
        // of 0 is flat and a negative step rises.
        s.batteryHealth = start - step * i;
        // A fixed score, so charts shown without a battery have values.
        s.score = 90;
        out.append(s);
    }
    return out;
}

} // namespace

TEST(BatteryForecast, EachSentenceAndItsEdges)
{
    struct Case {
        const char* what;
        QList<HistorySample> samples;
        const char* text; // Vietnamese
        bool dated;
        bool slope;
    };
    // With every health cleared, forecast treats the machine as having no battery.
    QList<HistorySample> noBattery = falling(20, 1, 90);
    for (HistorySample& s : noBattery)
        s.batteryHealth.reset();
    QList<HistorySample> lateToEarly = falling(14, 1, 95);
    lateToEarly.first().ts += 0.9 * kDay; // evening of the first day, morning 13 days later
    // An interval of 0 puts all 14 samples at one time, leaving no span to fit over.
    QList<HistorySample> sameTime = falling(14, 0, 95);
    QList<HistorySample> absurdTime = falling(14, 1, 95);
    // A time of 1e300 seconds and a health of int64 max are values no fit or sentence can use;
    // both must end in the not-enough-variation sentence with no date or slope.
    absurdTime.last().ts = 1e300;
    QList<HistorySample> absurdHealth = falling(14, 1, 95);
    absurdHealth.last().batteryHealth = std::numeric_limits<std::int64_t>::max();
    QList<HistorySample> flat = falling(14, 1, 95, 0);
    QList<HistorySample> rising = falling(14, 1, 80, -1);

    // The order the cases imply: no battery first, then fewer than 14 samples or a span under 13
    // days (the late-to-early case spans 12.1). Next, a newest health at or below 80 is reported
    // with a slope. A slope no steeper than -0.0005 a day counts as no fall. A crossing more than
    // 120 months ahead gives the over-10-years sentence, and exactly 120 months gets a date.
    const std::vector<Case> cases = {
        {"no battery", noBattery, "Máy này không có pin (hoặc chưa đọc được) — chỉ theo dõi SSD.", false,
         false},
        {"one day", falling(1, 1, 95), "Mới có 1 ngày dữ liệu — cần ít nhất 14 ngày để dự báo pin.", false,
         false},
        {"13 days", falling(13, 1, 95), "Mới có 13 ngày dữ liệu — cần ít nhất 14 ngày để dự báo pin.", false,
         false},
        {"14 days over less than 13.0", lateToEarly,
         "Mới có 14 ngày dữ liệu — cần ít nhất 14 ngày để dự báo pin.", false, false},
        {"14 days at one time", sameTime, "Mới có 14 ngày dữ liệu — cần ít nhất 14 ngày để dự báo pin.",
         false, false},
        {"a time no fit can use", absurdTime, "Chưa đủ biến động để ước tính.", false, false},
        {"a health no sentence can show", absurdHealth, "Chưa đủ biến động để ước tính.", false, false},
        {"exactly 80 at the newest", falling(14, 1, 93),
         "Pin đã ở khoảng 80% — dưới mức 80% Apple khuyên thay.", false, true},
        {"below 80", falling(14, 1, 85), "Pin đã ở khoảng 72% — dưới mức 80% Apple khuyên thay.", false,
         true},
        {"flat", flat, "Chưa thấy pin giảm rõ rệt trong 14 ngày qua — chưa ước tính được ngày chạm 80%.",
         false, true},
        {"rising", rising, "Chưa thấy pin giảm rõ rệt trong 14 ngày qua — chưa ước tính được ngày chạm 80%.",
         false, true},
        {"a slope of exactly -0.0005 a day", falling(14, 2000, 99),
         "Chưa thấy pin giảm rõ rệt trong 14 ngày qua — chưa ước tính được ngày chạm 80%.", false, true},
        {"crossing just past 120 months", falling(14, 601, 99),
         "Theo xu hướng hiện tại, pin còn rất lâu mới chạm 80% (hơn 10 năm).", false, true},
        {"crossing exactly 120 months ahead", falling(14, 600, 99), nullptr, true, true},
    };
    LangScope vi(false);
    for (const Case& c : cases) {
        const HistoryStore::Forecast f = HistoryStore::forecast(c.samples);
        // The dated case has no fixed text, because its sentence holds the crossing month checked
        // below.
        if (c.text) {
            EXPECT_EQ(f.text, u8(c.text)) << c.what;
        }
        EXPECT_EQ(f.date.has_value(), c.dated) << c.what;
        EXPECT_EQ(f.slopePerMonth.has_value(), c.slope) << c.what;
    }

    // The dated sentence: 14 days, the month of the crossing, the months left.
    const QList<HistorySample> dated = falling(14, 600, 99);
    const HistoryStore::Forecast f = HistoryStore::forecast(dated);
    ASSERT_TRUE(f.date);
    // The newest sample is at day 7800 with health 86. Falling 1/600 a day, it needs 6·600 = 3600
    // more days to reach 80, so the crossing falls on day 11400.
    EXPECT_NEAR(double(f.date->toSecsSinceEpoch()) / kDay, 13 * 600 + 3600, 1e-6);
    EXPECT_EQ(f.text, u8("Dự báo từ 14 ngày dữ liệu: pin xuống 80% vào khoảng tháng %1 (còn ~120 tháng). "
                         "Chỉ là ước lượng.")
                          .arg(f.date->toString(u8("MM/yyyy"))));
    // Per month means 30 days here: -1/600 a day times 30.
    EXPECT_NEAR(*f.slopePerMonth, -30.0 / 600, 1e-12);
    LangScope en(true);
    // English names the month with the English locale's short month name and the year.
    EXPECT_TRUE(HistoryStore::forecast(dated).text.contains(
        QLocale(QLocale::English).toString(*f.date, u8("MMM yyyy"))));
}

TEST(HistoryScreen, ChartChoiceAndScale)
{
    LangScope vi(false);
    // Health runs 92, 91, 90 and free space 40, 38, 35; the newest score of 87 is what the
    // no-battery chart shows.
    QList<HistorySample> samples = falling(3, 1, 92);
    samples[0].ssdFreePct = 40;
    samples[1].ssdFreePct = 38;
    samples[2].ssdFreePct = 35;
    samples[2].score = 87;

    // A battery: capacity on 60 to 100 with the 80 % line; no wear figures: free space with 15 %.
    HistoryChart left = HistoryRules::leftChart(samples);
    HistoryChart right = HistoryRules::rightChart(samples);
    EXPECT_EQ(left.title, u8("Dung lượng pin tối đa"));
    EXPECT_EQ(std::pair(left.yMin, left.yMax), std::pair(60.0, 100.0));
    EXPECT_EQ(left.rule, 80.0);
    EXPECT_EQ(left.ruleText(), u8("80%"));
    // The newest health, with a percent sign; three points are too many for dots.
    EXPECT_EQ(left.latest(), u8("90%"));
    EXPECT_FALSE(left.dots());
    EXPECT_EQ(right.title, u8("SSD còn trống"));
    EXPECT_EQ(right.color, HistoryChart::Color::blue);
    EXPECT_EQ(right.rule, 15.0);
    EXPECT_EQ(right.points.size(), 3);

    // No battery: the overall score, 0 to 100, no line, no unit.
    for (HistorySample& s : samples)
        s.batteryHealth.reset();
    // Without any battery health, the left chart switches to the overall score.
    left = HistoryRules::leftChart(samples);
    EXPECT_EQ(left.title, u8("Điểm sức khoẻ tổng"));
    EXPECT_EQ(std::pair(left.yMin, left.yMax), std::pair(0.0, 100.0));
    EXPECT_FALSE(left.rule);
    EXPECT_EQ(left.latest(), u8("87"));

    // Wear: the scale reaches 5 above the largest value, at least 10.
    const std::vector<std::pair<QList<std::int64_t>, double>> wear = {
        {{2, 3, 4}, 10}, {{2, 37, 5}, 42}, {{5}, 10}};
    // The top is 5 above the largest value but never below 10: 37 gives 42, and 4 would give 9, so
    // it rises to 10.
    for (const auto& [values, top] : wear) {
        QList<HistorySample> worn = falling(int(values.size()), 1, 90);
        for (qsizetype i = 0; i < values.size(); ++i)
            worn[i].ssdUsedPct = values[i];
        right = HistoryRules::rightChart(worn);
        EXPECT_EQ(right.title, u8("SSD đã hao mòn"));
        EXPECT_EQ(right.color, HistoryChart::Color::orange);
        EXPECT_EQ(std::pair(right.yMin, right.yMax), std::pair(0.0, top));
        EXPECT_FALSE(right.rule);
        // Dots are drawn only with two points or fewer, so the single-value case gets them.
        EXPECT_EQ(right.dots(), values.size() <= 2);
    }
}

TEST(HistoryScreen, TrendAndNewestSample)
{
    struct Case {
        double slope;
        const char* vi;
        const char* en;
    };
    // Two decimals with an explicit sign, +0.00 for zero; 1.006 rounds to 1.01.
    const std::vector<Case> cases = {
        {0, "Xu hướng: +0,00 điểm %/tháng", "Trend: +0.00 percentage points a month"},
        {-0.3, "Xu hướng: -0,30 điểm %/tháng", "Trend: -0.30 percentage points a month"},
        {1.006, "Xu hướng: +1,01 điểm %/tháng", "Trend: +1.01 percentage points a month"}};
    for (const Case& c : cases) {
        LangScope vi(false);
        EXPECT_EQ(HistoryRules::trend(c.slope), u8(c.vi));
        LangScope en(true);
        EXPECT_EQ(HistoryRules::trend(c.slope), u8(c.en));
    }
    // No slope gives an empty trend line.
    EXPECT_EQ(HistoryRules::trend(std::nullopt), QString());

    LangScope vi(false);
    HistorySample s;
    // Built at noon local time, so the shown date stays 09/03/2026.
    s.ts = double(QDateTime(QDate(2026, 3, 9), QTime(12, 0)).toSecsSinceEpoch());
    s.score = 88;
    using Rows = QList<QPair<QString, QString>>;
    // A missing battery and missing drive figures each get their own placeholder rather than an
    // empty row, and the score is shown out of 100.
    EXPECT_EQ(HistoryRules::newestRows(s), (Rows{{u8("Ngày"), u8("09/03/2026")},
                                                 {u8("Pin"), u8("Không có pin")},
                                                 {u8("SSD hao mòn"), u8("Ổ không báo")},
                                                 {u8("Dữ liệu đã ghi"), u8("Ổ không báo")},
                                                 {u8("Điểm tổng"), u8("88/100")}}));
    s.batteryHealth = 91;
    s.cycles = 312;
    s.ssdUsedPct = 3;
    s.dataWrittenTB = 1.26;
    const Rows rows = HistoryRules::newestRows(s);
    EXPECT_EQ(rows[1].second, u8("91% · 312 lần sạc"));
    EXPECT_EQ(rows[2].second, u8("3%"));
    // Written data keeps one decimal with a decimal comma: 1.26 TB reads "1,3 TB".
    EXPECT_EQ(rows[3].second, u8("1,3 TB"));
}

TEST(BatteryCards, CyclesConditionAndCharger)
{
    struct Cycles {
        std::optional<std::int64_t> count;
        std::optional<std::int64_t> rated;
        const char* shown;
        const char* sub;
        std::optional<double> ratio;
        bool high;
    };
    // The ratio is count over rated, and it is high from 0.8 up (799 is not, 800 is). A missing
    // count shows a dash with ratio 0.0 when a rating exists. Without a rating, there is no ratio
    // and only the plain sub text. The count has no separator (1500) while the rating does
    // (1.000).
    const std::vector<Cycles> cycles = {
        {std::nullopt, std::nullopt, "—", "lần sạc đầy", std::nullopt, false},
        {850, 1000, "850", "/ 1.000 lần — định mức Apple cho đời máy này", 0.85, true},
        {799, 1000, "799", "/ 1.000 lần — định mức Apple cho đời máy này", 0.799, false},
        {800, 1000, "800", "/ 1.000 lần — định mức Apple cho đời máy này", 0.8, true},
        {1500, 1000, "1500", "/ 1.000 lần — định mức Apple cho đời máy này", 1.5, true},
        {5, 0, "5", "/ 0 lần — định mức Apple cho đời máy này", 5.0, true},
        {std::nullopt, 1000, "—", "/ 1.000 lần — định mức Apple cho đời máy này", 0.0, false},
    };
    LangScope vi(false);
    for (const Cycles& c : cycles) {
        BatteryInfo b;
        b.present = true;
        b.cycleCount = c.count;
        b.ratedCycles = c.rated;
        const BatteryPlusFigures f = BatteryPlusFigures::make(b);
        EXPECT_EQ(f.cycles, u8(c.shown));
        EXPECT_EQ(f.cycleSub, u8(c.sub));
        EXPECT_EQ(f.ratio, c.ratio) << c.shown;
        EXPECT_EQ(f.ratioHigh, c.high) << c.shown;
    }

    struct Condition {
        std::optional<QString> condition;
        const char* verdict;
        Level level;
        const char* line;
    };
    // Only "Service Recommended" is bad here. A missing condition shows a dash, level ok and a
    // cannot-read line.
    const std::vector<Condition> conditions = {
        {u8("Service Recommended"), "Nên bảo dưỡng", Level::bad, "macOS báo: Service Recommended"},
        {u8("Normal"), "Bình thường", Level::ok, "macOS báo: Normal"},
        {std::nullopt, "—", Level::ok, "Không đọc được"},
    };
    for (const Condition& c : conditions) {
        BatteryInfo b;
        b.present = true;
        b.appleCondition = c.condition;
        const BatteryPlusFigures f = BatteryPlusFigures::make(b);
        EXPECT_EQ(f.verdict, u8(c.verdict));
        EXPECT_EQ(f.verdictLevel, c.level);
        EXPECT_EQ(f.condition, u8(c.line));
    }

    struct Charger {
        std::optional<std::int64_t> watts;
        std::optional<QString> name;
        std::optional<double> volts;
        std::optional<double> amps;
        const char* shown;
        const char* vi;
        const char* en;
    };
    // Watts shows the adapter wattage or the not-plugged text. The detail line is built separately
    // from whatever name, volts and amps exist, and falls back to the plug-in hint when all three
    // are missing, even when watts is known.
    const std::vector<Charger> chargers = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "Không cắm", "Cắm sạc để xem công suất",
         "Plug in a charger to see its power"},
        {std::nullopt, std::nullopt, 20.0, 3.25, "Không cắm", "20,0 V · 3,25 A", "20.0 V · 3.25 A"},
        {96, u8("ADP1"), 20.0, std::nullopt, "96 W", "ADP1 · 20,0 V", "ADP1 · 20.0 V"},
        {61, std::nullopt, std::nullopt, std::nullopt, "61 W", "Cắm sạc để xem công suất",
         "Plug in a charger to see its power"},
    };
    for (const Charger& c : chargers) {
        BatteryInfo b;
        b.present = true;
        b.adapterWatts = c.watts;
        b.adapterName = c.name;
        b.adapterVolts = c.volts;
        b.adapterAmps = c.amps;
        EXPECT_EQ(BatteryPlusFigures::make(b).watts, u8(c.shown));
        EXPECT_EQ(BatteryPlusFigures::make(b).adapterDetail, u8(c.vi));
        // The scope ends with each loop pass, so the next pass starts in Vietnamese again.
        LangScope en(true);
        EXPECT_EQ(BatteryPlusFigures::make(b).adapterDetail, u8(c.en));
    }

    // The shop card asks to message now only when the battery needs replacing.
    BatteryInfo worn;
    worn.present = true;
    // A "Replace Soon" condition counts as needing a new battery.
    worn.appleCondition = u8("Replace Soon");
    EXPECT_EQ(BatteryPlusFigures::make(worn).shopText,
              u8("Pin đã tới lúc thay. Nhắn Quenmart kèm kết quả này để được hẹn lịch."));
    // A default BatteryInfo gets the general advice text.
    EXPECT_EQ(
        BatteryPlusFigures::make(BatteryInfo{}).shopText,
        u8("Khi pin xuống dưới 80% hoặc macOS báo cần bảo dưỡng, nhắn Quenmart để được hẹn lịch thay."));
}
