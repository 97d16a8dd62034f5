#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A CPU temperature sensor that can be read again and again: the id that readTemperature takes
// and the text that names it to the user ("SMC TC0P", "coretemp Package id 0").
struct TempKey {
    QString id;
    QString source;
};

// The machine's CPU temperature and fan sensors. Any call may block on slow hardware: call them
// only from the live sampler's sensor queue, one at a time.
class CpuSensors {
public:
    virtual ~CpuSensors() = default;
    // The sensors that can give the CPU temperature, in the order to try them. smcKeys are the
    // system-management-controller keys wanted, most wanted first.
    virtual QList<TempKey> temperatureKeys(const QStringList& smcKeys) = 0;
    // °C; absent when the sensor cannot be read.
    virtual std::optional<double> readTemperature(const QString& id) = 0;
    // The averaged die temperature of a machine that has no fixed CPU sensor; absent when it has
    // no such average.
    virtual std::optional<double> readDieTemperature() = 0;
    // Revolutions per minute of the fan that a controller key names ("F0Ac" is fan 0).
    virtual std::optional<double> readFan(const QString& smcKey) = 0;
};

// The running machine's sensors, read under root.
std::shared_ptr<CpuSensors> machineCpuSensors(const QString& root = QStringLiteral("/"));
