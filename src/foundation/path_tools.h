#pragma once

#include "foundation/cancel_flag.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Lexical path helpers: these two neither resolve links nor touch the disk.
QString npath(const QString& path);
// True when `path` lies strictly below `root`; any "." or ".." piece in `path` gives false.
// Nothing lies inside "/", so a home of "/" allows nothing.
bool isInside(const QString& path, const QString& root);

// Why nothing below this home may be scanned or removed, as one line for the user; absent for a
// usable home. A home of "/" holds nothing (see isInside).
std::optional<QString> homeRefusal(const QString& home);

// What one walk of a file or a folder tree found.
struct TreeStats {
    std::int64_t bytes = 0;          // allocated bytes of the regular files, hard links once
    bool unreadable = false;         // the top, or a folder below it, could not be read
    std::optional<QDateTime> newest; // latest modification time of anything below the top
};

// Walks a file or a whole tree: links are never followed, and the walk never leaves the mount
// that holds `path` (so a bind mount inside cannot loop or count another disk).
TreeStats treeStats(const QString& path);

// treeStats of each named entry of one folder, in one walk of the folder: the same figures as one
// call per name, in the order of `names`. A name that cannot be found gives an unreadable entry.
// The walk ends soon after `cancel` is set; the names it did not finish are then unreadable.
std::vector<TreeStats> treeStatsOfEach(const QString& folder, const QStringList& names,
                                       const CancelFlag* cancel = nullptr);

// The real place of a path with every link followed (realpath); the normalised path itself when
// it cannot be resolved (a missing or unreadable part).
QString resolvedPath(const QString& path);

// A file time (seconds and nanoseconds since 1970) as a date; a time too far off to count in
// milliseconds is held at the farthest that can be.
QDateTime fileTime(std::int64_t sec, std::int64_t nsec);

// Allocated bytes of a file or a whole tree, as treeStats counts them.
std::int64_t treeSize(const QString& path);

// A file name made safe to show inside a one-line message: control, line-separator and
// direction-override and direction-mark characters become U+FFFD.
QString shownName(const QString& name);

// When the file was last opened; this system keeps no such record, so always absent.
std::optional<QDateTime> lastUsedDate(const QString& path);
