/*
 * Fixed health reports for the inspection tests. plainBattery gives a battery whose health comes
 * only from its capacities, and analysedBattery gives one that carries a verdict. macWith puts
 * either battery into a placeholder report with one fixed machine and SSD. recordsOf turns step
 * and record pairs into StepRecords keyed by each step's raw value.
 */
#pragma once

#include "health/health_report.h"
#include "usedmac/auto_rules.h"

#include <optional>

// Health reports for the inspection's screens and sheet.

// A laptop's battery without an analysis: health from its capacities, when both are given.
inline BatteryInfo plainBattery(std::optional<std::int64_t> design, std::optional<std::int64_t> max,
                                std::optional<std::int64_t> cycles)
{
    BatteryInfo b;
    b.present = true;
    b.designCapacity = design;
    b.maxCapacity = max;
    b.cycleCount = cycles;
    return b;
}

// A battery judged against the model table.
inline BatteryInfo analysedBattery(std::optional<std::int64_t> truePct,
                                   std::optional<std::int64_t> reportedPct, BatteryVerdict verdict,
                                   std::optional<std::int64_t> cycles)
{
    BatteryInfo b;
    b.present = true;
    b.cycleCount = cycles;
    BatteryAnalysis a;
    a.facts.present = true;
    a.truePct = truePct;
    a.reportedPct = reportedPct;
    a.verdict = verdict;
    // Only the tampered verdict gets a cyclesReset signal, at the bad level; every other verdict
    // leaves the signal list empty.
    if (verdict == BatteryVerdict::tampered)
        a.signals.append(BatterySignal{QStringLiteral("cyclesReset"), BatteryLevel::bad, true, {}, {}});
    b.truth = a;
    return b;
}

inline HealthReport macWith(BatteryInfo battery)
{
    HealthReport r = HealthReport::placeholder();
    r.machine.givenName = QStringLiteral("MacBook Pro");
    r.machine.modelIdentifier = QStringLiteral("MacBookPro18,3");
    r.machine.chip = QStringLiteral("Apple M1 Pro");
    r.machine.memory = QStringLiteral("16 GB");
    r.machine.serial = QStringLiteral("C02XK1ABJGH5");
    // The masked serial is derived from the serial set just above, so the two always match.
    r.machine.serialMasked = MachineInfo::maskSerial(r.machine.serial);
    r.ssd.totalBytes = 512'000'000'000;
    r.ssd.model = QStringLiteral("APPLE SSD AP0512R");
    r.ssd.smartStatus = QStringLiteral("Verified");
    r.battery = std::move(battery);
    return r;
}

inline StepRecords recordsOf(std::initializer_list<std::pair<UsedStep, StepRecord>> entries)
{
    StepRecords records;
    for (const auto& [step, record] : entries)
        records.insert(rawValue(step), record);
    return records;
}
