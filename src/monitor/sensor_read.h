#pragma once

#include "platform/cpu_sensors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The controller's CPU temperature keys, in the order the search tries them.
const QStringList& intelTempKeys();
// The controller key of fan 0's actual speed.
inline constexpr QStringView fanKey = u"F0Ac";

// Where the temperature comes from. Only the sensor queue changes key, tried and source; only the
// main thread touches busy.
struct SensorState {
    std::optional<TempKey> key; // the sensor that gave a valid reading; kept for good
    bool tried = false;         // the search ran at least once
    QString source;             // "SMC " + key, "IOHID" or the sensor's own name; empty at first
    bool busy = false;          // a read is in flight
};

// What one sensor read brings back to the main thread.
struct SensorResult {
    std::optional<double> tempC;
    QString source;
    std::optional<int> fanRPM;
    bool batteryRead = false; // the power sources were asked on this read
    QList<QVariantMap> powerSources;
};

// One read of the temperature and the fan for the tick numbered `tick`. A kept sensor is read
// alone; without one, the full search runs on the first read and on every 30th tick, and the
// die-average fallback is read in between. A temperature counts when 5 < t < 125 °C, a fan speed
// when 0 <= rpm < 20000. Blocking: runs on the sensor queue.
SensorResult readSensors(SensorState& state, int tick, CpuSensors& sensors);
