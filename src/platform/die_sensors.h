#pragma once

#include "platform/hwmon.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The processor's die temperature sensors under hwmon: coretemp's per-core inputs ("Core 0" ...),
// k10temp's and zenpower's per-die inputs ("Tccd1" ...), or their single "Tdie" where a chip has no
// per-die ones. Package and control temperatures ("Package id 0", "Tctl") are not die sensors.
QStringList dieTemperatureInputs(const QList<HwmonChip>& chips);

// The mean of the readings above 0 and below 130 °C; absent when none is.
std::optional<double> meanDieTemperature(const QStringList& inputs);
