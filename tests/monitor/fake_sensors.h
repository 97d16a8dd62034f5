#pragma once

#include "platform/cpu_sensors.h"

#include <QHash>
#include <QSemaphore>

#include <atomic>

// Sensors with set readings: controller keys by name, a die average and fan 0. With `gate` set,
// every fan read waits for a release, so a read can be held in flight.
class FakeSensors : public CpuSensors {
public:
    QHash<QString, std::optional<double>> smc;
    std::optional<double> die;
    std::optional<double> fan;
    int searches = 0;
    int dieReads = 0;
    QStringList fanKeys;
    QSemaphore* gate = nullptr;
    std::atomic<int> reads{0};

    QList<TempKey> temperatureKeys(const QStringList& smcKeys) override
    {
        ++searches;
        QList<TempKey> keys;
        for (const QString& k : smcKeys)
            keys.append({k, QStringLiteral("SMC ") + k});
        return keys;
    }
    std::optional<double> readTemperature(const QString& id) override { return smc.value(id); }
    std::optional<double> readDieTemperature() override
    {
        ++dieReads;
        return die;
    }
    std::optional<double> readFan(const QString& key) override
    {
        fanKeys.append(key);
        if (gate)
            gate->acquire();
        ++reads;
        return fan;
    }
};
