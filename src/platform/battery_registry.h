#pragma once

#include "foundation/plist_value.h"

#include <QString>

#include <optional>

// The system battery's record in the shape of the "AppleSmartBattery" registry entry: the same keys,
// units (mAh, mV, mA, hundredths of a degree) and kinds. Only facts the system really reports are
// present. Absent when the machine under `root` has no system battery.
namespace BatteryRegistry {

std::optional<PlistValue> read(const QString& root = QStringLiteral("/"));

} // namespace BatteryRegistry
