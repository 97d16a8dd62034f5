/*
 * Tests AlertEngine: evaluate turns an AlertInput of disk, SSD, battery and heat readings into
 * HealthAlert values, and band, worst and the raw-text mapping of AlertKind are tested alongside
 * it. Each test sets only the fields it needs on a default AlertInput and picks out one kind's
 * alert with the local helper. Texts are checked through make() under an EnScope that fixes the
 * language, because an alert builds its text when asked.
 */
#include "foundation/lang.h"
#include "monitor/alert_engine.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Returns the first alert of the kind, or nullopt when evaluate produced none; callers expect at
// most one per kind.
std::optional<HealthAlert> of(const QList<HealthAlert>& alerts, AlertKind kind)
{
    for (const HealthAlert& a : alerts)
        if (a.kind == kind)
            return a;
    return std::nullopt;
}

} // namespace

TEST(AlertEngine, KindsRoundTripThroughTheirRawText)
{
    for (AlertKind kind : AlertKinds::all)
        EXPECT_EQ(AlertKinds::fromRaw(AlertKinds::raw(kind)), kind);
    EXPECT_EQ(AlertKinds::raw(AlertKind::battery), QStringLiteral("battery"));
    // Matching is exact, so "Disk" matches no kind, and empty text also gives nullopt.
    EXPECT_EQ(AlertKinds::fromRaw(QStringLiteral("Disk")), std::nullopt);
    EXPECT_EQ(AlertKinds::fromRaw(QString()), std::nullopt);
}

TEST(AlertEngine, DiskThresholds)
{
    struct Case {
        std::int64_t free, total;
        std::optional<Level> level;
    };
    // The cases give these rules: bad below 2 GB or below 5 %, warn below 5 GB or below 10 %, and
    // nothing at or above both, as 5 GB of 50 GB shows. A total that is not positive never alerts,
    // and disk alerts carry no num.
    const Case cases[] = {
        {0, 0, std::nullopt},                            // no total: never an alert
        {-5, -1, std::nullopt},                          // nonsense total
        {4'999'999'999, 1'000'000'000'000, Level::bad},  // below 5 GB and below 5 %
        {3'000'000'000, 20'000'000'000, Level::warn},    // 15 %, at least 2 GB
        {60'000'000'000, 500'000'000'000, std::nullopt}, // 12 %
        {49'999'999'999, 500'000'000'000, Level::warn},  // just below 10 %
        {1'999'999'999, 10'000'000'000, Level::bad},     // below 2 GB
        {2'000'000'000, 10'000'000'000, Level::warn},    // 20 % but below 5 GB
        {5'000'000'000, 50'000'000'000, std::nullopt},   // exactly 5 GB and 10 %
        {24'999'999'999, 500'000'000'000, Level::bad},   // just below 5 %
    };
    for (const Case& c : cases) {
        AlertInput in;
        in.freeBytes = c.free;
        in.totalBytes = c.total;
        const auto alert = of(AlertEngine::evaluate(in), AlertKind::disk);
        ASSERT_EQ(alert.has_value(), c.level.has_value()) << c.free << " of " << c.total;
        if (alert) {
            EXPECT_EQ(alert->level, *c.level) << c.free << " of " << c.total;
            EXPECT_EQ(alert->num, std::nullopt);
        }
    }
    // In Vietnamese, 3e9 bytes reads "3,0 GB" with a decimal comma. The disk alert is the only one
    // here, so it sits at index 0.
    EnScope vi(false);
    AlertInput in;
    in.freeBytes = 3'000'000'000;
    in.totalBytes = 20'000'000'000;
    EXPECT_EQ(AlertEngine::evaluate(in).at(0).make(),
              QStringLiteral("Ổ SSD chỉ còn trống 3,0 GB — dọn bớt để máy chạy ổn định."));
}

TEST(AlertEngine, SsdCriticalBitsComeBeforeWearBands)
{
    struct Case {
        int critical;
        std::optional<int> used;
        int announced;
        std::optional<Level> level;
        std::optional<int> num;
    };
    // A nonzero critical value gives bad with no figure, whatever the wear. Otherwise an alert
    // comes only when the wear band is 50 or more and above the band already announced: warn for
    // 50 and 70, bad for 90, with num holding the percent. Example: 89 used is in band 70, above
    // 50, so warn 89.
    const Case cases[] = {
        {1, 95, 0, Level::bad, std::nullopt}, // the drive's own warning wins, without a figure
        {4, std::nullopt, 90, Level::bad, std::nullopt},
        {0, 50, 0, Level::warn, 50},
        {0, 95, 70, Level::bad, 95},
        {0, 95, 90, std::nullopt, std::nullopt}, // band already announced
        {0, 45, 0, std::nullopt, std::nullopt},  // band 30 never alerts
        {0, 69, 30, Level::warn, 69},
        {0, 89, 50, Level::warn, 89},
        {0, 90, 70, Level::bad, 90},
        {0, 140, 70, Level::bad, 140},
        {0, 60, 70, std::nullopt, std::nullopt}, // below a band announced earlier
        {0, std::nullopt, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        AlertInput in;
        in.ssdCritical = c.critical;
        in.ssdPercentUsed = c.used;
        in.ssdBandNotified = c.announced;
        const auto alert = of(AlertEngine::evaluate(in), AlertKind::ssd);
        ASSERT_EQ(alert.has_value(), c.level.has_value()) << c.critical << " " << c.used.value_or(-1);
        if (alert) {
            EXPECT_EQ(alert->level, *c.level) << c.used.value_or(-1);
            EXPECT_EQ(alert->num, c.num) << c.used.value_or(-1);
        }
    }
}

TEST(AlertEngine, WearBands)
{
    // Below 30 the band is 0 and negatives count as 0. 49 is in band 30, 69 in band 50, and 90 and
    // anything above it stay in band 90.
    const std::pair<int, int> cases[] = {{-3, 0},  {0, 0},   {29, 0},  {30, 30},
                                         {49, 30}, {69, 50}, {90, 90}, {140, 90}};
    for (const auto& [used, band] : cases)
        EXPECT_EQ(AlertEngine::band(used), band) << used;
}

TEST(AlertEngine, BatteryPrecedenceAndForecastMonths)
{
    struct Case {
        bool present, tampered, service;
        std::optional<int> health, forecast;
        std::optional<Level> level;
        const char* vi; // the text, in Vietnamese
    };
    // Precedence as shown: no battery gives nothing; otherwise tampered beats service, which beats
    // health below 80, which beats the forecast. Health exactly 80 is not below 80, so it falls
    // through to the forecast. A forecast of 3 months or less warns, and a value of 0 or less
    // reads as 1 month.
    const Case cases[] = {
        {true, true, true, 70, 1, Level::bad, "Số liệu pin bất thường: macOS báo 98% nhưng thực tế ~70%."},
        {true, false, true, 70, 1, Level::bad, "macOS báo pin cần bảo dưỡng — nên thay pin."},
        {true, false, false, 79, 2, Level::warn, "Pin còn 79% — dưới mức 80% Apple khuyên thay."},
        {true, false, false, 80, 2, Level::warn, "Dự báo pin xuống dưới 80% trong khoảng 2 tháng tới."},
        {true, false, false, 90, 3, Level::warn, "Dự báo pin xuống dưới 80% trong khoảng 3 tháng tới."},
        {true, false, false, 90, -2, Level::warn, "Dự báo pin xuống dưới 80% trong khoảng 1 tháng tới."},
        {true, false, false, 90, 0, Level::warn, "Dự báo pin xuống dưới 80% trong khoảng 1 tháng tới."},
        {true, false, false, 90, 4, std::nullopt, ""},
        {true, false, false, std::nullopt, std::nullopt, std::nullopt, ""},
        {false, true, true, 50, 1, std::nullopt, ""}, // no battery: nothing, whatever the fields say
    };
    EnScope vi(false);
    for (const Case& c : cases) {
        AlertInput in;
        in.batteryPresent = c.present;
        in.batteryTampered = c.tampered;
        in.batteryService = c.service;
        in.batteryHealth = c.health;
        // The reported figure is fixed at 98 so the tampered text can set it against the real
        // health, 98 against 70.
        in.batteryReported = 98;
        in.forecastMonths = c.forecast;
        const auto alert = of(AlertEngine::evaluate(in), AlertKind::battery);
        ASSERT_EQ(alert.has_value(), c.level.has_value()) << c.vi;
        if (alert) {
            EXPECT_EQ(alert->level, *c.level);
            EXPECT_EQ(alert->make(), QString::fromUtf8(c.vi));
            EXPECT_EQ(alert->num, std::nullopt);
        }
    }
    // A tampered battery with no figures at all.
    AlertInput in;
    in.batteryPresent = true;
    in.batteryTampered = true;
    // With no health and no reported figure, the tampered text shows a dash for the reported value
    // and 0 for the real one.
    EXPECT_EQ(AlertEngine::evaluate(in).at(0).make(),
              QStringLiteral("Số liệu pin bất thường: macOS báo — nhưng thực tế ~0%."));
}

TEST(AlertEngine, HeatMinutes)
{
    struct Case {
        double minutes;
        std::optional<int> shown;
    };
    // Ten minutes or more warns, and the shown minutes are truncated, so 37.8 shows 37. Negative
    // and NaN give nothing, and a huge value is capped at 1,000,000,000.
    const Case cases[] = {{0, std::nullopt},
                          {9.99, std::nullopt},
                          {10.0, 10},
                          {37.8, 37},
                          {-4, std::nullopt},
                          {std::nan(""), std::nullopt},
                          {1e300, 1'000'000'000}};
    EnScope vi(false);
    for (const Case& c : cases) {
        AlertInput in;
        in.hotMinutes = c.minutes;
        const auto alert = of(AlertEngine::evaluate(in), AlertKind::heat);
        ASSERT_EQ(alert.has_value(), c.shown.has_value()) << c.minutes;
        // The exact text is checked only for small counts; the capped case checks only that an
        // alert exists.
        if (alert && *c.shown < 1000) {
            EXPECT_EQ(alert->level, Level::warn);
            EXPECT_EQ(alert->make(),
                      QStringLiteral("Máy nóng trên 95°C suốt %1 phút — kiểm tra quạt, khe tản nhiệt.")
                          .arg(*c.shown));
        }
    }
}

TEST(AlertEngine, RuleOrderWorstAndTextsFollowTheLanguage)
{
    AlertInput in;
    in.freeBytes = 3'000'000'000;
    in.totalBytes = 20'000'000'000;
    in.ssdPercentUsed = 55;
    in.batteryPresent = true;
    in.batteryService = true;
    in.hotMinutes = 12;
    // With all four inputs set, the list follows rule order: disk, SSD (55 % is band 50, none
    // announced), battery, heat.
    const QList<HealthAlert> alerts = AlertEngine::evaluate(in);
    ASSERT_EQ(alerts.size(), 4);
    EXPECT_EQ(alerts[0].kind, AlertKind::disk);
    EXPECT_EQ(alerts[1].kind, AlertKind::ssd);
    EXPECT_EQ(alerts[2].kind, AlertKind::battery);
    EXPECT_EQ(alerts[3].kind, AlertKind::heat);

    // No alerts give no level, the disk warning alone gives warn, and the battery service alert
    // raises the whole list to bad.
    EXPECT_EQ(AlertEngine::worst({}), std::nullopt);
    EXPECT_EQ(AlertEngine::worst({alerts[0]}), Level::warn);
    EXPECT_EQ(AlertEngine::worst(alerts), Level::bad);

    // Equality leaves the text out.
    HealthAlert other = alerts[1];
    // Only the text differs here, so == still holds; changing num afterwards breaks equality.
    other.make = [] { return QStringLiteral("x"); };
    EXPECT_EQ(other, alerts[1]);
    other.num = 56;
    EXPECT_FALSE(other == alerts[1]);

    // One alert, two languages: the text is made when asked.
    {
        EnScope vi(false);
        EXPECT_EQ(alerts[2].make(), QStringLiteral("macOS báo pin cần bảo dưỡng — nên thay pin."));
    }
    // The same stored alert yields a different, non-empty text once English is chosen.
    EnScope en(true);
    EXPECT_NE(alerts[2].make(), QStringLiteral("macOS báo pin cần bảo dưỡng — nên thay pin."));
    EXPECT_FALSE(alerts[2].make().isEmpty());
}
