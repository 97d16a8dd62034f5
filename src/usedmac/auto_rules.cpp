/*
 * Applies the automatic readings to the records map. Each rule reads a step's record by value,
 * changes it, and writes it back under the step's raw value. autoSet never overrides a result
 * already present, so whichever rule or user choice sets a step first wins, while setNote and
 * addNote only touch notes. lock and security both write to the lock step, so the order they run
 * in decides whose note is added.
 */
#include "usedmac/auto_rules.h"

namespace AutoRules {

StepRecord rec(const StepRecords& records, UsedStep step)
{
    // A step with no entry yields a default-constructed record.
    return records.value(rawValue(step));
}

void autoSet(StepRecords& records, UsedStep step, StepResult result)
{
    StepRecord r = rec(records, step);
    // Example: a step the user already marked fail stays fail even when a reading would pass it.
    if (r.result != StepResult::none)
        return;
    r.result = result;
    records.insert(rawValue(step), r);
}

void setNote(StepRecords& records, UsedStep step, const QString& note)
{
    StepRecord r = rec(records, step);
    r.note = note;
    records.insert(rawValue(step), r);
}

void addNote(StepRecords& records, UsedStep step, ShownText note)
{
    StepRecord r = rec(records, step);
    r.added.append(std::move(note));
    records.insert(rawValue(step), r);
}

void info(StepRecords& records, const MachineInfo& machine)
{
    if (!machine.chip.isEmpty())
        autoSet(records, UsedStep::info, StepResult::pass);
}

void lock(StepRecords& records, const LockStatus& reading)
{
    const MDMVerdict verdict = reading.verdict();
    // Bypassed management counts as managed, so it fails the lock step just as enrolment does.
    const bool managed = verdict == MDMVerdict::managed || verdict == MDMVerdict::bypassed;
    if (reading.activation == TriState::yes || managed)
        autoSet(records, UsedStep::lock, StepResult::fail);
    else if (reading.activation == TriState::no && verdict == MDMVerdict::clean)
        autoSet(records, UsedStep::lock, StepResult::pass);
    // Only an empty note list gets the short MDM text, so if security() already added its
    // headline, this note is skipped.
    if (verdict != MDMVerdict::clean && rec(records, UsedStep::lock).added.isEmpty())
        addNote(records, UsedStep::lock, ShownText([reading] { return reading.mdmShort(); }));
}

void security(StepRecords& records, const SecurityStatus& reading)
{
    // The rule needs management traces and protection off or partial; with any other protection
    // value the lock step is left alone.
    if (!reading.mdmSigns || (reading.sip != OnOff::off && reading.sip != OnOff::partial))
        return;
    autoSet(records, UsedStep::lock, StepResult::fail);
    // The checks' notes and the headline are made in the same language here.
    if (!rec(records, UsedStep::lock).addedText().contains(reading.headline()))
        addNote(records, UsedStep::lock, ShownText([reading] { return reading.headline(); }));
}

void battery(StepRecords& records, const BatteryInfo& battery)
{
    if (!battery.present) {
        autoSet(records, UsedStep::battery, StepResult::skip);
        return;
    }
    // Without a readable health percentage no result is set, even when the battery is tampered.
    const auto percent = battery.healthPercent();
    if (!percent)
        return;
    const bool tampered = battery.truth && battery.truth->verdict == BatteryVerdict::tampered;
    // Example: 85 % with no tampering and no replacement due passes; 79 % fails.
    const bool bad = *percent < 80 || tampered || battery.needsReplacement();
    autoSet(records, UsedStep::battery, bad ? StepResult::fail : StepResult::pass);
    if (tampered && rec(records, UsedStep::battery).added.isEmpty())
        addNote(records, UsedStep::battery,
                ShownText([truth = *battery.truth] { return truth.alertLine(); }));
}

void wireless(StepRecords& records, const WifiReading& wifi, const BluetoothReading& bluetooth)
{
    if (wifi.state == WifiReading::State::on && bluetooth.state == BluetoothReading::State::on)
        autoSet(records, UsedStep::wireless, StepResult::pass);
}

void thermal(StepRecords& records, std::optional<double> tempC)
{
    // Example: 94.9 passes and 95.0 fails.
    if (tempC)
        autoSet(records, UsedStep::thermal, *tempC < 95.0 ? StepResult::pass : StepResult::fail);
}

} // namespace AutoRules
