#pragma once

#include "foundation/cancel_flag.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

// One progress report of a speed test.
struct SpeedProgress {
    int phase = 0;       // 1 writing, 2 reading; 0 (in the model) when no test runs
    double fraction = 0; // bytes done in this phase / file size
    double mbs = 0;      // MB/s (10^6 bytes) since the previous report of this phase
    bool operator==(const SpeedProgress&) const = default;
};

// The ways a speed test fails.
struct SpeedTestError {
    // unsafeFolder: the test folder `folder` is not one the test may write in.
    // notWritable: `folder` refused the test's folder or file.
    // Neither leaves anything made.
    enum class Kind { notEnoughSpace, unsafeFolder, notWritable, io, cancelled };
    Kind kind = Kind::io;
    std::int64_t free = 0; // notEnoughSpace: bytes free and needed
    std::int64_t need = 0;
    int error = 0;       // io, notWritable: the system's error number
    QString folder = {}; // unsafeFolder, notWritable
    bool operator==(const SpeedTestError&) const = default;
};

// Write and read speed in MB/s.
struct SpeedFigures {
    double write = 0;
    double read = 0;
    bool operator==(const SpeedFigures&) const = default;
};

using SpeedResult = std::variant<SpeedFigures, SpeedTestError>;

// The sequential write and read speed of the disk under a private temporary folder: one file
// written with the page cache bypassed, flushed to the medium, read back, and deleted on every
// way out (and, should the program end first, at quit or at the next launch).
namespace SpeedEngine {

inline constexpr std::int64_t kChunk = std::int64_t{8} * 1024 * 1024;
inline constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;
inline constexpr std::int64_t kReserve = 10'000'000'000; // decimal, not 10 GiB
inline constexpr double kProgressInterval = 0.15;        // seconds
inline constexpr const char* kFilePrefix = "kelvaro-speed-";
inline constexpr const char* kFileSuffix = ".tmp";

using Progress = std::function<void(const SpeedProgress&)>;
// The statfs type of an open folder (tests hand in their own).
using FileSystemType = std::function<std::optional<std::uint32_t>(int fd)>;

// What tests change of a run; the program leaves every field as it is.
struct RunOptions {
    std::int64_t sizeBytes = 0;                  // file size instead of sizeGB GiB (a multiple of 4096)
    double progressInterval = kProgressInterval; // 0: a report after every chunk
    FileSystemType fileSystemType;               // empty: the folder's real type
    QString fileName;                            // instead of a fresh name
};

// The folder the temporary folder's file system holds: $TMPDIR (else /tmp) when it is on a disk,
// else /var/tmp. tmpfs and ramfs are memory, where a speed test would measure RAM.
QString temporaryBase();
// The rule behind it, with the temporary folder named and the in-memory test given.
QString temporaryBase(const QString& tmpdir, const std::function<bool(const QString&)>& inMemory);
// The private folder: temporaryBase() + "/net.dovrek.kelvaro.SpeedTest-<user id>". Computed, not made.
QString defaultDir();
// The folder earlier versions used: <XDG cache>/Kelvaro/SpeedTest.
QString legacyDir();

// Makes the folder when it is missing (mode 0700) and answers whether it is safe: a real folder
// (not a link), owned by this user, no group or other permissions, not on a file system in memory.
// An unsafe folder is refused, never repaired.
bool prepareDir(const QString& dir, const FileSystemType& fileSystemType = {});

// The volume's available and total bytes, read on dir when something exists there, else on the
// temporary base; 0 when they cannot be read.
std::int64_t freeBytes(const QString& dir);
std::int64_t totalBytes(const QString& dir);

// The free space a file of size bytes needs: size + 10 GB, and at least size + a tenth of the
// volume unless the free space was given by the caller.
std::int64_t needBytes(std::int64_t size, std::int64_t total, bool freeOverridden);
// MB/s for bytes moved in seconds.
double megabytesPerSecond(std::int64_t bytes, double seconds);

// Runs one test, blocking, on the caller's thread; progress is called on that thread too. The
// cancel flag is read before every chunk. Never throws; after it returns no test file is left.
SpeedResult run(int sizeGB, const QString& dir, std::optional<std::int64_t> freeOverride,
                const CancelFlagPtr& cancel, const Progress& progress, const RunOptions& options = {});

// Deletes test files that earlier runs left in dir (and in the legacy folder when dir is the
// default one), sparing the file of the test in flight; returns how many it deleted.
int cleanupLeftovers(const QString& dir);
// The path of the test file in flight; empty when none.
QString current();

} // namespace SpeedEngine
