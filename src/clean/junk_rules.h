#pragma once

#include "clean/junk_kind.h"
#include "clean/junk_layout.h"
#include "platform/file_identity.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The safety rules that decide whether a junk entry may be listed or touched at all.
namespace JunkRules {

// The program's own cache folders and the ones the system manages; compared on the name only.
bool isProtectedCache(const QString& name);

// The allowed-area test, repeated immediately before every move and deletion: strictly below
// the kind's root, no "." or ".." piece, outside every forbidden folder, not a protected cache;
// never for iPhone backups.
bool isAllowed(const JunkLayout& layout, const QString& path, JunkKind kind);

// The scan's test with every link resolved: the real place lies inside home and outside every
// forbidden folder.
bool resolvedAllowed(const JunkLayout& layout, const QString& path);

// Downloads are offered only once nothing about them is younger than 90 days.
inline constexpr qint64 kDownloadAgeSeconds = 7'776'000;
QDateTime downloadsCutoff(const QDateTime& now);
// ".download", ".crdownload", ".part": a download still under way.
bool isUnfinishedDownload(const QString& name);
// The age rules for one entry: modified and arrived before the cutoff, not unfinished, and for a
// folder (not a link) nothing below it modified since the cutoff.
bool isOldDownload(const QString& name, const FileStatus& status, const std::optional<QDateTime>& newestBelow,
                   const QDateTime& cutoff);

} // namespace JunkRules
