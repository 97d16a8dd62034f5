#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// What the firmware and the kernel tell about the machine itself, each read under root.
namespace MachineFacts {

// The firmware's product name (DMI product_name): the model identifier on Mac hardware
// ("MacBookPro14,1"), the maker's product name elsewhere; empty when there is none.
QString modelIdentifier(const QString& root = QStringLiteral("/"));

// The firmware's serial number (DMI product_serial, readable by root only); empty when unreadable.
QString serialNumber(const QString& root = QStringLiteral("/"));

// The processor's name from /proc/cpuinfo; empty when it gives none.
QString cpuBrand(const QString& root = QStringLiteral("/"));
// The first "model name" line; on processors without one (ARM), the "Hardware" line.
QString parseCpuBrand(QByteArrayView cpuinfo);

// Installed memory in bytes: the memory blocks of /sys/devices/system/memory times their size.
// Without memory blocks, MemTotal rounded up to a whole GiB (MemTotal alone leaves out what the
// firmware and the kernel keep, so a 16 GiB machine would read 15). 0 when neither can be read.
std::uint64_t installedMemory(const QString& root = QStringLiteral("/"));
// Processors the system has online now (at least 1).
int activeProcessors();
// block_size_bytes: a hexadecimal number without "0x" ("8000000" is 128 MiB).
std::optional<std::uint64_t> parseBlockSize(QByteArrayView text);

} // namespace MachineFacts
