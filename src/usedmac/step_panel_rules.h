#pragma once

#include "foundation/ink.h"
#include "health/health_report.h"
#include "security/lock_status.h"

#include <QList>
#include <QString>

#include <optional>

// What the reading panels of the inspection's step cards show: pure, texts in the interface
// language of the moment.
namespace StepPanelRules {

struct Row {
    QString label;
    QString value;

    bool operator==(const Row&) const = default;
};

// A text with the severity it is drawn in; none: the default colour.
struct LevelText {
    QString text;
    std::optional<Level> level;

    bool operator==(const LevelText&) const = default;
};

// "%@ lần sạc", or "—" without a cycle count.
QString cycles(const BatteryInfo& battery);

// The machine facts: model, chip, memory, SSD, battery, system version, serial; "—" for what is
// unknown, and "Đang đọc…" for each until the report was scanned.
QList<Row> infoRows(const HealthReport& report, bool scanned);

// How serious a management verdict is: managed and bypassed bad, clean ok, the rest warn.
Level mdmLevel(MDMVerdict verdict);
// The lock panel's two values; "Đang đọc…" before a reading.
LevelText mdmValue(const std::optional<LockStatus>& status);
QString activationValue(const std::optional<LockStatus>& status);

// The full serial number, "—" when unread.
QString serialText(const MachineInfo& machine);

// The battery panel. Before the first scan it only says it is reading; a battery without any
// percentage shows "—" and gives no advice.
struct BatteryPanel {
    enum class Kind { reading, noBattery, battery };
    Kind kind = Kind::reading;
    QString sentence;                  // reading and noBattery: the one text
    std::optional<std::int64_t> pct;   // health percentage
    QString pctText;                   // "87%", or "—"
    std::optional<Level> pctLevel;     // none with no percentage
    std::optional<LevelText> reported; // "máy báo 92%" beside it (warn when tampered)
    QString capacity;                  // "dung lượng tối đa · …"
    std::optional<LevelText> headline; // the analysis' verdict
    QString advice;                    // empty with no percentage

    bool operator==(const BatteryPanel&) const = default;
};
BatteryPanel batteryPanel(const HealthReport& report, bool scanned);

// The diagnostics step's panel: do it last, as the start-up test restarts the machine (named as a
// Mac's own only on a Mac).
QString diagnosticsNote(const MachineInfo& machine);

// The live CPU figures: load, temperature, fan. A figure that is no finite number shows "—".
QList<Row> thermalRows(double cpu, std::optional<double> tempC, std::optional<int> fanRPM);

// Rounded half away from zero; none for a figure that is not finite.
std::optional<long long> whole(double value);

} // namespace StepPanelRules
