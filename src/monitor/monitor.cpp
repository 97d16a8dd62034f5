/*
 * Samples live machine figures on a timer: CPU share, memory use, network rates, temperature and
 * fans, battery charge and disk space. Each tick reads CPU, memory and network at once, and starts
 * a sensor read on a low-priority lane unless one is still running. The battery is flagged every
 * fifth tick and read with the next sensor read that starts, and the disk is read every fifteenth
 * tick. Rates come from differences with the previous counters, so the first reading only sets the
 * baseline. changed() fires once per tick and again when a sensor result arrives.
 */
#include "monitor/monitor.h"

#include "platform/disk_space.h"
#include "platform/machine_facts.h"
#include "platform/memory_info.h"
#include "platform/net_counters.h"
#include "platform/power_sources.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool isInteger(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt ||
           t == QMetaType::ULongLong;
}

// A counter that went down was reset or wrapped: it adds nothing this time.
std::uint64_t grown(std::uint64_t now, std::uint64_t before)
{
    return now >= before ? now - before : 0;
}

} // namespace

Monitor::Monitor(QObject* parent) : Monitor(Sources{}, parent) {}

Monitor::Monitor(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), sensor_(std::make_shared<SensorState>())
{
    // Empty fields fall back to defaults: the root to "/", the disk to the root, and the sensors
    // and clock to the machine's own; Sources passed in replace any of them.
    if (sources_.root.isEmpty())
        sources_.root = QStringLiteral("/");
    if (sources_.disk.isEmpty())
        sources_.disk = sources_.root;
    if (!sources_.sensors)
        sources_.sensors = machineCpuSensors(sources_.root);
    if (!sources_.clock)
        sources_.clock = steadySeconds;
    ramTotal_ = MachineFacts::installedMemory(sources_.root);
}

// A read still in flight finishes on the lane; its job goes with this object, so its result is
// dropped.
Monitor::~Monitor() = default;

void Monitor::start(double interval)
{
    // The first sample is taken at once rather than after the first period.
    tick();
    // A second start replaces the period of the one timer.
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setTimerType(Qt::CoarseTimer);
        connect(timer_, &QTimer::timeout, this, &Monitor::tick);
    }
    // Seconds become milliseconds, rounded: 2.0 gives 2000, while 0.0004 gives 0, and QTimer fires
    // a 0 ms timer whenever the event loop is free.
    timer_->start(static_cast<int>(std::lround(interval * 1000)));
}

void Monitor::tick()
{
    sampleCPU();
    sampleRAM();
    sampleNet();
    // tickCount_ is 0 on the first tick, so the battery and disk are both read then, and after
    // that on every fifth and every fifteenth tick.
    if (tickCount_ % 5 == 0)
        batteryDue_ = true; // read with the next sensor read, on the sensor queue
    sampleTemp();
    if (tickCount_ % 15 == 0)
        sampleDisk();
    ++tickCount_;
    Q_EMIT changed();
    if (onTick_)
        onTick_();
}

bool Monitor::sensorBusy() const
{
    return sensor_->busy;
}

QString Monitor::menuTitle() const
{
    QString title = QStringLiteral("CPU %1%").arg(std::lround(cpu_ * 100));
    if (tempC_)
        title += QStringLiteral(" · %1°").arg(std::lround(*tempC_));
    return title;
}

void Monitor::push(QList<double>& history, double value)
{
    history.append(value);
    if (history.size() > historyLength)
        history.remove(0, history.size() - historyLength);
}

void Monitor::sampleCPU()
{
    const auto now = readCpuTimes(sources_.root);
    if (!now)
        return;
    if (prevTicks_) {
        // The share is busy time over busy plus idle time: 30 busy ticks and 70 idle ticks give
        // 0.3.
        const std::uint64_t busy = grown(now->user, prevTicks_->user) +
                                   grown(now->system, prevTicks_->system) +
                                   grown(now->nice, prevTicks_->nice);
        const std::uint64_t idle = grown(now->idle, prevTicks_->idle);
        // If no counter grew, cpu_ keeps its last value and no point is added.
        if (busy + idle > 0) {
            cpu_ = static_cast<double>(busy) / static_cast<double>(busy + idle);
            push(cpuHistory_, cpu_);
        }
    }
    prevTicks_ = now;
}

void Monitor::sampleRAM()
{
    const auto info = readMemInfo(sources_.root);
    if (!info)
        return;
    const MemoryUse use = memoryUse(*info, readZramBytes(sources_.root));
    ramApp_ = use.app;
    ramWired_ = use.wired;
    ramCompressed_ = use.compressed;
    ramUsed_ = ramApp_ + ramWired_ + ramCompressed_;
    // A zero installed size divides by 1 instead of zero.
    push(ramHistory_, static_cast<double>(ramUsed_) / static_cast<double>(ramTotal_ ? ramTotal_ : 1));
}

void Monitor::sampleNet()
{
    const auto counters = readNetCounters(sources_.root);
    if (!counters)
        return;
    NetSample sample;
    sample.time = sources_.clock();
    std::uint64_t best = 0;
    QString bestName;
    for (const NetCounters& c : *counters) {
        sample.counters.insert(c.name, {c.rx, c.tx});
        const std::uint64_t sum = c.rx + c.tx;
        // The interface with the most bytes received plus sent names netIface_; on a tie the first
        // one read is kept, and an empty list leaves the name empty.
        if (bestName.isEmpty() || sum > best) {
            best = sum;
            bestName = c.name;
        }
    }
    netIface_ = bestName;

    if (prevNet_) {
        // Each interface against its own previous counters: one that just appeared, vanished,
        // wrapped or was reset adds nothing, so the rate is never negative and never jumps.
        std::uint64_t down = 0;
        std::uint64_t up = 0;
        for (auto it = sample.counters.cbegin(); it != sample.counters.cend(); ++it) {
            const auto before = prevNet_->counters.constFind(it.key());
            if (before == prevNet_->counters.cend())
                continue;
            down += grown(it->first, before->first);
            up += grown(it->second, before->second);
        }
        // Elapsed time is held to at least 0.1 s, so two reads close together cannot divide by
        // zero; 500,000 bytes over 2 s gives 250,000 bytes a second.
        const double dt = std::max(0.1, sample.time - prevNet_->time);
        netDown_ = static_cast<double>(down) / dt;
        netUp_ = static_cast<double>(up) / dt;
        push(downHistory_, netDown_);
        push(upHistory_, netUp_);
    }
    prevNet_ = std::move(sample);
}

void Monitor::sampleTemp()
{
    // Only one sensor read runs at a time. A tick that finds one busy skips temperature, and
    // batteryDue_ stays set for the next read.
    if (sensor_->busy)
        return;
    sensor_->busy = true;
    const bool battery = std::exchange(batteryDue_, false);
    // The job captures the shared state and plain values rather than this, so it can finish on the
    // lane without touching the monitor.
    auto job = [state = sensor_, sensors = sources_.sensors, tick = tickCount_, battery,
                root = sources_.root] {
        SensorResult result = readSensors(*state, tick, *sensors);
        if (battery) {
            result.batteryRead = true;
            result.powerSources = readPowerSources(root);
        }
        return result;
    };
    sensorRead_.start([job = std::move(job)](JobControl&) { return job(); },
                      [this](const SensorResult& result) {
                          // busy is cleared in the completion callback, so the tick after the
                          // result can start another read.
                          sensor_->busy = false;
                          applySensors(result);
                      },
                      Jobs::lane("kelvaro.sensors", QThread::LowPriority));
}

void Monitor::applySensors(const SensorResult& result)
{
    tempC_ = result.tempC;
    tempSource_ = result.source;
    fanRPM_ = result.fanRPM;
    if (tempC_)
        push(tempHistory_, *tempC_);
    if (result.batteryRead)
        applyBattery(result.powerSources);
    Q_EMIT changed();
}

void Monitor::applyBattery(const QList<QVariantMap>& sources)
{
    bool present = false;
    for (const QVariantMap& d : sources) {
        const QVariant current = d.value(QStringLiteral("Current Capacity"));
        const QVariant max = d.value(QStringLiteral("Max Capacity"));
        const QVariant type = d.value(QStringLiteral("Type"));
        const bool internal = type.typeId() == QMetaType::QString && type.toString() == u"InternalBattery";
        if (!internal)
            continue;
        // An internal battery with an unreadable level does not end the search; a later readable
        // one, or the end of the list, decides the outcome.
        if (!isInteger(current) || !isInteger(max) || max.toLongLong() < 1) {
            // Installed without a level: there, but its charge unread.
            const QVariant isPresent = d.value(QStringLiteral("Is Present"));
            present = present || (isPresent.typeId() == QMetaType::Bool && isPresent.toBool());
            continue;
        }
        batteryPresent_ = true;
        // Charge is a rounded share of max capacity: 45 of 60 gives 75.
        batteryPercent_ = static_cast<int>(std::lround(static_cast<double>(current.toLongLong()) /
                                                       static_cast<double>(max.toLongLong()) * 100));
        const QVariant charging = d.value(QStringLiteral("Is Charging"));
        batteryCharging_ = charging.typeId() == QMetaType::Bool && charging.toBool();
        const QVariant left = d.value(QStringLiteral("Time to Empty"));
        const long long minutes = isInteger(left) ? left.toLongLong() : -1;
        // No time left is kept while charging, or when the figure is missing or below one minute.
        if (minutes < 1 || batteryCharging_)
            batteryMinutesLeft_.reset();
        else
            batteryMinutesLeft_ = static_cast<int>(minutes);
        return;
    }
    // Reached only when no internal battery had a readable level; the percentage clears, and
    // presence rests on any Is Present flag.
    batteryPresent_ = present;
    batteryPercent_.reset();
}

void Monitor::sampleDisk()
{
    const auto space = diskSpace(sources_.disk);
    // A failed read keeps the last disk figures.
    if (!space)
        return;
    ssdTotal_ = space->total;
    ssdFree_ = space->available;
}
