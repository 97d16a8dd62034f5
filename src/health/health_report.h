#pragma once

#include "health/battery_info.h"
#include "health/machine_info.h"
#include "health/ssd_info.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

struct ReportVerdict {
    QString title;
    QString detail;
};

// The result of one scan. Scores and the verdict are computed on every call, in the interface
// language current at that time.
struct HealthReport {
    MachineInfo machine;
    BatteryInfo battery;
    SSDInfo ssd;
    QDateTime scannedAt;

    // The report shown before the first scan ends and the value each scan starts from.
    static HealthReport placeholder(const QDateTime& now = QDateTime::currentDateTime());

    std::optional<std::int64_t> batteryScore() const;
    std::int64_t ssdScore() const;
    std::int64_t overallScore() const;
    ReportVerdict verdict() const;
};
