#pragma once

#include "health/health_report.h"
#include "security/lock_status.h"
#include "security/security_status.h"
#include "usedmac/auto_rules.h"
#include "usedmac/used_step.h"
#include "usedmac/wireless_reading.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class HealthModel;
class UsedMacModel;

// One row of the start screen's automatic results. Without a level the reading is either on its
// way (pending: a spinner) or final but unknown (a grey circle).
struct AutoRow {
    QString title;
    QString detail;
    std::optional<Level> lv;
    bool pending = false;
    std::optional<UsedStep> step; // what a click opens
    bool opensSecurity = false;   // without a step: a click opens the security screen

    bool operator==(const AutoRow&) const = default;
};

// What the start screen reads, as plain values.
struct StartFacts {
    HealthReport report = HealthReport::placeholder();
    bool reportScanned = false; // false while the report is the launch placeholder
    std::optional<LockStatus> lock;
    std::optional<SecurityStatus> security;
    WifiReading wifi;
    BluetoothReading bluetooth;
    std::optional<bool> camPresent;
    std::optional<bool> micPresent;
    std::optional<QDateTime> autoRanAt;
    int usbCount = 0;
    QString adapter;
    std::optional<double> tempC;
    std::optional<int> fanRPM;

    // tempC and fanRPM: the live monitor's readings, none without one.
    static StartFacts read(const HealthModel& health, const UsedMacModel& um, std::optional<double> tempC,
                           std::optional<int> fanRPM);
};

// The start screen of the used-Mac inspection: pure, texts in the interface language of the moment.
namespace UsedMacStartRules {

// The nine automatic rows, always in this order.
QList<AutoRow> rows(const StartFacts& facts);

// The hands-on tests the second card offers, in this order.
const std::array<UsedStep, 6>& manual();
// Of those, how many have a result (a note alone does not count).
int manualDone(const StepRecords& records);
// The one-line hint of a hands-on step; empty for the others.
QString manualHint(UsedStep step);
// A tile's state: pass ok, fail bad, skip warn, none no level.
std::optional<Level> tileLevel(StepResult result);
// "Thử →", or "Thử lại →" once the step has a result.
QString tryLabel(StepResult result);

// The steps worth naming beyond the hands-on tests; the start-up test only on a Mac.
QString moreSteps(const MachineInfo& machine);

QString runTitle(bool running);
// "lúc 10:30".
QString ranAt(const QDateTime& when);

} // namespace UsedMacStartRules
