/*
 * Runs readSensors against a FakeSensors, whose smc, die and fan fields supply readings and whose
 * searches, dieReads and fanKeys record what was asked, while one SensorState is kept across calls
 * with a rising tick. The first call searches controller keys in a fixed order and keeps the first
 * one read strictly between 5 and 125, else falls back to the die average with source IOHID. A
 * kept key is then read alone, while a fallback or an empty result searches again only on ticks 0,
 * 30, 60 and so on. Fan values are rounded to whole RPM.
 */
#include "monitor/sensor_read.h"

#include "fake_sensors.h"

#include <gtest/gtest.h>

// TC0E and TC0F are both in range, so expecting TC0E shows it comes first in the search; the 200
// in the fourth case is out of range, which leaves the die average.
TEST(SensorRead, Search)
{
    struct Case {
        const char* what;
        QHash<QString, std::optional<double>> smc;
        std::optional<double> die;
        std::optional<double> temp;
        const char* source;
    };
    const Case cases[] = {
        {"first keys fail, TC0E answers", {{"TC0E", 48.0}, {"TC0F", 50.0}}, 40.0, 48.0, "SMC TC0E"},
        {"5 and 125 are out of range",
         {{"TC0P", 5.0}, {"TC0D", 125.0}, {"TC1C", 30.0}},
         {},
         30.0,
         "SMC TC1C"},
        {"just inside the range", {{"TC0P", 5.01}}, {}, 5.01, "SMC TC0P"},
        {"no controller key: die average", {{"TC0P", 200.0}}, 55.5, 55.5, "IOHID"},
        {"nothing at all", {}, {}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        FakeSensors hw;
        hw.smc = c.smc;
        hw.die = c.die;
        SensorState state;
        // Tick 0 on a fresh state searches once, and state.tried records that the search happened.
        const SensorResult r = readSensors(state, 0, hw);
        EXPECT_EQ(r.tempC, c.temp) << c.what;
        EXPECT_EQ(r.source, QString::fromUtf8(c.source)) << c.what;
        EXPECT_TRUE(state.tried) << c.what;
        EXPECT_EQ(hw.searches, 1) << c.what;
    }
}

TEST(SensorRead, KeptKeyIsFinal)
{
    FakeSensors hw;
    hw.smc = {{"TC0D", 61.0}};
    hw.die = 50.0;
    SensorState state;
    EXPECT_EQ(readSensors(state, 0, hw).tempC, 61.0);
    ASSERT_TRUE(state.key);
    EXPECT_EQ(state.key->id, QStringLiteral("TC0D"));

    // The key starts failing: no reading, no fallback, no new search, not even on tick 30.
    hw.smc = {{"TC0P", 40.0}};
    // Ticks 30 and 60 are search ticks for a fallback, yet a kept key triggers no search, and
    // dieReads staying 0 shows no fallback was read either.
    for (int tick : {1, 2, 30, 60}) {
        const SensorResult r = readSensors(state, tick, hw);
        EXPECT_EQ(r.tempC, std::nullopt) << tick;
        EXPECT_EQ(r.source, QStringLiteral("SMC TC0D")) << tick;
    }
    EXPECT_EQ(hw.searches, 1);
    EXPECT_EQ(hw.dieReads, 0);

    // The kept key is still range-checked on each read: 130 gives nothing, and 62 is accepted
    // again.
    hw.smc = {{"TC0D", 130.0}};
    EXPECT_EQ(readSensors(state, 61, hw).tempC, std::nullopt); // out of range
    hw.smc = {{"TC0D", 62.0}};
    EXPECT_EQ(readSensors(state, 62, hw).tempC, 62.0);
}

TEST(SensorRead, FallbackSearchesAgainEvery30Ticks)
{
    FakeSensors hw;
    hw.die = 70.0;
    SensorState state;
    EXPECT_EQ(readSensors(state, 0, hw).source, QStringLiteral("IOHID"));
    hw.die = 140.0; // the die average has no range test
    for (int tick = 1; tick < 30; ++tick)
        EXPECT_EQ(readSensors(state, tick, hw).tempC, 140.0) << tick;
    EXPECT_EQ(hw.searches, 1);

    hw.die = std::nullopt;
    // Tick 31 is not a search tick, so the failed die read just gives nothing.
    const SensorResult failed = readSensors(state, 31, hw);
    EXPECT_EQ(failed.tempC, std::nullopt);
    EXPECT_EQ(failed.source, QStringLiteral("IOHID")); // kept while nothing better is found

    hw.smc = {{"TC0H", 45.0}}; // a controller key answers at the next search
    // The loop stopped at 29 and tick 30 was never read, so tick 60 is only the second search.
    const SensorResult found = readSensors(state, 60, hw);
    EXPECT_EQ(found.tempC, 45.0);
    EXPECT_EQ(found.source, QStringLiteral("SMC TC0H"));
    EXPECT_EQ(hw.searches, 2);
}

TEST(SensorRead, NothingFoundSearchesOnlyEvery30Ticks)
{
    FakeSensors hw;
    SensorState state;
    for (int tick = 0; tick < 90; ++tick)
        EXPECT_EQ(readSensors(state, tick, hw).tempC, std::nullopt);
    EXPECT_EQ(hw.searches, 3); // ticks 0, 30, 60
    // Each search reads the die once, and nothing is read between searches.
    EXPECT_EQ(hw.dieReads, 3);
}

TEST(SensorRead, Fan)
{
    struct {
        std::optional<double> raw;
        std::optional<int> rpm;
    } cases[] = {
        {0.0, 0},
        {1849.5, 1850},
        {1849.4, 1849},
        {19999.4, 19999},
        {20000.0, std::nullopt},
        {-1.0, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeSensors hw;
        hw.fan = c.raw;
        SensorState state;
        // value_or(-99) only labels the missing-reading case in failure output.
        EXPECT_EQ(readSensors(state, 0, hw).fanRPM, c.rpm) << c.raw.value_or(-99);
        EXPECT_EQ(hw.fanKeys, QStringList{"F0Ac"});
    }
}
