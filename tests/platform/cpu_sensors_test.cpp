/*
 * Checks how hwmon chips and thermal zones under a given root are read, and how machineCpuSensors
 * ranks them as CPU temperature and fan sources. readHwmonChips turns each sys/class/hwmon entry
 * into a chip with labelled temperature and fan inputs, and readCelsius and readRpm read those
 * inputs. The sensors object built on a root answers temperatureKeys, readTemperature and readFan
 * from that tree. Recorded fixtures for two machines and trees built with TempTree feed the tests.
 */
#include "platform/cpu_sensors.h"
#include "platform/hwmon.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// SMC temperature keys in order of preference; temperatureKeys is expected to keep this order for
// the keys the machine has.
const QStringList smcKeys = {"TC0P", "TC0D", "TC0E", "TC0F", "TC0H", "TCXC", "TCXc", "TC1C"};

QStringList sources(const QList<TempKey>& keys)
{
    QStringList out;
    for (const TempKey& k : keys)
        out.append(k.source);
    return out;
}

} // namespace

TEST(Hwmon, ChipsInNaturalOrder)
{
    const QList<HwmonChip> chips = readHwmonChips(fixturePath(QStringLiteral("linux/thinkpad")));
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[0].name, QStringLiteral("acpitz"));
    EXPECT_EQ(chips[2].name, QStringLiteral("coretemp"));
    // hwmon10 sorts after hwmon2, so the trailing numbers are compared as numbers, not as text.
    EXPECT_EQ(chips[3].name, QStringLiteral("nvme")); // hwmon10 after hwmon2
    ASSERT_EQ(chips[2].temps.size(), 3);
    EXPECT_EQ(chips[2].temps[0].label, QStringLiteral("Package id 0"));
    EXPECT_EQ(readCelsius(chips[2].temps[0].input), 61.0);
    // A temperature with no label file gets an empty label.
    EXPECT_TRUE(chips[0].temps[0].label.isEmpty());
    ASSERT_EQ(chips[1].fans.size(), 1);
    EXPECT_EQ(readRpm(chips[1].fans[0].input), 2150.0);

    // Input is in thousandths of a degree, so -5500 gives -5.5; text that is not a number gives
    // nothing.
    EXPECT_EQ(parseMilliCelsius("-5500\n"), -5.5);
    EXPECT_EQ(parseMilliCelsius("N/A"), std::nullopt);
}

TEST(Hwmon, OldKernelKeepsAttributesInDevice)
{
    TempTree t;
    // Files under the entry's device/ directory are read as if they sat in the entry itself: 47125
    // becomes 47.125.
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/device/name"), "k10temp\n");
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/device/temp1_input"), "47125\n");
    const QList<HwmonChip> chips = readHwmonChips(t.root());
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips[0].name, QStringLiteral("k10temp"));
    ASSERT_EQ(chips[0].temps.size(), 1);
    EXPECT_EQ(readCelsius(chips[0].temps[0].input), 47.125);
}

TEST(CpuSensors, SearchOrder)
{
    {
        // The controller's keys in the order asked for, then the CPU driver; acpitz, nvme and
        // the fan controller's own temperature are not the CPU's.
        const auto sensors = machineCpuSensors(fixturePath(QStringLiteral("linux/macbook")));
        EXPECT_EQ(sources(sensors->temperatureKeys(smcKeys)),
                  (QStringList{"SMC TC0P", "SMC TC0D", "SMC TC0E", "coretemp Package id 0"}));
        // Asking for TC0E alone still appends the CPU driver's package sensor after it.
        EXPECT_EQ(sources(sensors->temperatureKeys({"TC0E"})),
                  (QStringList{"SMC TC0E", "coretemp Package id 0"}));
    }
    {
        const auto sensors = machineCpuSensors(fixturePath(QStringLiteral("linux/thinkpad")));
        const QList<TempKey> keys = sensors->temperatureKeys(smcKeys);
        EXPECT_EQ(sources(keys), (QStringList{"coretemp Package id 0", "coretemp Core 0", "coretemp Core 1",
                                              "thermal x86_pkg_temp"}));
        EXPECT_EQ(sensors->readTemperature(keys[0].id), 61.0);
        // This machine has no die temperature, so the read gives nothing.
        EXPECT_EQ(sensors->readDieTemperature(), std::nullopt);
    }
    {
        TempTree t;
        t.write(QStringLiteral("sys/class/hwmon/hwmon3/name"), "k10temp\n");
        t.write(QStringLiteral("sys/class/hwmon/hwmon3/temp1_label"), "Tctl\n");
        t.write(QStringLiteral("sys/class/hwmon/hwmon3/temp1_input"), "70000\n");
        t.write(QStringLiteral("sys/class/hwmon/hwmon3/temp2_label"), "Tdie\n");
        t.write(QStringLiteral("sys/class/hwmon/hwmon3/temp2_input"), "50000\n");
        t.write(QStringLiteral("sys/class/hwmon/hwmon3/temp3_label"), "Tccd1\n");
        t.write(QStringLiteral("sys/class/hwmon/hwmon3/temp3_input"), "48000\n");
        t.write(QStringLiteral("sys/class/thermal/thermal_zone0/type"), "cpu-thermal\n");
        t.write(QStringLiteral("sys/class/thermal/thermal_zone0/temp"), "40000\n");
        const auto sensors = machineCpuSensors(t.root());
        // For k10temp, Tdie comes first even though it is temp2, then Tctl and Tccd1, with the
        // cpu-thermal zone last.
        EXPECT_EQ(sources(sensors->temperatureKeys(smcKeys)),
                  (QStringList{"k10temp Tdie", "k10temp Tctl", "k10temp Tccd1", "thermal cpu-thermal"}));
    }
    {
        TempTree empty;
        // A root with no sensors yields an empty list.
        EXPECT_TRUE(machineCpuSensors(empty.root())->temperatureKeys(smcKeys).isEmpty());
    }
}

TEST(CpuSensors, Fans)
{
    const auto mac = machineCpuSensors(fixturePath(QStringLiteral("linux/macbook")));
    EXPECT_EQ(mac->readFan(QStringLiteral("F0Ac")), 1850.0);
    // F0Ac names the first fan and F1Ac the second, which this machine lacks. A temperature key
    // like TC0P reads as no fan.
    EXPECT_EQ(mac->readFan(QStringLiteral("F1Ac")), std::nullopt); // one fan only
    EXPECT_EQ(mac->readFan(QStringLiteral("TC0P")), std::nullopt);

    const auto thinkpad = machineCpuSensors(fixturePath(QStringLiteral("linux/thinkpad")));
    EXPECT_EQ(thinkpad->readFan(QStringLiteral("F0Ac")), 2150.0);

    // A fan that shows up later (a driver loaded after start) is found on a later search.
    TempTree t;
    const auto late = machineCpuSensors(t.root());
    EXPECT_EQ(late->readFan(QStringLiteral("F0Ac")), std::nullopt);
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/name"), "dell_smm\n");
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/fan1_input"), "3000\n");
    std::optional<double> rpm;
    // readFan is called up to 40 times because the test only knows the new fan is found on some
    // later call, not on which one.
    for (int i = 0; i < 40 && !rpm; ++i)
        rpm = late->readFan(QStringLiteral("F0Ac"));
    EXPECT_EQ(rpm, 3000.0);
}
