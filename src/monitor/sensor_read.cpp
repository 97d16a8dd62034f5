/*
 * Reads the CPU temperature and the fan speed for one tick on the sensor queue. SensorState
 * remembers between calls which sensor to use and whether the search has run.
 */
#include "monitor/sensor_read.h"

#include <cmath>

const QStringList& intelTempKeys()
{
    static const QStringList keys = {
        QStringLiteral("TC0P"), QStringLiteral("TC0D"), QStringLiteral("TC0E"), QStringLiteral("TC0F"),
        QStringLiteral("TC0H"), QStringLiteral("TCXC"), QStringLiteral("TCXc"), QStringLiteral("TC1C"),
    };
    return keys;
}

namespace {

const QString dieSource = QStringLiteral("IOHID");

// Both bounds are exclusive: 5.0 and 125.0 are rejected.
bool validTemp(const std::optional<double>& t)
{
    return t && *t > 5 && *t < 125;
}

} // namespace

SensorResult readSensors(SensorState& state, int tick, CpuSensors& sensors)
{
    SensorResult out;
    // A kept key is the only sensor read; an invalid reading leaves tempC empty but keeps the key.
    if (state.key) {
        const auto t = sensors.readTemperature(state.key->id);
        if (validTemp(t))
            out.tempC = t;
    } else if (state.tried && tick % 30 != 0) {
        if (state.source == dieSource)
            out.tempC = sensors.readDieTemperature();
    } else {
        // tried is set before the search, so a search that finds nothing still waits 30 ticks
        // before it runs again.
        state.tried = true;
        const QList<TempKey> keys = sensors.temperatureKeys(intelTempKeys());
        for (const TempKey& key : keys) {
            const auto t = sensors.readTemperature(key.id);
            if (validTemp(t)) {
                out.tempC = t;
                state.key = key;
                state.source = key.source;
                break;
            }
        }
        if (!state.key) {
            if (const auto t = sensors.readDieTemperature()) {
                out.tempC = t;
                state.source = dieSource;
            }
        }
    }
    // The source is reported even when this read brought no temperature.
    out.source = state.source;

    const auto rpm = sensors.readFan(fanKey.toString());
    // The speed is rounded to the nearest whole number: 1849.6 gives 1850.
    if (rpm && *rpm >= 0 && *rpm < 20000)
        out.fanRPM = static_cast<int>(std::lround(*rpm));
    return out;
}
