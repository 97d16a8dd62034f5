#pragma once

#include "platform/user_defaults.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// A small log of what was cleaned, kept in the preferences: "cleanLog" holds
// [[seconds since 1970, bytes], …] oldest first, "lastJunkBytes" the cleanable-by-default total of
// the last finished scan, "lastCare" when the care flow last started.
namespace CleanLog {

// The log lives in the user defaults.
using Store = UserDefaults;

inline constexpr qint64 kRetentionSeconds = 3'024'000; // 35 days

// Appends one clean (nothing for less than 1 byte) and drops entries older than 35 days.
void record(Store& store, std::int64_t bytes, const QDateTime& now);
// Bytes recorded since Monday 00:00 of the ISO-8601 week holding `now`, in `now`'s time zone.
std::int64_t thisWeek(const Store& store, const QDateTime& now);

std::int64_t lastJunk(const Store& store);
void setLastJunk(Store& store, std::int64_t bytes);

std::optional<QDateTime> lastCare(const Store& store);
void setLastCare(Store& store, const std::optional<QDateTime>& when);

} // namespace CleanLog
