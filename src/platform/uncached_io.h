#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

// What a disk speed test needs beyond plain POSIX: transfers that bypass the page cache, a flush
// to the medium, random bytes, and the kind of file system a folder lies on.
namespace UncachedIO {

// Turns the page cache off for an open file (direct I/O: buffers, lengths and offsets aligned to
// 4096 bytes). False when the file system refuses; the file then stays buffered.
bool setUncached(int fd);
// For a buffered file: drops its cached pages, so the next read comes from the medium.
void dropCache(int fd);
// Flushes the file's data and metadata to the medium; false with errno set when that fails.
bool flushToMedium(int fd);
// Fills the buffer from the kernel's random source; false with errno set when that fails.
bool fillRandom(void* buffer, std::size_t length);

// The file-system type (statfs magic number) of an open file or folder; absent on failure.
std::optional<std::uint32_t> fileSystemType(int fd);
std::optional<std::uint32_t> fileSystemTypeAt(const QString& path);
// A file system that lives in memory (tmpfs, ramfs): a disk speed test there measures RAM.
bool inMemory(std::uint32_t type);
// The name of a file-system type, as "ext4/ext3/ext2", "xfs", "btrfs", "tmpfs"; hex for others.
QString typeName(std::uint32_t type);

} // namespace UncachedIO
