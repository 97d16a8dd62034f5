#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "monitor/monitor_rules.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t GiB = 1ull << 30;

} // namespace

TEST(MonitorRules, FiguresInBothLanguages)
{
    struct Case {
        QString (*text)();
        const char* vi;
        const char* en;
    };
    const Case cases[] = {
        {[] { return MonitorRules::cpuValue(0); }, "0%", "0%"},
        {[] { return MonitorRules::cpuValue(0.125); }, "13%", "13%"},
        {[] { return MonitorRules::cpuSub(8); }, "8 luồng xử lý", "8 threads"},
        {[] { return MonitorRules::ramValue(std::uint64_t(9.5 * GiB), 16 * GiB); }, "9,5 / 16 GB",
         "9.5 / 16 GB"},
        // A total just short of 16 GiB shows 15: the shift truncates (why the card takes installed memory).
        {[] { return MonitorRules::ramValue(0, 16 * GiB - 1); }, "0,0 / 15 GB", "0.0 / 15 GB"},
        {[] { return MonitorRules::ramSub(GiB * 3 / 2, GiB, 0); }, "App 1,5 · Hệ thống giữ 1,0 · Nén 0,0 GB",
         "App 1.5 · Wired 1.0 · Compressed 0.0 GB"},
        {[] { return MonitorRules::tempValue(60.5); }, "61°C", "61°C"},
        {[] { return MonitorRules::fanSub(1850); }, "Quạt 1.850 vòng/phút", "Fan 1,850 rpm"},
        {[] { return MonitorRules::fanSub(std::nullopt); }, "Không đọc được quạt", "Fan speed not readable"},
        {[] { return MonitorRules::netTitle(QString()); }, "Mạng", "Network"},
        {[] { return MonitorRules::netTitle(QStringLiteral("wlp2s0")); }, "Mạng · wlp2s0",
         "Network · wlp2s0"},
        {[] { return MonitorRules::downRate(0); }, "↓ 0 B/s", "↓ 0 B/s"},
        {[] { return MonitorRules::upRate(2.5e6); }, "↑ 2,5 MB/s", "↑ 2.5 MB/s"},
        {[] { return MonitorRules::batteryValue(true, 82, false, 135); }, "82% · còn 2 giờ 15 phút",
         "82% · 2 h 15 min left"},
        {[] { return MonitorRules::batteryValue(true, 40, true, std::nullopt); }, "40% · đang sạc",
         "40% · charging"},
        // Installed without a level: there, its charge unread; only a machine without one has none.
        {[] { return MonitorRules::batteryValue(true, std::nullopt, true, 50); },
         "Có pin — chưa đọc được mức sạc", "Installed — charge level unread"},
        {[] { return MonitorRules::batteryValue(false, std::nullopt, true, 50); }, "Máy không dùng pin",
         "No battery"},
    };
    for (const Case& c : cases) {
        {
            EnScope vi(false);
            EXPECT_EQ(c.text(), QString::fromUtf8(c.vi));
        }
        EnScope en(true);
        EXPECT_EQ(c.text(), QString::fromUtf8(c.en));
    }
}

TEST(MonitorRules, HeatColourAndNetworkScale)
{
    EXPECT_TRUE(MonitorRules::hot(85.0));
    EXPECT_FALSE(MonitorRules::hot(84.9));

    struct Case {
        QList<double> down, up;
        double max;
    };
    const Case cases[] = {
        {{}, {}, 1.0},                // no traffic: flat lines at the bottom
        {{0, 0.4}, {0.9}, 1.0},       // below one byte a second
        {{10, 300}, {500, 20}, 500},  // the larger of both
        {{std::nan(""), 40}, {}, 40}, // a non-number is left out
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MonitorRules::netMax(c.down, c.up), c.max);
}

TEST(MonitorRules, Readings)
{
    EnScope vi(false);
    MonitorFigures f;
    f.ssdFree = 250'000'000'000;
    f.ssdTotal = 500'000'000'000;
    f.tempSource = QStringLiteral("coretemp Package id 0");
    auto rows = MonitorRules::readings(f);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].label, QStringLiteral("SSD còn trống"));
    EXPECT_TRUE(rows[0].value.startsWith(QStringLiteral("250 GB / ")));
    EXPECT_EQ(rows[1].value, QStringLiteral("Máy không dùng pin"));
    EXPECT_EQ(rows[2].value, QStringLiteral("Không đọc được")); // a source without a reading says nothing
    f.tempC = 48;
    EXPECT_EQ(MonitorRules::readings(f)[2].value, QStringLiteral("coretemp Package id 0"));

    // A disk whose size could not be read is unknown, not an empty disk.
    f.ssdTotal = 0;
    f.ssdFree = 0;
    EXPECT_EQ(MonitorRules::readings(f)[0].value, kDash);
}
