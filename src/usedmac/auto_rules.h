#pragma once

#include "health/battery_info.h"
#include "health/machine_info.h"
#include "security/lock_status.h"
#include "security/security_status.h"
#include "usedmac/step_record.h"
#include "usedmac/used_step.h"
#include "usedmac/wireless_reading.h"

#include <QMap>

#include <optional>

// The inspection's records, one per touched step, keyed by the step's raw value.
using StepRecords = QMap<int, StepRecord>;

// The rules that turn the automatic readings into step results and notes. A result is only ever
// set on a step that has none; the checks' notes are written whatever the result, beside the
// user's words and made from the reading each time they are read.
namespace AutoRules {

StepRecord rec(const StepRecords& records, UsedStep step);
// Stores result when the step has none yet, keeping its notes.
void autoSet(StepRecords& records, UsedStep step, StepResult result);
// Stores the user's note, keeping the step's result and the checks' notes.
void setNote(StepRecords& records, UsedStep step, const QString& note);
// Adds a note of the checks, keeping the rest of the record.
void addNote(StepRecords& records, UsedStep step, ShownText note);

// info: pass once the chip is known.
void info(StepRecords& records, const MachineInfo& machine);
// lock: Activation Lock on or management fails, off and clean passes; the short MDM text as the
// checks' note unless clean or the checks noted something already.
void lock(StepRecords& records, const LockStatus& reading);
// lock: management traces with system protection off or partial fail it; the headline is added
// to the checks' notes once.
void security(StepRecords& records, const SecurityStatus& reading);
// battery: skip without one; fail under 80 %, tampered or due for replacement; else pass.
void battery(StepRecords& records, const BatteryInfo& battery);
// wireless: pass when both radios are on; nothing else.
void wireless(StepRecords& records, const WifiReading& wifi, const BluetoothReading& bluetooth);
// thermal: pass under 95 °C, fail from 95 °C; nothing without a temperature.
void thermal(StepRecords& records, std::optional<double> tempC);

} // namespace AutoRules
