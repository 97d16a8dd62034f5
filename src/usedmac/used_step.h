#pragma once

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
