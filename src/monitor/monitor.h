#pragma once

#include "foundation/job.h"
#include "monitor/sensor_read.h"
#include "platform/cpu_sensors.h"
#include "platform/cpu_times.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The machine's live figures, sampled on a repeating timer: CPU load, memory, network rates,
// CPU temperature and fan, battery charge and free space on "/", each with a five-minute history.
// Lives on the main thread and changes only there; sensor, fan and battery reads, which can
// block on slow hardware, run on one serial sensor queue.
class Monitor final : public QObject {
    Q_OBJECT

public:
    // Where the figures come from; the defaults read the running machine.
    struct Sources {
        QString root = QStringLiteral("/");  // folder that holds proc/ and sys/
        QString disk;                        // volume to measure; empty: root
        std::shared_ptr<CpuSensors> sensors; // empty: the machine's sensors under root
        std::function<double()> clock;       // monotonic seconds; empty: the steady clock
    };

    static constexpr int historyLength = 150;

    explicit Monitor(QObject* parent = nullptr);
    explicit Monitor(Sources sources, QObject* parent = nullptr);
    ~Monitor() override;

    // Runs one tick at once, then one every `interval` seconds.
    void start(double interval);
    // One sample; main thread only.
    void tick();
    // "CPU 23%", or "CPU 23% · 61°" with a temperature.
    QString menuTitle() const;
    // Called at the end of every tick.
    void setOnTick(std::function<void()> hook) { onTick_ = std::move(hook); }

    double cpu() const { return cpu_; }
    const QList<double>& cpuHistory() const { return cpuHistory_; }
    std::uint64_t ramUsed() const { return ramUsed_; }
    std::uint64_t ramApp() const { return ramApp_; }
    std::uint64_t ramWired() const { return ramWired_; }
    std::uint64_t ramCompressed() const { return ramCompressed_; }
    const QList<double>& ramHistory() const { return ramHistory_; }
    // The installed memory, read at creation: the total every screen names.
    std::uint64_t ramTotal() const { return ramTotal_; }
    std::optional<double> tempC() const { return tempC_; }
    const QString& tempSource() const { return tempSource_; }
    const QList<double>& tempHistory() const { return tempHistory_; }
    std::optional<int> fanRPM() const { return fanRPM_; }
    double netDown() const { return netDown_; }
    double netUp() const { return netUp_; }
    const QList<double>& downHistory() const { return downHistory_; }
    const QList<double>& upHistory() const { return upHistory_; }
    const QString& netIface() const { return netIface_; }
    // An internal battery is installed, whether or not it gives its level.
    bool batteryPresent() const { return batteryPresent_; }
    std::optional<int> batteryPercent() const { return batteryPercent_; }
    bool batteryCharging() const { return batteryCharging_; }
    std::optional<int> batteryMinutesLeft() const { return batteryMinutesLeft_; }
    std::int64_t ssdFree() const { return ssdFree_; }
    std::int64_t ssdTotal() const { return ssdTotal_; }
    int tickCount() const { return tickCount_; }
    // A sensor read is in flight.
    bool sensorBusy() const;

Q_SIGNALS:
    // Published figures changed: after every tick and when a sensor read arrives.
    void changed();

private:
    void sampleCPU();
    void sampleRAM();
    void sampleNet();
    void sampleTemp();
    void sampleDisk();
    void applySensors(const SensorResult& result);
    void applyBattery(const QList<QVariantMap>& sources);
    static void push(QList<double>& history, double value);

    struct NetSample {
        QHash<QString, std::pair<std::uint64_t, std::uint64_t>> counters; // name → (rx, tx)
        double time = 0;
    };

    Sources sources_;

    double cpu_ = 0;
    QList<double> cpuHistory_;
    std::uint64_t ramUsed_ = 0;
    std::uint64_t ramApp_ = 0;
    std::uint64_t ramWired_ = 0;
    std::uint64_t ramCompressed_ = 0;
    QList<double> ramHistory_;
    std::uint64_t ramTotal_ = 0;
    std::optional<double> tempC_;
    QString tempSource_;
    QList<double> tempHistory_;
    std::optional<int> fanRPM_;
    double netDown_ = 0;
    double netUp_ = 0;
    QList<double> downHistory_;
    QList<double> upHistory_;
    QString netIface_;
    bool batteryPresent_ = false;
    std::optional<int> batteryPercent_;
    bool batteryCharging_ = false;
    std::optional<int> batteryMinutesLeft_;
    std::int64_t ssdFree_ = 0;
    std::int64_t ssdTotal_ = 0;
    std::optional<CpuTimes> prevTicks_;
    std::optional<NetSample> prevNet_;
    QTimer* timer_ = nullptr;
    int tickCount_ = 0;
    std::function<void()> onTick_;
    std::shared_ptr<SensorState> sensor_;
    bool batteryDue_ = false;
    // One read at a time on the sensor lane; a read stuck in a driver never holds up quitting.
    Job<SensorResult> sensorRead_{this};
};
