#pragma once

#include "foundation/ink.h"
#include "health/health_report.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What the health screen's overview tab shows of one report: texts, figures and levels. Pure;
// texts in the interface language of the moment. A ring's or bar's colour is its band: ok green,
// warn orange, bad red.
namespace OverviewRules {

// The header's sub-line: chip, memory, macOS and the scan time, empty parts left out.
QString subLine(const HealthReport& r);

// The overall score's band: above 79 ok, below 60 bad, else warn.
Level scoreBand(std::int64_t score);

// The score card: the overall score with the verdict; without anything scored (no battery and an
// unread drive) no score and a title saying so.
struct ScoreCard {
    std::optional<std::int64_t> score;
    QString title;
    QString detail;
};
ScoreCard scoreCard(const HealthReport& r);

// The battery card: the health figure of an installed battery ("—" in the neutral colour while its
// condition is unread), else the mains-power block.
struct BatteryCard {
    bool hasFigure = false;
    QString figure;             // "87%", or "—"
    std::optional<Level> level; // absent: neutral (the health was never read)
    QString caption;            // "dung lượng còn lại · 312 lần sạc"
    double bar = 0;
    QString pill; // empty: no pill
    Level pillLevel = Level::ok;
    QString plugTitle; // the mains-power block
    QString plugText;
};
BatteryCard batteryCard(const HealthReport& r);

// The SSD card: life left from a readable S.M.A.R.T. log, else the status word over the used space.
struct SSDCard {
    QString figure;
    std::optional<Level> level; // absent: neutral (the status was never read)
    QString caption;
    double bar = 0;
    Level barBand = Level::ok;
    QString pill; // free space; empty when the drive was not measured
    Level pillLevel = Level::ok;
};
SSDCard ssdCard(const HealthReport& r);

// Free space below 15 % of a known total.
bool lowSpace(const SSDInfo& ssd);
// Free space as a whole percentage, 100 for an unknown total.
std::int64_t freePercent(const SSDInfo& ssd);

struct Row {
    QString label;
    QString value;
    bool operator==(const Row&) const = default;
};
// Serial, model identifier, processor, and the battery temperature (or the memory without a battery).
QList<Row> machineRows(const HealthReport& r);

// The disk-space card: total, used and free, and the link under them.
struct DiskCard {
    QString total;
    QString used;
    QString free;
    bool low = false; // the free figure in the warn colour
    QString link;
};
DiskCard diskCard(const SSDInfo& ssd);

// The valuation call-out.
QString valuationTitle(const QString& marketingName);
QString valuationText();
QString valuationButton();

} // namespace OverviewRules
