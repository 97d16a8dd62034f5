#pragma once

#include "platform/hwmon.h"

#include <QString>

#include <optional>

// The Mac's system-management controller as the applesmc driver publishes it under hwmon: each
// temperature input is labelled with its controller key ("TC0P"), fans are fan1, fan2 ...

// The applesmc chip under root; absent on other hardware.
std::optional<HwmonChip> findAppleSmc(const QString& root = QStringLiteral("/"));

// The fan number in an actual-speed key: "F0Ac" → 0, "F1Ac" → 1; absent for any other key.
std::optional<int> smcFanIndex(const QString& key);

// A temperature key (°C) or an actual-speed key (rpm) of the chip; absent for a key it does not
// publish or an input that cannot be read.
std::optional<double> readSmcKey(const HwmonChip& chip, const QString& key);
