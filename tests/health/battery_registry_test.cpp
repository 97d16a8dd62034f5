/*
 * Builds fake sysfs power_supply directories in a temporary tree, runs BatteryRegistry::read over
 * them and checks the record it returns, mostly by turning it into BatteryFacts through
 * BatteryTruth::parse. The cases cover charge-based and energy-based gauges, a tree with no system
 * battery, unreadable files, and the choice among several supplies. A later read sees files
 * written after an earlier one, so some tests add supplies between reads.
 */
#include "health/battery_facts.h"
#include "health_test_support.h"
#include "platform/battery_registry.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Writes each name/value pair as one file under sys/class/power_supply/<name>/, ending the value
// with a newline as sysfs attribute files do, so every read here has to cope with that trailing
// newline.
void supply(const TempTree& t, const QString& name, const QList<std::pair<const char*, const char*>>& files)
{
    for (const auto& [file, value] : files)
        t.write(QStringLiteral("sys/class/power_supply/") + name + u'/' + QLatin1String(file),
                QByteArray(value) + '\n');
}

} // namespace

TEST(BatteryRegistry, ChargeBasedBattery)
{
    TempTree t;
    supply(t, u8("AC"), {{"type", "Mains"}, {"online", "1"}});
    supply(t, u8("BAT0"),
           {{"type", "Battery"},
            {"present", "1"},
            {"status", "Charging"},
            {"charge_full_design", "5088000"},
            {"charge_full", "4310000"},
            {"charge_now", "2100500"},
            {"cycle_count", "412"},
            {"voltage_now", "12410000"},
            {"current_now", "1834000"},
            {"temp", "305"},
            {"manufacturer", "DSY"},
            {"model_name", "bq20z451"},
            {"serial_number", "D869123XYZ"},
            {"manufacture_year", "2019"},
            {"manufacture_month", "11"},
            {"manufacture_day", "4"}});
    const std::optional<PlistValue> reg = BatteryRegistry::read(t.root());
    ASSERT_TRUE(reg);
    const BatteryFacts f = BatteryTruth::parse(reg, std::nullopt);
    EXPECT_TRUE(f.present);
    EXPECT_FALSE(f.appleSilicon);
    // Charge files are in microamp-hours and come out as mAh with the remainder dropped: 5088000
    // gives 5088, and 2100500 gives 2100, not 2101. The temp file is in tenths of a degree, so 305
    // gives 30.5.
    EXPECT_EQ(f.designIO, 5088);
    EXPECT_EQ(f.rawMax, 4310);
    EXPECT_EQ(f.realMAh(), 4310);
    EXPECT_EQ(f.rawCurrent, 2100);
    EXPECT_EQ(f.cycles, 412);
    EXPECT_EQ(f.voltageMV, 12410);
    EXPECT_EQ(f.amperageMA, 1834);
    EXPECT_EQ(f.tempC, 30.5);
    EXPECT_EQ(f.manufacturer, u8("DSY"));
    EXPECT_EQ(f.deviceName, u8("bq20z451"));
    EXPECT_EQ(f.serial, u8("D869123XYZ"));
    ASSERT_TRUE(f.mfg);
    EXPECT_EQ(std::tuple(f.mfg->year, f.mfg->month, f.mfg->day), std::tuple(2019, 11, 4));
    EXPECT_TRUE(f.isCharging);
    EXPECT_TRUE(f.external);
    EXPECT_FALSE(f.fullyCharged);
    // Reading through readIORegistry over the same root yields a record with as many keys as the
    // direct read.
    EXPECT_EQ(BatteryTruth::readIORegistry(t.root())->dict()->size(), reg->dict()->size());
}

TEST(BatteryRegistry, EnergyBasedBatteryDischarging)
{
    TempTree t;
    supply(t, u8("ADP1"), {{"type", "Mains"}, {"online", "0"}});
    supply(t, u8("BAT1"),
           {{"type", "Battery"},
            {"status", "Discharging"},
            {"energy_full_design", "57020000"},
            {"energy_full", "50160000"},
            {"voltage_min_design", "11400000"},
            {"voltage_now", "11900000"},
            {"power_now", "11900000"},
            {"cycle_count", "0"}});
    const BatteryFacts f = BatteryTruth::parse(BatteryRegistry::read(t.root()), std::nullopt);
    EXPECT_TRUE(f.present); // no "present" file: assumed installed
    // Energy files in microwatt-hours become mAh through voltage_min_design: 57020000 / 11400000
    // gives 5001 and 50160000 / 11400000 gives 4400. The current is power_now over voltage_now,
    // 11900000 / 11900000 = 1 A.
    EXPECT_EQ(f.designIO, 5001);
    EXPECT_EQ(f.rawMax, 4400);
    EXPECT_EQ(f.cycles, std::nullopt); // 0 means the gauge keeps no count
    EXPECT_EQ(f.amperageMA, -1000);    // from the power, negative while discharging
    EXPECT_FALSE(f.external);
    EXPECT_EQ(f.tempC, std::nullopt);
    EXPECT_EQ(f.mfg, std::nullopt);
}

TEST(BatteryRegistry, NoSystemBattery)
{
    TempTree t;
    EXPECT_FALSE(BatteryRegistry::read(t.root()));
    // A mouse's battery and a mains adapter are not the system battery.
    supply(t, u8("AC"), {{"type", "Mains"}, {"online", "1"}});
    supply(t, u8("hidpp_battery_0"), {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "80"}});
    // The device-scoped battery is rejected, and with no other battery in the tree both readers
    // return nothing.
    EXPECT_FALSE(BatteryRegistry::read(t.root()));
    EXPECT_FALSE(BatteryTruth::readIORegistry(t.root()));
}

TEST(BatteryRegistry, MissingAndOddFiles)
{
    TempTree t;
    supply(t, u8("BAT0"),
           {{"type", "Battery"},
            {"present", "0"},
            {"status", "Full"},
            {"charge_full", "garbage"},
            {"energy_full", "50000000"}, // no design voltage: not turned into mAh
            {"current_now", "-700000"}});
    const std::optional<PlistValue> reg = BatteryRegistry::read(t.root());
    ASSERT_TRUE(reg);
    const BatteryFacts f = BatteryTruth::parse(reg, std::nullopt);
    EXPECT_FALSE(f.present);
    // charge_full cannot be parsed and energy_full has no voltage to convert with, so no capacity
    // survives.
    EXPECT_EQ(f.rawMax, std::nullopt);
    EXPECT_EQ(f.amperageMA, 700); // not discharging
    EXPECT_TRUE(f.fullyCharged);
    EXPECT_TRUE(f.external); // a full battery with no adapter entry
}

TEST(BatteryRegistry, WhichBatteryIsRecorded)
{
    // Two batteries: the first one's record; the adapter being offline says the machine is unplugged.
    const auto two = BatteryRegistry::read(fixturePath(u8("linux/thinkpad_t480")));
    ASSERT_TRUE(two);
    // DeviceName is read as optional text, so a missing key compares as an empty string instead of
    // dereferencing nothing.
    EXPECT_EQ((*two)["DeviceName"].text() ? *(*two)["DeviceName"].text() : QString(), u8("01AV421"));
    EXPECT_EQ((*two)["ExternalConnected"].boolean(), false);

    // An empty bay before the installed battery: the installed one. Only empty bays: a record that
    // says no battery is installed.
    TempTree t;
    supply(t, u8("BAT0"), {{"type", "Battery"}, {"present", "0"}});
    const auto onlyEmpty = BatteryRegistry::read(t.root());
    ASSERT_TRUE(onlyEmpty);
    EXPECT_FALSE(BatteryTruth::parse(onlyEmpty, std::nullopt).present);
    supply(t, u8("BAT1"), {{"type", "Battery"}, {"present", "1"}, {"charge_full", "4000000"}});
    // The fresh read sees BAT1, added after the first read; its charge_full of 4000000 gives
    // rawMax 4000.
    const BatteryFacts f = BatteryTruth::parse(BatteryRegistry::read(t.root()), std::nullopt);
    EXPECT_TRUE(f.present);
    EXPECT_EQ(f.rawMax, 4000);

    // A USB Power Delivery supply reports online as 2.
    supply(t, u8("ucsi-source-psy-USBC000:001"), {{"type", "USB"}, {"online", "2"}});
    // An online value of 2 counts as connected, so adding the USB supply alone turns
    // ExternalConnected to true while BAT0 and BAT1 are unchanged.
    EXPECT_EQ((*BatteryRegistry::read(t.root()))["ExternalConnected"].boolean(), true);
}
