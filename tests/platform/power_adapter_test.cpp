/*
 * Checks how adapterDetails picks a power source from power_supply devices and turns its
 * properties into voltage, current, watts and name, and that readAdapterDetails gives the same
 * from a fixture tree. The device helper fills a device's property map from name/value pairs.
 */
#include "platform/power_adapter.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

PowerSupplyDevice device(const char* name, const QList<std::pair<const char*, const char*>>& props)
{
    PowerSupplyDevice d;
    d.name = QString::fromLatin1(name);
    for (const auto& [k, v] : props)
        d.props.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return d;
}

} // namespace

TEST(PowerAdapter, Details)
{
    const PowerSupplyDevice plainMains = device("AC", {{"type", "Mains"}, {"online", "1"}});
    const PowerSupplyDevice pd =
        device("ucsi-source-psy-USBC000:001",
               {{"type", "USB"}, {"online", "2"}, {"voltage_now", "20000000"}, {"current_max", "3250000"}});
    const PowerSupplyDevice offlinePd =
        device("ucsi-source-psy-USBC000:002",
               {{"type", "USB"}, {"online", "0"}, {"voltage_now", "5000000"}, {"current_max", "3000000"}});
    const PowerSupplyDevice named = device("macsmc-ac", {{"type", "Mains"},
                                                         {"online", "1"},
                                                         {"model_name", " 96W USB-C Power Adapter "},
                                                         {"voltage_now", "15000000"}});
    const PowerSupplyDevice mouse =
        device("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"online", "1"}});

    // The plain mains entry first says nothing; the USB-C port behind it does.
    const auto a = adapterDetails({plainMains, pd});
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)["AdapterVoltage"].integer(), 20000);
    EXPECT_EQ((*a)["Current"].integer(), 3250);
    EXPECT_EQ((*a)["Watts"].integer(), 65);
    EXPECT_TRUE((*a)["Name"].isNull());

    const auto b = adapterDetails({named});
    ASSERT_TRUE(b);
    // model_name comes back without its surrounding spaces.
    EXPECT_EQ(*(*b)["Name"].text(), QStringLiteral("96W USB-C Power Adapter"));
    EXPECT_EQ((*b)["AdapterVoltage"].integer(), 15000);
    EXPECT_TRUE((*b)["Watts"].isNull()); // no current, no power

    // There is no result when the only online entry has no figures, when the USB port is offline
    // and the other device is a device-scope battery, or when there are no devices.
    EXPECT_FALSE(adapterDetails({plainMains}));
    EXPECT_FALSE(adapterDetails({offlinePd, mouse}));
    EXPECT_FALSE(adapterDetails({}));

    const auto fromTree = readAdapterDetails(fixturePath(QStringLiteral("linux/xps_nvme")));
    ASSERT_TRUE(fromTree);
    EXPECT_EQ((*fromTree)["Watts"].integer(), 65);
}
