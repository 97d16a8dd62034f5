#pragma once

#include "foundation/plist_value.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

// The desktop's Bluetooth service (BlueZ on the system bus): its adapters and the devices it knows,
// and the system profiler's Bluetooth report built from them.
namespace BluezDevices {

// Object path → interface name → properties, as the service's object manager lists them.
using ManagedObjects = QMap<QString, QMap<QString, QVariantMap>>;

inline constexpr int kCallTimeoutMs = 3000;

// Asks the running service for its objects, waiting at most timeoutMs; never starts the service.
// None without a system bus, without the service, or for a reply of another shape. Blocks: never on
// the main thread.
std::optional<ManagedObjects> managedObjects(int timeoutMs = kCallTimeoutMs);

// "SPBluetoothDataType": one entry with the first adapter's "controller_properties"
// ("controller_state" "attrib_on" while it is powered, else "attrib_off"; "controller_address")
// and the paired devices of every adapter, split by their connection into "device_connected" and
// "device_not_connected" (a list only when it has devices), each device as {name: {"device_address":
// …}}. None without an adapter. Properties of an unexpected type count as missing.
std::optional<PlistValue> report(const ManagedObjects& objects);

// The same report for the running service; none when it cannot be asked.
std::optional<PlistValue> report();

} // namespace BluezDevices
