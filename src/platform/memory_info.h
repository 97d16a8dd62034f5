#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

// /proc/meminfo: every "Name:  123 kB" line as bytes (lines without a unit, such as
// HugePages_Total, keep their plain number).
struct MemInfo {
    QHash<QByteArray, std::uint64_t> fields;
    std::optional<std::uint64_t> field(QByteArrayView name) const;
    std::uint64_t value(QByteArrayView name) const { return field(name).value_or(0); }
};

// Absent when no line could be read or MemTotal is missing.
std::optional<MemInfo> parseMemInfo(QByteArrayView text);
std::optional<MemInfo> readMemInfo(const QString& root = QStringLiteral("/"));

// Memory held by compressed RAM block devices: the sum of mem_used_total (third field of
// /sys/block/zram*/mm_stat); 0 when there are none.
std::uint64_t readZramBytes(const QString& root = QStringLiteral("/"));
std::optional<std::uint64_t> parseZramMmStat(QByteArrayView text);

// The memory figures a Mac reports, each from the nearest Linux fact (bytes):
// total       MemTotal (memory the kernel manages: installed memory less firmware reservations);
// app         AnonPages + Shmem: swap-backed pages, the Linux counterpart of "internal" pages;
//             Linux has no purgeable memory, so nothing is subtracted;
// wired       SUnreclaim + KernelStack + PageTables + SecPageTables: kernel memory that can
//             never be paged out (mlocked user pages are already inside app);
// compressed  Zswap (the compressed pool) + the zram devices' memory.
struct MemoryUse {
    std::uint64_t total = 0;
    std::uint64_t app = 0;
    std::uint64_t wired = 0;
    std::uint64_t compressed = 0;
};
MemoryUse memoryUse(const MemInfo& info, std::uint64_t zramBytes);
