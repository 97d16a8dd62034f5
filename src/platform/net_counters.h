#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// Byte counters of one network interface since it came up (64-bit on current kernels; a driver
// may still wrap at 2^32 or reset them when the link is restarted).
struct NetCounters {
    QString name;
    std::uint64_t rx = 0;
    std::uint64_t tx = 0;
};

// The interfaces under /sys/class/net that stand for hardware (they have a "device" entry), in
// natural name order: loopback, bridges, tunnels, veth pairs and other virtual devices are left
// out, as is an interface whose counters cannot be read. Absent when the folder cannot be listed
// or holds nothing.
std::optional<QList<NetCounters>> readNetCounters(const QString& root = QStringLiteral("/"));
