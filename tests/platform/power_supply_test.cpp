/*
 * Tests the reading of Linux power_supply sysfs entries. parsePowerSupplyUevent turns one uevent
 * text into a property map, and readPowerSupplies builds a device list from a tree under a given
 * root. combineBatteries folds the system batteries into one optional reading, and
 * readPowerSources turns a tree into maps with fixed key names. Trees come from recorded fixtures
 * or from TempTree files written by supplies, so no case depends on the machine's own /sys.
 */
#include "platform/power_sources.h"
#include "platform/power_supply.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// A power_supply tree from uevent texts.
QString supplies(const TempTree& t, const QList<std::pair<const char*, const char*>>& devices)
{
    // Each pair becomes sys/class/power_supply/<name>/uevent; with no pairs nothing is written and
    // only the bare root is returned, which is the "no power supply at all" case.
    for (const auto& [name, uevent] : devices)
        t.write(QStringLiteral("sys/class/power_supply/%1/uevent").arg(QString::fromLatin1(name)), uevent);
    return t.root();
}

} // namespace

TEST(PowerSupply, Uevent)
{
    // Keys are looked up lower-case with the POWER_SUPPLY_ prefix gone, and values are kept as
    // written: the serial number keeps its leading space.
    const auto props = parsePowerSupplyUevent(readAll(fixturePath(QStringLiteral("linux/text/uevent_bat0"))));
    EXPECT_EQ(props.value(QStringLiteral("type")), QStringLiteral("Battery"));
    EXPECT_EQ(props.value(QStringLiteral("energy_full_design")), QStringLiteral("57020000"));
    EXPECT_EQ(props.value(QStringLiteral("serial_number")), QStringLiteral(" 1234"));
    EXPECT_EQ(props.value(QStringLiteral("cycle_count")), QStringLiteral("412"));
    EXPECT_FALSE(props.contains(QStringLiteral("scope")));
    // Lines with no '=', lines without the POWER_SUPPLY_ prefix, and the prefix followed by no
    // name are all dropped, so this text yields no property at all.
    EXPECT_TRUE(parsePowerSupplyUevent("garbage\nDEVTYPE=power_supply\nPOWER_SUPPLY_=x\n").isEmpty());
}

TEST(PowerSupply, Kinds)
{
    // The fixture holds four supplies; the mouse's battery counts neither as a system battery nor
    // as an adapter.
    const QList<PowerSupplyDevice> devices = readPowerSupplies(fixturePath(QStringLiteral("linux/thinkpad")));
    ASSERT_EQ(devices.size(), 4);
    QStringList batteries;
    QStringList adapters;
    for (const PowerSupplyDevice& d : devices) {
        if (d.isSystemBattery())
            batteries.append(d.name);
        if (d.isAdapter())
            adapters.append(d.name);
    }
    EXPECT_EQ(batteries, (QStringList{"BAT0", "BAT1"})); // the mouse's battery is a device's
    EXPECT_EQ(adapters, (QStringList{"AC"}));
    EXPECT_FALSE(devices[0].online());

    // Older kernels leave the type out of uevent; it is read from its own file.
    TempTree t;
    // This uevent has no POWER_SUPPLY_TYPE, so isSystemBattery can only come out true if the
    // separate type file is read.
    t.write(QStringLiteral("sys/class/power_supply/BAT0/uevent"),
            "POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_CAPACITY=80\n");
    t.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
    const auto old = readPowerSupplies(t.root());
    ASSERT_EQ(old.size(), 1);
    EXPECT_TRUE(old[0].isSystemBattery());
}

TEST(PowerSupply, CombinedBatteries)
{
    // Each case is one power_supply tree and the reading it must combine to; present says whether
    // combineBatteries returns a value at all.
    struct Case {
        const char* what;
        QList<std::pair<const char*, const char*>> devices;
        std::optional<int> percent;
        bool charging;
        std::optional<int> minutes;
        bool present = true; // a system battery, with or without a level
    };
    // Worked numbers: 3900000 of 5200000 is 75 %; 2000000 of 4000000 drawn at -1000000 lasts 2 h,
    // so the sign is ignored and 120 minutes result; a driver time of 5430 s gives 90 whole
    // minutes; 10+30 of 40+40 is 50 %, charging because one battery charges, and with no time to
    // empty while charging; energy and charge units are never added, so capacities 50 and 100
    // average to 75; 41 of 40 is held at 100.
    const Case cases[] = {
        {"one in charge units, charging",
         {{"BAT0",
           "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CHARGE_NOW=3900000\n"
           "POWER_SUPPLY_CHARGE_FULL=5200000\nPOWER_SUPPLY_CURRENT_NOW=2100000\n"}},
         75,
         true,
         std::nullopt},
        {"discharging, draw reported negative",
         {{"BAT0",
           "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CHARGE_NOW=2000000\n"
           "POWER_SUPPLY_CHARGE_FULL=4000000\nPOWER_SUPPLY_CURRENT_NOW=-1000000\n"}},
         50,
         false,
         120},
        {"capacity only, no draw",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CAPACITY=67\n"}},
         67,
         false,
         std::nullopt},
        {"time to empty from the driver",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CAPACITY=67\n"
                   "POWER_SUPPLY_TIME_TO_EMPTY_NOW=5430\n"}},
         67,
         false,
         90},
        {"one charging, one idle: charging",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_ENERGY_NOW=10\n"
                   "POWER_SUPPLY_ENERGY_FULL=40\n"},
          {"BAT1", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_ENERGY_NOW=30\n"
                   "POWER_SUPPLY_ENERGY_FULL=40\nPOWER_SUPPLY_POWER_NOW=5\n"}},
         50,
         true,
         std::nullopt},
        {"an empty second slot is no battery",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Full\nPOWER_SUPPLY_CAPACITY=100\n"},
          {"BAT1", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_PRESENT=0\n"}},
         100,
         false,
         std::nullopt},
        {"mixed units: mean of the capacities",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_ENERGY_NOW=10\nPOWER_SUPPLY_ENERGY_FULL=20\n"
                   "POWER_SUPPLY_CAPACITY=50\n"},
          {"BAT1", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_CHARGE_NOW=10\nPOWER_SUPPLY_CHARGE_FULL=10\n"
                   "POWER_SUPPLY_CAPACITY=100\n"}},
         75,
         false,
         std::nullopt},
        {"full figure above the full capacity is 100 %",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_ENERGY_NOW=41\nPOWER_SUPPLY_ENERGY_FULL=40\n"}},
         100,
         false,
         std::nullopt},
        {"a full capacity of 0: installed, no level",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_ENERGY_NOW=0\nPOWER_SUPPLY_ENERGY_FULL=0\n"}},
         std::nullopt,
         false,
         std::nullopt},
        {"installed, charging, no figure at all",
         {{"BAT0", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_PRESENT=1\nPOWER_SUPPLY_STATUS=Charging\n"}},
         std::nullopt,
         true,
         std::nullopt},
        {"only a peripheral's battery",
         {{"hidpp_battery_0",
           "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_SCOPE=Device\nPOWER_SUPPLY_CAPACITY=40\n"
           "POWER_SUPPLY_STATUS=Discharging\n"},
          {"AC", "POWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1\n"}},
         std::nullopt,
         false,
         std::nullopt,
         false},
        {"no power supply at all", {}, std::nullopt, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // A fresh TempTree per case keeps one case's supplies out of the next case's tree.
        TempTree t;
        const auto battery = combineBatteries(readPowerSupplies(supplies(t, c.devices)));
        // A wrong presence ends the whole test at the first failing case; when absence is expected
        // and met, the loop moves on, since no field can be read.
        ASSERT_EQ(battery.has_value(), c.present) << c.what;
        if (!battery)
            continue;
        EXPECT_EQ(battery->percent, c.percent) << c.what;
        EXPECT_EQ(battery->charging, c.charging) << c.what;
        EXPECT_EQ(battery->minutesToEmpty, c.minutes) << c.what;
    }
}

TEST(PowerSources, TwoBatteriesAndAMouse)
{
    // BAT0 20 of 40 Wh discharging at 8 W, BAT1 10 of 20 Wh idle, the mouse at 5 % left out.
    const QList<QVariantMap> sources = readPowerSources(fixturePath(QStringLiteral("linux/thinkpad")));
    // All system batteries go into one InternalBattery source; the mouse's supply adds no second
    // entry.
    ASSERT_EQ(sources.size(), 1);
    const QVariantMap& d = sources[0];
    EXPECT_EQ(d.value(QStringLiteral("Type")), QStringLiteral("InternalBattery"));
    // 20+10 Wh of 40+20 Wh is 30 of 60, so 50 against a Max Capacity of 100: both are percentages.
    EXPECT_EQ(d.value(QStringLiteral("Current Capacity")), 50);
    EXPECT_EQ(d.value(QStringLiteral("Max Capacity")), 100);
    EXPECT_EQ(d.value(QStringLiteral("Is Charging")), false);
    EXPECT_EQ(d.value(QStringLiteral("Time to Empty")), 225); // 30 Wh at 8 W

    // This fixture's battery charges, so Time to Empty is left out of the map, not set to zero.
    const QList<QVariantMap> charging = readPowerSources(fixturePath(QStringLiteral("linux/macbook")));
    ASSERT_EQ(charging.size(), 1);
    EXPECT_EQ(charging[0].value(QStringLiteral("Current Capacity")), 75);
    EXPECT_EQ(charging[0].value(QStringLiteral("Is Charging")), true);
    EXPECT_FALSE(charging[0].contains(QStringLiteral("Time to Empty")));

    TempTree none;
    // A tree with no supplies yields no source map at all, rather than one with empty values.
    EXPECT_TRUE(readPowerSources(none.root()).isEmpty());

    // Installed without a level: described as there, with no charge to read.
    const QList<QVariantMap> unread = readPowerSources(fixturePath(QStringLiteral("linux/battery_no_level")));
    ASSERT_EQ(unread.size(), 1);
    EXPECT_EQ(unread[0].value(QStringLiteral("Type")), QStringLiteral("InternalBattery"));
    EXPECT_EQ(unread[0].value(QStringLiteral("Is Present")), true);
    EXPECT_FALSE(unread[0].contains(QStringLiteral("Current Capacity")));
    EXPECT_FALSE(unread[0].contains(QStringLiteral("Max Capacity")));
}
