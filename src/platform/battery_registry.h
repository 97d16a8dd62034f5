#pragma once

#include "foundation/plist_value.h"
#include "platform/power_supply.h"

#include <QList>
#include <QString>

#include <optional>

// The system battery's record in the shape of the "AppleSmartBattery" registry entry: the same keys,
// units (mAh, mV, mA, hundredths of a degree) and kinds. Only facts the system really reports are
// present. Absent when the machine has no battery slot of its own.
namespace BatteryRegistry {

// The battery the record describes: the first system battery, else the first empty battery slot.
const PowerSupplyDevice* battery(const QList<PowerSupplyDevice>& devices);

// The first system battery; without one, the first empty battery slot ("BatteryInstalled" false).
std::optional<PlistValue> fromDevices(const QList<PowerSupplyDevice>& devices);
std::optional<PlistValue> read(const QString& root = QStringLiteral("/"));

} // namespace BatteryRegistry
