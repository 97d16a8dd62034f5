#pragma once

#include "foundation/job.h"
#include "foundation/shown_text.h"
#include "platform/file_identity.h"
#include "platform/trash.h"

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
    std::optional<FileIdentity> identity; // as the walk met it; a move acts only while it still holds

    const QString& id() const { return url; }
    bool operator==(const BigFile&) const = default;
};
size_t qHash(const BigFile& f, size_t seed = 0);

struct FileScanResult {
    QList<BigFile> large;   // files of at least kLargeFloor bytes, biggest first
    int scannedFiles = 0;   // regular files visited, each file once whatever its number of links
    QStringList deniedDirs; // folders that could not be read, in the order met
    // Files and folders left out because their names are not valid UTF-8 (a path made of such a
    // name names another file, or none); nothing below such a folder is walked.
    int unreadableNames = 0;
};

// Files whose whole contents are byte for byte the same, identified by their SHA-256.
struct DupGroup {
    QString hash; // 64 lower-case hexadecimal digits
    std::int64_t size = 0;
    QList<BigFile> files; // two or more, oldest first

    const QString& id() const { return hash; }
    std::int64_t wasted() const { return size * (files.size() - 1); }
};

// What a move to the Trash really did: the paths now in the Trash, and one text per refusal or failure.
struct TrashOutcome {
    QStringList ok;
    QList<ShownText> errors;
};

// The large-file scan, the duplicate search and the guarded moves of what they found, all below one
// home folder, into one Trash. A plain value: every call works from its arguments and the disk.
class FileTools {
public:
    static constexpr std::int64_t kCandidateFloor = 1'000'000;
    static constexpr std::int64_t kLargeFloor = 100'000'000;
    static constexpr int kProgressEvery = 2000;
    static constexpr std::int64_t kChunk = std::int64_t{128} * 1024;
    static constexpr std::int64_t kEdge = 65536;

    // Home is taken with its links resolved. The Trash is the user's own (the freedesktop.org Trash
    // of the data folder) unless one is given.
    explicit FileTools(const QString& home);
    FileTools(const QString& home, const Trash& trash);
    const QString& home() const { return home_; }
    const Trash& trash() const { return trash_; }

    // Why this home may not be walked or cleaned (a home of "/"); absent when it may. A refused
    // home gives an empty walk and allows nothing.
    std::optional<QString> refusal() const;

    // One walk of the home folder: the scan result, and every file of at least kCandidateFloor bytes
    // in walk order (the input of `duplicates`). A file met under several names (hard links, a
    // folder shown again by a mount) is listed once. The control's done counter follows the files
    // met, each walking thread adding kProgressEvery at a time; at the end it is the files counted.
    // A cancelled walk returns what it had.
    std::pair<FileScanResult, QList<BigFile>> walk(JobControl* control = nullptr) const;

    // Groups of identical files among the candidates, most wasted bytes first. The control's counters
    // are the files of finished size classes of all those sharing a size. A cancelled search gives
    // nothing.
    QList<DupGroup> duplicates(const QList<BigFile>& candidates, JobControl* control = nullptr) const;

    // SHA-256 of the first and the last kEdge bytes; absent when the file cannot be opened or read.
    static std::optional<QString> partialHash(const QString& path);
    // SHA-256 of the whole file, read in kChunk pieces. Absent unless the path names a regular file
    // (no link followed) of exactly `size` bytes and every read succeeded: a file that cannot be read
    // to its end has no digest, never the digest of a part. Absent too once `cancel` is set.
    // `identity` receives the identity of the file that was read.
    static std::optional<QString> contentDigest(const QString& path, std::int64_t size,
                                                const CancelFlag* cancel = nullptr,
                                                FileIdentity* identity = nullptr);

    // Whether a found file may be moved to the Trash: strictly inside home, not under its Library or
    // .Trash folder, not in the Trash this tool moves to, and not inside a hidden folder, an
    // application bundle or a photo library.
    bool allowed(const QString& path) const;

    // Moves each file to the Trash through the file guard, after `allowed`, and only while it is
    // still the file the walk met (its identity; a file without one is taken as it is now).
    // `ok` holds the paths the files now have in the Trash.
    TrashOutcome trash(const QList<BigFile>& files, const QDateTime& now) const;
    // Moves the picked copies (by path) of each group, never every copy of a group, and only after
    // every copy of the group was read again and still has the group's size and digest, and each
    // copy that stays is still another file than the picked ones.
    TrashOutcome trashDuplicates(const QList<DupGroup>& groups, const QSet<QString>& picked,
                                 const QDateTime& now) const;

private:
    // The path is the Trash's files or records folder, or lies inside one; the walk never enters it.
    bool inTrash(const QString& path) const;

    QString home_;
    Trash trash_;
};
