/*
 * Builds property-list reports about hardware, battery health, the root NVMe drive, storage, block
 * devices and Bluetooth from Linux system files. Each report is a dictionary with one key, the
 * report type, mapping to an array that holds one entry. Empty text fields are left out through
 * putText. A function returns absent when it finds nothing worth reporting, so callers can skip
 * that report. The drive reports only reshape a RootDrive and SMART data passed in.
 */
#include "platform/system_reports.h"

#include "foundation/text_tools.h"
#include "platform/battery_registry.h"
#include "platform/machine_facts.h"
#include "platform/power_supply.h"
#include "platform/sysfs.h"

#include <QRegularExpression>

#include <algorithm>

namespace SystemReports {

namespace {

using Dict = PlistValue::Dict;

// Empty text is left out rather than written as an empty string.
void putText(Dict& d, const char* key, const QString& value)
{
    if (!value.isEmpty())
        d.insert(QLatin1String(key), value);
}

PlistValue report(const char* type, const Dict& entry)
{
    return PlistValue(Dict{{QLatin1String(type), PlistValue::Array{entry}}});
}

} // namespace

std::optional<QString> smartStatus(const kv_nvme_smart& smart)
{
    // Only ok equal to 1 counts as valid SMART data; any non-zero critical warning marks the drive
    // failing.
    if (smart.ok != 1)
        return std::nullopt;
    return smart.critical_warning == 0 ? QStringLiteral("Verified") : QStringLiteral("Failing");
}

std::optional<PlistValue> hardware(const QString& root)
{
    Dict entry;
    putText(entry, "cpu_type", MachineFacts::cpuBrand(root));
    putText(entry, "serial_number", MachineFacts::serialNumber(root));
    // With neither CPU brand nor serial number there is no report.
    if (entry.isEmpty())
        return std::nullopt;
    return report("SPHardwareDataType", entry);
}

std::optional<PlistValue> power(const QString& root)
{
    const QList<PowerSupplyDevice> devices = readPowerSupplies(root);
    const PowerSupplyDevice* battery = BatteryRegistry::battery(devices);
    const std::optional<double> ratio = battery ? battery->fullOverDesign() : std::nullopt;
    if (!ratio)
        return std::nullopt;
    // Rounded to whole percent and capped at 100: a ratio of 0.873 gives "87%", and 1.05 gives
    // "100%".
    const std::int64_t percent = std::min<std::int64_t>(roundHalfAway(*ratio * 100.0), 100);
    const Dict health{
        {QStringLiteral("sppower_battery_health_maximum_capacity"), QString::number(percent) + u'%'}};
    return report("SPPowerDataType", Dict{{QStringLiteral("sppower_battery_health_info"), health}});
}

std::optional<PlistValue> nvme(const RootDrive& drive, const kv_nvme_smart& smart)
{
    // A drive without an NVMe controller name gets no NVMe report.
    if (drive.controller.isEmpty())
        return std::nullopt;
    Dict item;
    putText(item, "_name", drive.model);
    putText(item, "device_model", drive.model);
    putText(item, "device_revision", drive.firmware);
    // Written even when every other field is unknown.
    item.insert(QStringLiteral("detachable_drive"),
                drive.external ? QStringLiteral("yes") : QStringLiteral("no"));
    putText(item, "spnvme_linkspeed", drive.linkSpeed);
    putText(item, "spnvme_linkwidth", drive.linkWidth);
    // Size and TRIM support appear only when known, so unknown is not shown as zero or "No".
    if (drive.sizeBytes)
        item.insert(QStringLiteral("size_in_bytes"), *drive.sizeBytes);
    if (drive.trim)
        item.insert(QStringLiteral("spnvme_trim_support"),
                    *drive.trim ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (const auto status = smartStatus(smart))
        item.insert(QStringLiteral("smart_status"), *status);
    const Dict controller{{QStringLiteral("_name"), drive.controller},
                          {QStringLiteral("_items"), PlistValue::Array{item}}};
    return report("SPNVMeDataType", controller);
}

std::optional<PlistValue> storage(const RootDrive& drive, const kv_nvme_smart& smart)
{
    if (drive.disk.isEmpty())
        return std::nullopt;
    Dict physical;
    putText(physical, "device_name", drive.model);
    if (const auto status = smartStatus(smart))
        physical.insert(QStringLiteral("smart_status"), *status);
    // Describes the root volume only, so the mount point is fixed to "/".
    const Dict volume{{QStringLiteral("mount_point"), QStringLiteral("/")},
                      {QStringLiteral("physical_drive"), physical}};
    return report("SPStorageDataType", volume);
}

QList<PlistValue> blockStorageDevices(const RootDrive& drive)
{
    if (drive.disk.isEmpty())
        return {};
    Dict protocol;
    putText(protocol, "Physical Interconnect", drive.interconnect);
    protocol.insert(QStringLiteral("Physical Interconnect Location"),
                    drive.external ? QStringLiteral("External") : QStringLiteral("Internal"));
    // SMART capability is true exactly when the drive has an NVMe controller name.
    Dict device{{QStringLiteral("Protocol Characteristics"), protocol},
                {QStringLiteral("NVMe SMART Capable"), !drive.controller.isEmpty()}};
    putText(device, "Firmware Revision", drive.firmware);
    return {PlistValue(device)};
}

std::optional<PlistValue> bluetooth(const QString& root)
{
    // hciN are adapters; "hciN:handle" entries are that adapter's connections.
    static const QRegularExpression adapterName(QStringLiteral(R"(^hci\d+$)"));
    const QString base = Sysfs::at(root, u"/sys/class/bluetooth");
    const QStringList entries = Sysfs::list(base);
    // Entries come in natural order, so the first match is the lowest-numbered adapter, hci0
    // before hci10.
    const auto adapter = std::find_if(entries.cbegin(), entries.cend(),
                                      [](const QString& e) { return adapterName.match(e).hasMatch(); });
    if (adapter == entries.cend())
        return std::nullopt;

    const QString dir = base + u'/' + *adapter;
    bool blocked = false;
    for (const QString& name : Sysfs::list(dir)) {
        // A switch whose state cannot be read counts as not blocked; any single soft or hard block
        // turns the adapter off.
        if (name.startsWith(u"rfkill") &&
            (Sysfs::readInt(dir + u'/' + name + QStringLiteral("/soft")).value_or(0) != 0 ||
             Sysfs::readInt(dir + u'/' + name + QStringLiteral("/hard")).value_or(0) != 0))
            blocked = true;
    }
    Dict entry;
    entry.insert(QStringLiteral("controller_properties"),
                 Dict{{QStringLiteral("controller_state"),
                       blocked ? QStringLiteral("attrib_off") : QStringLiteral("attrib_on")}});
    PlistValue::Array connected;
    const QString prefix = *adapter + u':';
    for (const QString& e : entries) {
        // This adapter's connections sit beside it as entries such as "hci0:12", and each becomes
        // a one-key dictionary with an empty value.
        if (e.startsWith(prefix))
            connected.append(Dict{{e, Dict{}}});
    }
    if (!connected.isEmpty())
        entry.insert(QStringLiteral("device_connected"), connected);
    return report("SPBluetoothDataType", entry);
}

} // namespace SystemReports
