#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Size of the file system that holds a path, in bytes: total, and what an ordinary user can still
// write (blocks reserved for root left out); absent when the path cannot be queried.
struct DiskSpace {
    std::int64_t total = 0;
    std::int64_t available = 0;
};
std::optional<DiskSpace> diskSpace(const QString& path);
