#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// The system's memory pressure as three levels (1 normal, 2 warning, 4 critical) and the count of
// pages swapped out, each read under root. Linux tells pressure as stall shares
// (/proc/pressure/memory); the thresholds below turn them into the levels, here and nowhere else.
namespace MemoryPressure {

inline constexpr int kNormal = 1;
inline constexpr int kWarning = 2;
inline constexpr int kCritical = 4;

// Share of the last 10 s (percent) in which some task waited for memory: at or above it, warning.
inline constexpr double kWarningSomeAvg10 = 10.0;
// Share of the last 10 s in which every runnable task waited for memory: at or above it, critical.
inline constexpr double kCriticalFullAvg10 = 10.0;

// The level of a /proc/pressure/memory text ("some avg10=… \nfull avg10=…"); absent when neither
// line gives an avg10.
std::optional<int> parseLevel(QByteArrayView text);
// kNormal when the kernel keeps no pressure figures or the file cannot be read.
int level(const QString& root = QStringLiteral("/"));

// The pswpout counter of a /proc/vmstat text (pages swapped out since boot).
std::optional<std::uint64_t> parseSwapOuts(QByteArrayView text);
std::optional<std::uint64_t> swapOuts(const QString& root = QStringLiteral("/"));

} // namespace MemoryPressure
