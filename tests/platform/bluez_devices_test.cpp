/*
 * Builds BlueZ managed-object maps by hand and checks the plist-style report that
 * BluezDevices::report derives from them. adapter, device and props build the path → interface →
 * property nesting. Each path also gets an extra empty interface, so the code must pick the right
 * one. names reads back the device lists of the first SPBluetoothDataType entry. The tests then
 * compare the controller state and address, and which names land in the connected and
 * not-connected lists.
 */
#include "test_support.h"

#include "platform/bluez_devices.h"

#include <QStringList>

#include <gtest/gtest.h>

using BluezDevices::ManagedObjects;

namespace {

const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");

// Returns the interface map of one adapter path. The default address is the one the tests expect
// as controller_address. The empty Properties interface sits beside Adapter1 only as noise.
QMap<QString, QVariantMap> adapter(const QVariant& powered,
                                   const QString& address = QStringLiteral("00:1A:7D:DA:71:13"))
{
    return {{kAdapter, {{QStringLiteral("Address"), address}, {QStringLiteral("Powered"), powered}}},
            {QStringLiteral("org.freedesktop.DBus.Properties"), {}}};
}

// Puts the device properties under Device1 and adds an empty MediaControl1 interface, so one path
// carries several interfaces but is still one device.
QMap<QString, QVariantMap> device(const QVariantMap& props)
{
    return {{kDevice, props}, {QStringLiteral("org.bluez.MediaControl1"), {}}};
}

// Turns C-string keys into QString keys. A repeated key keeps its last value, since QMap::insert
// replaces.
QVariantMap props(std::initializer_list<std::pair<const char*, QVariant>> items)
{
    QVariantMap m;
    for (const auto& [k, v] : items)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// The names under one of the report's device lists; null when the list is missing.
QStringList names(const PlistValue& report, const char* list)
{
    const PlistValue::Array* devices = report["SPBluetoothDataType"].array()->first()[list].array();
    // A missing list yields a one-element list holding a null string, which the tests compare
    // against their none value.
    if (!devices)
        return QStringList{QString()};
    QStringList out;
    for (const PlistValue& d : *devices)
        out.append(d.dict()->firstKey());
    return out;
}

} // namespace

TEST(BluezDevices, NoAdapterNoReport)
{
    // An empty object map has no adapter, so there is nothing to report.
    EXPECT_EQ(BluezDevices::report(ManagedObjects{}), std::nullopt);
    // Devices the service still lists after its adapter went away make no report either.
    const ManagedObjects orphans{
        {QStringLiteral("/org/bluez/hci0/dev_A8_91_3D_00_00_02"),
         device(props({{"Paired", true}, {"Connected", true}, {"Name", QStringLiteral("Tai nghe")}}))}};
    EXPECT_EQ(BluezDevices::report(orphans), std::nullopt);
}

TEST(BluezDevices, PairedDevicesSplitByConnection)
{
    const ManagedObjects objects{
        {QStringLiteral("/"), {}},
        {QStringLiteral("/org/bluez"), {{QStringLiteral("org.bluez.AgentManager1"), {}}}},
        {QStringLiteral("/org/bluez/hci0"), adapter(true)},
        {QStringLiteral("/org/bluez/hci0/dev_A8_91_3D_00_00_02"),
         device(props({{"Address", QStringLiteral("A8:91:3D:00:00:02")},
                       {"Alias", QStringLiteral("Tai nghe của Lan")},
                       {"Name", QStringLiteral("WH-1000XM4")},
                       {"Paired", true},
                       {"Connected", true}}))},
        {QStringLiteral("/org/bluez/hci0/dev_D4_2E_00_00_00_03"),
         device(props({{"Address", QStringLiteral("D4:2E:00:00:00:03")},
                       {"Name", QStringLiteral("MX Master 3")},
                       {"Paired", true},
                       {"Connected", false}}))},
        // Seen nearby, never paired.
        {QStringLiteral("/org/bluez/hci0/dev_F4_4E_00_00_00_04"),
         device(props({{"Address", QStringLiteral("F4:4E:00:00:00:04")},
                       {"Name", QStringLiteral("Loa hàng xóm")},
                       {"Paired", false},
                       {"Connected", false}}))},
        // A second adapter's device counts as well.
        {QStringLiteral("/org/bluez/hci1"), adapter(false, QStringLiteral("00:1A:7D:DA:71:14"))},
        {QStringLiteral("/org/bluez/hci1/dev_04_4B_ED_00_00_06"),
         device(props({{"Address", QStringLiteral("04:4B:ED:00:00:06")}, {"Paired", true}}))},
    };
    // The expected lists show the rules. Alias wins over Name, and the unpaired device is left
    // out. hci1's device has no Connected and no Name, so it goes to the not-connected list under
    // its address, after hci0's device.
    const std::optional<PlistValue> report = BluezDevices::report(objects);
    ASSERT_TRUE(report.has_value());
    const PlistValue& first = report->operator[]("SPBluetoothDataType").array()->first();
    // The controller fields come from hci0, the powered adapter. hci1 is off, but its device still
    // counts.
    EXPECT_EQ(*first["controller_properties"]["controller_state"].text(), QStringLiteral("attrib_on"));
    EXPECT_EQ(*first["controller_properties"]["controller_address"].text(),
              QStringLiteral("00:1A:7D:DA:71:13"));
    EXPECT_EQ(names(*report, "device_connected"), QStringList{QStringLiteral("Tai nghe của Lan")});
    EXPECT_EQ(names(*report, "device_not_connected"),
              QStringList({QStringLiteral("MX Master 3"), QStringLiteral("04:4B:ED:00:00:06")}));
    // Under its name, each connected device carries its address as device_address.
    EXPECT_EQ(*first["device_connected"].array()->first()["Tai nghe của Lan"]["device_address"].text(),
              QStringLiteral("A8:91:3D:00:00:02"));
}

TEST(BluezDevices, PropertiesOfUnexpectedTypesCountAsMissing)
{
    struct Case {
        const char* name;
        QVariant powered;
        QVariantMap device;
        const char* state;
        QStringList connected;    // {null}: no list
        QStringList notConnected; // {null}: no list
    };
    // Same value that names() returns for a missing list.
    const QStringList none{QString()};
    // Only a bool true Powered turns the adapter on; the case with the number 1 gives attrib_off.
    // A Paired that is not a bool drops the device from both lists, and a non-text Name falls back
    // to the last path segment, dev_11_22.
    const Case cases[] = {
        {"an adapter alone", true, {}, "attrib_on", none, none},
        {"power as a number", 1, {}, "attrib_off", none, none},
        {"paired as text is not paired", true,
         props({{"Paired", QStringLiteral("true")}, {"Name", QStringLiteral("x")}}), "attrib_on", none, none},
        {"connected as a number is not connected",
         true,
         props({{"Paired", true}, {"Connected", 1}, {"Name", QStringLiteral("Bàn phím")}}),
         "attrib_on",
         none,
         {QStringLiteral("Bàn phím")}},
        {"a name of another type falls back to the path",
         false,
         props({{"Paired", true}, {"Connected", true}, {"Name", QStringList{QStringLiteral("x")}}}),
         "attrib_off",
         {QStringLiteral("dev_11_22")},
         none},
    };
    for (const Case& c : cases) {
        ManagedObjects objects{{QStringLiteral("/org/bluez/hci0"), adapter(c.powered)}};
        // An empty property map stands for no device, so the adapter-alone case adds no device
        // path.
        if (!c.device.isEmpty())
            objects.insert(QStringLiteral("/org/bluez/hci0/dev_11_22"), device(c.device));
        const std::optional<PlistValue> report = BluezDevices::report(objects);
        ASSERT_TRUE(report.has_value()) << c.name;
        EXPECT_EQ(*(*report)["SPBluetoothDataType"]
                       .array()
                       ->first()["controller_properties"]["controller_state"]
                       .text(),
                  QString::fromLatin1(c.state))
            << c.name;
        EXPECT_EQ(names(*report, "device_connected"), c.connected) << c.name;
        EXPECT_EQ(names(*report, "device_not_connected"), c.notConnected) << c.name;
    }
}
