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
    // Whether the scan read anything to score: a battery score or a drive reading beyond its size
    // (a S.M.A.R.T. status or record). Without one the overall score says nothing.
    bool hasScoreReading() const;
    // The overall score as every screen, export and record shows it: absent without a reading.
    std::optional<std::int64_t> knownScore() const;
    // In place of an absent score: a short title and the reason, which names an installed
    // battery as unread rather than missing.
    static QString unreadScoreTitle();
    static QString unreadScoreText(bool batteryPresent);
    // Until the first scan ends there is no reading: "Đang đọc…", and what a screen built from the
    // report says in place of its figures.
    static QString readingTitle();
    static QString readingText();
    ReportVerdict verdict() const;
};
