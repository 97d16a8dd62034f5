#pragma once

#include "foundation/cancel_flag.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// One file met by the large-file walk, identified by its path.
struct BigFile {
    QString url;                          // the path as the walk met it
    std::int64_t size = 0;                // logical size in bytes
    std::optional<QDateTime> created;     // birth time, when the file system keeps one
    std::optional<QDateTime> lastOpened;  // only for the large list; this system keeps none

    const QString& id() const { return url; }
    bool operator==(const BigFile&) const = default;
};
size_t qHash(const BigFile& f, size_t seed = 0);

struct FileScanResult {
    QList<BigFile> large;    // files of at least kLargeFloor bytes, biggest first
    int scannedFiles = 0;    // regular files visited, each file once whatever its number of links
    QStringList deniedDirs;  // folders that could not be read, in the order met
};

// Files whose whole contents are byte for byte the same, identified by their SHA-256.
struct DupGroup {
    QString hash;          // 64 lower-case hexadecimal digits
    std::int64_t size = 0;
    QList<BigFile> files;  // two or more, oldest first

    const QString& id() const { return hash; }
    std::int64_t wasted() const { return size * (files.size() - 1); }
};

// What a move to the Trash really did: the paths now in the Trash, and one text per refusal or failure.
struct TrashOutcome {
    QStringList ok;
    QStringList errors;
};

// The large-file scan, the duplicate search and the guarded moves of what they found, all below one
// home folder. A plain value: every call works from its arguments and the disk.
class FileTools {
public:
    static constexpr std::int64_t kCandidateFloor = 1'000'000;
    static constexpr std::int64_t kLargeFloor = 100'000'000;
    static constexpr int kProgressEvery = 2000;
    static constexpr std::int64_t kChunk = 4 * 1024 * 1024;
    static constexpr std::int64_t kEdge = 65536;

    explicit FileTools(const QString& home) : home_(home) {}
    const QString& home() const { return home_; }

    // One walk of the home folder: the scan result, and every file of at least kCandidateFloor bytes
    // in the order met (the input of `duplicates`). `progress` hears the count of files every
    // kProgressEvery files, on the walking thread. A cancelled walk returns what it had.
    std::pair<FileScanResult, QList<BigFile>> walk(const std::function<void(int)>& progress = {},
                                                   const CancelFlag* cancel = nullptr) const;

    // Groups of identical files among the candidates, most wasted bytes first. `progress` hears the
    // share of files done once per size class, on the calling thread. A cancelled search gives nothing.
    QList<DupGroup> duplicates(const QList<BigFile>& candidates, const std::function<void(double)>& progress = {},
                               const CancelFlag* cancel = nullptr) const;

    // SHA-256 of the first and the last kEdge bytes; absent when the file cannot be opened or read.
    static std::optional<QString> partialHash(const QString& path);
    // SHA-256 of the whole file, read in kChunk pieces. Absent unless the path names a regular file
    // (no link followed) of exactly `size` bytes and every read succeeded: a file that cannot be read
    // to its end has no digest, never the digest of a part. Absent too once `cancel` is set.
    static std::optional<QString> contentDigest(const QString& path, std::int64_t size,
                                                const CancelFlag* cancel = nullptr);

    // Whether a found file may be moved to the Trash: strictly inside home, not under its Library or
    // .Trash folder, and not inside a hidden folder, an application bundle or a photo library.
    bool allowed(const QString& path) const;

private:
    QString home_;
};
