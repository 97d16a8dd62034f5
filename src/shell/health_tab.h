#pragma once

#include <QString>

#include <array>
#include <optional>

// The four tabs of the health screen, in their order.
enum class HealthTab { overview, battery, ssd, perf };

namespace HealthTabs {

const std::array<HealthTab, 4>& allCases();
QString rawValue(HealthTab tab);
std::optional<HealthTab> fromRawValue(const QString& raw); // exact, case-sensitive
QString title(HealthTab tab);                              // translated at every read

} // namespace HealthTabs
