#pragma once

#include "foundation/ink.h"
#include "health/battery_info.h"
#include "health/machine_info.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What the health screen's battery tab shows of one report's battery: figures, texts and levels.
// Pure; texts in the interface language of the moment.
namespace BatteryTabRules {

// The header's sub-line: the Mac's name and model identifier.
QString subtitle(const MachineInfo& m);

// The health the ring shows: the analysis' true figure, else its reported one, else the capacity
// ratio; absent when none is known.
std::optional<std::int64_t> shownHealth(const BatteryInfo& b);
// Above 79 ok, 60 to 79 warn, below 60 bad.
Level healthBand(std::int64_t health);
// "91%", or "—" for an unknown figure.
QString percentText(const std::optional<std::int64_t>& value);
// Under the ring's figure: "thực tế" for the analysis' own figure, else "còn lại".
QString ringCaption(const BatteryInfo& b);

// The verdict card's pill, headline and sentence. An installed battery whose condition is unread
// has no pill and a sentence saying so.
struct Verdict {
    QString pill; // empty: no pill
    Level pillLevel = Level::ok;
    QString headline;
    bool headlineBad = false; // tampered figures: the headline in the bad colour
    QString detail;           // empty when there is nothing to say
};
Verdict verdict(const BatteryInfo& b);

// The figures card: what macOS reports beside what the analysis works out.
std::optional<std::int64_t> actualFigure(const BatteryInfo& b);
bool tampered(const BatteryInfo& b);
std::optional<Level> actualLevel(const BatteryInfo& b); // absent: neutral
QString actualCaption(const BatteryInfo& b);

struct Row {
    QString label;
    QString value;
    bool operator==(const Row&) const = default;
};
// The battery figures: the analysis' facts and the voltage, or four fixed rows without an analysis.
QList<Row> figureRows(const BatteryInfo& b);
QList<Row> techRows(const BatteryInfo& b);
// "12,50 V" ("12.50 V" in English), "—" when unknown.
QString voltageText(const std::optional<double>& volts);
// Charging, plugged in or on battery, with the adapter's wattage when known.
QString stateText(const BatteryInfo& b);

QString techButtonTitle(bool showTech);
QString copyButtonTitle(bool copied);

// The page of a Mac without a battery.
QString noBatteryTitle();
QString noBatteryText(const QString& marketingName);

} // namespace BatteryTabRules
