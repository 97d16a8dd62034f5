#pragma once

#include "foundation/plist_value.h"
#include "platform/nvme_smart_log.h"
#include "platform/root_drive.h"

#include <QList>
#include <QString>

#include <optional>

// What a Mac's system profiler and storage registry give, built from what Linux tells: the same
// keys, kinds and texts, holding only facts the machine really reports. The readers of those
// reports take them as they take the real ones.
namespace SystemReports {

// "Verified" when the log was read and its critical-warning byte is 0, "Failing" when it is not;
// absent when no log could be read (a drive is never called failing for that).
std::optional<QString> smartStatus(const kv_nvme_smart& smart);

// "SPHardwareDataType": one entry with "cpu_type" (the processor's name) and "serial_number" (the
// firmware's); absent when neither is known.
std::optional<PlistValue> hardware(const QString& root = QStringLiteral("/"));

// "SPPowerDataType": the system battery's "sppower_battery_health_info" with
// "sppower_battery_health_maximum_capacity" ("87%": full charge against design, at most 100 %);
// absent without a battery or without such a pair of figures.
std::optional<PlistValue> power(const QString& root = QStringLiteral("/"));

// "SPNVMeDataType": the drive behind "/" under its controller, with "_name", "device_model",
// "device_revision", "detachable_drive", "spnvme_linkspeed", "spnvme_linkwidth", "size_in_bytes",
// "spnvme_trim_support" and "smart_status" as far as known; absent when "/" is on no NVMe drive.
std::optional<PlistValue> nvme(const RootDrive& drive, const kv_nvme_smart& smart);

// "SPStorageDataType": the "/" volume with its "physical_drive" ("device_name", "smart_status");
// absent when "/" lies on no disk.
std::optional<PlistValue> storage(const RootDrive& drive, const kv_nvme_smart& smart);

// The "IOBlockStorageDevice" registry entries: the disk behind "/", with "Protocol
// Characteristics" ("Physical Interconnect", "Physical Interconnect Location"), "NVMe SMART
// Capable" and "Firmware Revision"; empty when "/" lies on no disk.
QList<PlistValue> blockStorageDevices(const RootDrive& drive);

// "SPBluetoothDataType": the first Bluetooth adapter with "controller_properties"
// ("controller_state" "attrib_on" while its radio is not blocked, else "attrib_off") and, when it
// has connections, "device_connected" with one entry per connection; absent without an adapter.
std::optional<PlistValue> bluetooth(const QString& root = QStringLiteral("/"));

} // namespace SystemReports
