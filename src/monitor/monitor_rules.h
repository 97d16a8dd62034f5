#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class Monitor;

// The monitor screen's figures: the monitor's readings at one moment, with the machine's active
// processors.
struct MonitorFigures {
    double cpu = 0;
    QList<double> cpuHistory;
    int processors = 1;
    std::uint64_t ramUsed = 0;
    std::uint64_t ramApp = 0;
    std::uint64_t ramWired = 0;
    std::uint64_t ramCompressed = 0;
    std::uint64_t ramTotal = 0; // installed memory (Monitor::ramTotal)
    QList<double> ramHistory;
    std::optional<double> tempC;
    QString tempSource;
    QList<double> tempHistory;
    std::optional<int> fanRPM;
    double netDown = 0;
    double netUp = 0;
    QList<double> downHistory;
    QList<double> upHistory;
    QString netIface;
    bool batteryPresent = false; // installed, with or without a level
    std::optional<int> batteryPercent;
    bool batteryCharging = false;
    std::optional<int> batteryMinutesLeft;
    std::int64_t ssdFree = 0;
    std::int64_t ssdTotal = 0;

    static MonitorFigures read(const Monitor& m, int processors);
};

// What the monitor screen says, as texts of the figures.
namespace MonitorRules {

QString cpuValue(double cpu);
QString cpuSub(int processors);
// Used and total memory in GiB: "9,5 / 16 GB".
QString ramValue(std::uint64_t used, std::uint64_t total);
QString ramSub(std::uint64_t app, std::uint64_t wired, std::uint64_t compressed);
QString tempValue(double tempC);
// "Fan 1.850 rpm".
QString fanLine(int rpm);
// The fan line under the temperature: its speed, or that it cannot be read.
QString fanSub(std::optional<int> rpm);
// The temperature line turns orange from 85 °C.
bool hot(double tempC);
QString netTitle(const QString& iface);
QString downRate(double rate);
QString upRate(double rate);
// The one scale of both network lines: the largest rate of either, at least 1.
double netMax(const QList<double>& down, const QList<double>& up);

struct Row {
    QString label;
    QString value;
};
// Free SSD space, battery and temperature source.
QList<Row> readings(const MonitorFigures& f);
// An installed battery that gives no charge level.
QString batteryLevelUnread();
// The charge with its state; without a level, an installed battery is unread and only a machine
// without one has no battery.
QString batteryValue(bool present, std::optional<int> percent, bool charging, std::optional<int> minutesLeft);

} // namespace MonitorRules
