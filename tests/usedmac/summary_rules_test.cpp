/*
 * Checks SummaryRules, which counts step records and picks the summary banner, subtitle and sheet
 * tiles. It also checks SheetRules, which builds the inspection sheet's file name, configuration
 * line, serial line and battery warning. Records are StepRecords keyed by step and built with res
 * and recordsOf. Every expected count relies on fifteen steps in all.
 */
#include "usedmac/sheet_rules.h"
#include "usedmac/summary_rules.h"

#include "inspection_reports.h"

#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Wraps a result and an optional note into a StepRecord so that the case tables stay short.
StepRecord res(StepResult r, const QString& note = {})
{
    return StepRecord{r, note};
}

} // namespace

// Counts run pass, fail, skip, not done. For example, lock failed, battery failed and info passed
// give {1, 2, 0, 12}, as 15 − 3 = 12.
TEST(SummaryRules, CountsAndAtMostOneBanner)
{
    Lang::setEn(false);
    struct Case {
        const char* name;
        StepRecords records;
        SummaryRules::Counts counts;
        std::optional<SummaryRules::Banner> banner;
    };
    // The lock banner outranks the count banner: with the lock failed it alone is shown, at
    // Level::bad, even though another step failed too.
    const QString doNotBuy = QStringLiteral("Lỗi iCloud/MDM: không nên mua cho tới khi người bán gỡ xong.");
    const Case cases[] = {
        {"nothing done", {}, {0, 0, 0, 15}, std::nullopt},
        {"a note alone is not done",
         recordsOf({{UsedStep::body, res(StepResult::none, QStringLiteral("trầy"))}}),
         {0, 0, 0, 15},
         std::nullopt},
        {"lock failed with others failed: only the lock banner",
         recordsOf({{UsedStep::lock, res(StepResult::fail)},
                    {UsedStep::battery, res(StepResult::fail)},
                    {UsedStep::info, res(StepResult::pass)}}),
         {1, 2, 0, 12},
         SummaryRules::Banner{doNotBuy, Level::bad}},
        {"lock skipped, two failed: the count banner",
         recordsOf({{UsedStep::lock, res(StepResult::skip)},
                    {UsedStep::camera, res(StepResult::fail)},
                    {UsedStep::mic, res(StepResult::fail)}}),
         {0, 2, 1, 12},
         SummaryRules::Banner{
             QStringLiteral("Có 2 mục lỗi — dùng để thương lượng giá hoặc yêu cầu sửa trước khi mua."),
             Level::warn}},
        {"lock passed, nothing failed: no banner",
         recordsOf({{UsedStep::lock, res(StepResult::pass)}, {UsedStep::display, res(StepResult::skip)}}),
         {1, 0, 1, 13},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SummaryRules::counts(c.records), c.counts);
        EXPECT_EQ(SummaryRules::banner(c.records), c.banner);
    }
    // With every step passed, the subtitle still lists all four counts, zeros included, and no
    // banner appears.
    StepRecords all;
    for (UsedStep step : UsedSteps::allCases())
        all.insert(rawValue(step), res(StepResult::pass));
    EXPECT_EQ(SummaryRules::subtitle(SummaryRules::counts(all)),
              QStringLiteral("15 đạt · 0 lỗi · 0 bỏ qua · 0 chưa làm"));
    EXPECT_EQ(SummaryRules::banner(all), std::nullopt);
}

// The tiles are passed, failed, and skipped plus not done. The failed tile is ok at zero and bad
// from one, and the third tile is warn even when all 15 steps are merely untouched.
TEST(SummaryRules, SheetTotalsColourTheFailuresOnly)
{
    Lang::setEn(false);
    const auto none = SummaryRules::totals({});
    EXPECT_EQ(none[0], (SummaryRules::Tile{QStringLiteral("0"), QStringLiteral("Đạt"), Level::ok}));
    EXPECT_EQ(none[1], (SummaryRules::Tile{QStringLiteral("0"), QStringLiteral("Lỗi"), Level::ok}));
    EXPECT_EQ(none[2],
              (SummaryRules::Tile{QStringLiteral("15"), QStringLiteral("Bỏ qua / chưa làm"), Level::warn}));
    const auto one = SummaryRules::totals(recordsOf({{UsedStep::ports, res(StepResult::fail)},
                                                     {UsedStep::body, res(StepResult::skip)},
                                                     {UsedStep::info, res(StepResult::pass)}}));
    EXPECT_EQ(one[1].value, QStringLiteral("1"));
    EXPECT_EQ(one[1].level, Level::bad);
    // One skipped step plus 12 untouched ones share the third tile, giving 13.
    EXPECT_EQ(one[2].value, QStringLiteral("13"));
}

TEST(SheetRules, NameConfigurationAndSerialLines)
{
    Lang::setEn(false);
    // The file name carries the date and time as yyyyMMdd-HHmm, and its prefix follows the
    // language.
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 5));
    EXPECT_EQ(SheetRules::fileName(when), QStringLiteral("PhieuKiemTraMayCu-20260304-0905.pdf"));
    Lang::setEn(true);
    EXPECT_EQ(SheetRules::fileName(when), QStringLiteral("UsedComputerInspection-20260304-0905.pdf"));
    Lang::setEn(false);

    HealthReport r = macWith(plainBattery(100, 87, 412));
    EXPECT_EQ(SheetRules::configLine(r), QStringLiteral("Apple M1 Pro · RAM 16 GB · SSD 512 GB · —"));
    // The hidden form keeps the first three and last four characters of C02XK1ABJGH5 and puts five
    // dots between them; passing true shows the serial whole.
    EXPECT_EQ(SheetRules::serialLine(r, false), QStringLiteral("Serial C02•••••JGH5 · Pin 87%, 412 lần sạc"));
    EXPECT_EQ(SheetRules::serialLine(r, true), QStringLiteral("Serial C02XK1ABJGH5 · Pin 87%, 412 lần sạc"));
    EXPECT_EQ(SheetRules::serialLine(macWith(BatteryInfo{}), false),
              QStringLiteral("Serial C02•••••JGH5 · Không có pin"));
    // A present battery without figures gives the not-yet-read phrase and a dash for the cycles.
    EXPECT_EQ(SheetRules::serialLine(macWith(plainBattery(std::nullopt, std::nullopt, std::nullopt)), false),
              QStringLiteral("Serial C02•••••JGH5 · Pin chưa đọc được tình trạng, —"));
    HealthReport unread = macWith(BatteryInfo{});
    unread.machine.serial.clear();
    // An empty serial shows a dash even when the full form is asked for.
    EXPECT_EQ(SheetRules::serialLine(unread, true), QStringLiteral("Serial — · Không có pin"));

    // plainBattery gets no warning even at 70%; only the analysed tampered battery yields one,
    // which starts with the true and reported figures.
    EXPECT_EQ(SheetRules::batteryWarning(plainBattery(100, 70, 1)), std::nullopt);
    const auto warning = SheetRules::batteryWarning(analysedBattery(78, 92, BatteryVerdict::tampered, 1));
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->startsWith(QStringLiteral("⚠ Pin: thực tế 78% (máy báo 92%)")))
        << warning->toStdString();
}
