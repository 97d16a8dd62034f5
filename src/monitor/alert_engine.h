#pragma once

#include "foundation/ink.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The four kinds of health alert, in rule order. The raw text names the throttle key and the
// notification.
enum class AlertKind { disk, ssd, battery, heat };

namespace AlertKinds {

inline constexpr std::array<AlertKind, 4> all{AlertKind::disk, AlertKind::ssd, AlertKind::battery,
                                              AlertKind::heat};
QString raw(AlertKind kind);
std::optional<AlertKind> fromRaw(const QString& raw);

} // namespace AlertKinds

// One current health alert. Its text is made when shown, so it follows the interface language.
struct HealthAlert {
    AlertKind kind = AlertKind::disk;
    Level level = Level::warn;
    std::optional<int> num; // the SSD's percentage used, on the wear alert only
    std::function<QString()> make;

    // The text is no part of an alert's identity.
    bool operator==(const HealthAlert& other) const
    {
        return kind == other.kind && level == other.level && num == other.num;
    }
};

// One snapshot of the health figures the rules read.
struct AlertInput {
    std::int64_t freeBytes = 0;
    std::int64_t totalBytes = 0;
    std::optional<int> ssdPercentUsed;
    int ssdCritical = 0;
    int ssdBandNotified = 0;
    bool batteryPresent = false;
    std::optional<int> batteryHealth;
    bool batteryService = false;
    bool batteryTampered = false;
    std::optional<int> batteryReported;
    std::optional<int> forecastMonths;
    double hotMinutes = 0;
};

// The alert rules: pure, any thread.
namespace AlertEngine {

inline constexpr std::array<int, 4> wearBands{30, 50, 70, 90};

// Disk, SSD, battery and heat, at most one alert each, in that order.
QList<HealthAlert> evaluate(const AlertInput& in);
// The largest wear band not above percentUsed, or 0 below the first.
int band(int percentUsed);
// None for no alerts, bad when any is bad, else warn.
std::optional<Level> worst(const QList<HealthAlert>& alerts);

} // namespace AlertEngine
