#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// Time spent by all processors together since boot, in clock ticks, folded into the four states a
// busy share is made of: busy = user + system + nice, idle = idle.
struct CpuTimes {
    std::uint64_t user = 0;
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
    std::uint64_t nice = 0;
};

// The "cpu" line of /proc/stat: user nice system idle [iowait irq softirq steal ...]. Interrupt
// and stolen time count as system, waiting for I/O as idle; guest time is already inside user.
// Absent when the line is missing or holds fewer than four numbers.
std::optional<CpuTimes> parseCpuTimes(QByteArrayView procStat);
std::optional<CpuTimes> readCpuTimes(const QString& root = QStringLiteral("/"));
