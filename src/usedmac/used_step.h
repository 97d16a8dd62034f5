#pragma once

#include "health/machine_info.h"

#include <QString>

#include <array>
#include <optional>

// The fifteen steps of the used-Mac inspection, raw values 0 to 14 in this order.
enum class UsedStep {
    info,
    lock,
    serial,
    battery,
    display,
    keyboard,
    trackpad,
    ports,
    speakers,
    mic,
    camera,
    wireless,
    thermal,
    diagnostics,
    body,
};

inline constexpr int kUsedStepCount = 15;

inline std::optional<UsedStep> usedStepFromRaw(int raw)
{
    if (raw < 0 || raw >= kUsedStepCount)
        return std::nullopt;
    return static_cast<UsedStep>(raw);
}

inline int rawValue(UsedStep step)
{
    return static_cast<int>(step);
}

namespace UsedSteps {

const std::array<UsedStep, kUsedStepCount>& allCases();

// Texts in the interface language at the time of asking. The start-up test is named "Apple
// Diagnostics", as written, only on a Mac.
QString title(UsedStep step, const MachineInfo& machine);
QString icon(UsedStep step); // symbol name
// The matching section label of the maker's inspection checklist article ("Bước 3").
QString dovrek(UsedStep step);
// What to do in the step on this machine: the start-up test's keys are given only for a Mac, the
// coverage page only for a serial that was read, the permission question only where macOS asks it.
QString guide(UsedStep step, const MachineInfo& machine);

// The host of Apple's public coverage-check page, quoted in the serial step's guide.
QString coverageHost();

} // namespace UsedSteps
