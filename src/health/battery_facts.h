#pragma once

#include "foundation/plist_value.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// A manufacture date as the battery records it: no calendar, no time zone.
struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The raw figures of the battery's registry record and the power report, one flat record.
// Capacities in mAh, voltages in mV, currents in mA (negative while discharging).
struct BatteryFacts {
    bool present = false;
    bool appleSilicon = false;
    std::optional<std::int64_t> designIO;
    std::optional<std::int64_t> designBD;
    std::optional<std::int64_t> rawMax;
    std::optional<std::int64_t> nominal;
    std::optional<std::int64_t> maxCapField; // percent on Apple silicon, mAh on Intel
    std::optional<std::int64_t> rawCurrent;
    QList<std::int64_t> qmax;
    std::optional<std::int64_t> cycles;
    std::optional<std::int64_t> designCycles;
    std::optional<double> tempC;
    std::optional<std::int64_t> voltageMV;
    std::optional<std::int64_t> amperageMA;
    QList<std::int64_t> cellMV;
    std::optional<std::int64_t> permanentFailure;
    std::optional<QString> serial;
    std::optional<QString> manufacturer;
    std::optional<QString> deviceName;
    std::optional<DateParts> mfg;
    std::optional<std::int64_t> spMaxPct;
    std::optional<QString> condition;
    bool isCharging = false;
    bool external = false;
    bool fullyCharged = false;
    std::optional<std::int64_t> adapterWatts;

    // The present full-charge capacity in mAh.
    std::optional<std::int64_t> realMAh() const;
};

namespace BatteryTruth {

// The "AppleSmartBattery" record of the machine under `root`; absent when there is no battery.
std::optional<PlistValue> readIORegistry(const QString& root = QStringLiteral("/"));

// The facts of a registry record and (optionally) the parsed "SPPowerDataType" report.
// Without a registry record: the empty record, whatever the report holds.
BatteryFacts parse(const std::optional<PlistValue>& registry, const std::optional<PlistValue>& profiler);

// The battery condition text of the power report: the last health item that carries one.
// The scanner's condition and `parse` both read it here, so they always agree.
std::optional<QString> profilerCondition(const PlistValue& profiler);

// Value readers; each takes one value of any kind.
std::optional<std::int64_t> num(const PlistValue& value);
QList<std::int64_t> nums(const PlistValue& value);
std::optional<QString> str(const PlistValue& value);
std::optional<DateParts> decodeDate(const PlistValue& value);

// The display name of a cell maker code.
QString makerName(const QString& code);

} // namespace BatteryTruth
