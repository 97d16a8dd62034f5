#pragma once

#include "health/battery_analysis.h"

#include <QString>

#include <cstdint>
#include <optional>

// Battery and power-adapter facts of one scan; the default value is the battery-less placeholder.
struct BatteryInfo {
    bool present = false;
    std::optional<std::int64_t> designCapacity; // mAh
    std::optional<std::int64_t> maxCapacity;    // mAh, present full charge
    std::optional<std::int64_t> cycleCount;
    std::optional<double> temperatureC;
    std::optional<double> voltageV;
    bool isCharging = false;
    bool externalConnected = false;
    std::optional<std::int64_t> adapterWatts;
    std::optional<QString> appleCondition;   // the power report's condition, e.g. "Normal"
    std::optional<std::int64_t> ratedCycles; // what the model's battery is rated for
    std::optional<QString> adapterName;      // never empty
    std::optional<double> adapterVolts;
    std::optional<double> adapterAmps;
    std::optional<BatteryAnalysis> truth; // absent without a battery

    bool serviceRecommended() const;
    // macOS's own percentage, or full charge against design capacity; at most 100.
    std::optional<std::int64_t> reportedPercent() const;
    // The analysis' true percentage, else its reported one, else reportedPercent.
    std::optional<std::int64_t> healthPercent() const;
    bool needsReplacement() const;
    // A battery is installed but no health figure could be read from it: it is neither missing
    // nor judged. Every text about the battery words this case as its own.
    bool conditionUnread() const;
    // The battery's health in a line: the analysis' short line, else the reported percentage;
    // for an unread condition the words for it, in the language of the moment.
    QString healthText() const;
    static QString unreadText(); // "Có pin — chưa đọc được tình trạng"
};
