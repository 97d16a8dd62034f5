#pragma once

#include "clean/junk_category.h"
#include "clean/junk_layout.h"
#include "foundation/job.h"
#include "platform/file_identity.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One item that this program moved to the Trash: the only kind of thing it ever deletes for good.
struct TrashedID {
    QString url;           // where it lies in the Trash (its name there may differ)
    FileIdentity identity; // read there right after the move
    std::int64_t size = 0; // as the scan measured it

    std::uint64_t inode() const { return identity.inode; }
};

struct CleanResult {
    std::int64_t trashedBytes = 0; // moved to the Trash
    int trashedCount = 0;
    std::int64_t emptiedBytes = 0; // deleted for good from the Trash
    QStringList errors;            // one line per item refused or failed, in processing order
    QStringList trashedURLs;       // where each moved item now lies
    QList<TrashedID> trashedIDs;   // what a later purge may delete
    std::int64_t freeBefore = 0;   // free bytes where the Trash is, before anything was touched
};

struct PurgeResult {
    int count = 0;
    std::int64_t bytes = 0;
    QStringList errors;
};

// Free bytes available to the user on the file system that holds `path`; 0 when unknown.
std::int64_t volumeFree(const QString& path);

// The junk engine of one home. Holds no state between calls; every destructive step goes through
// FileGuard after the allowed-area test and the identity recorded by the scan.
struct Cleaner {
    JunkLayout layout;
    bool testMode = false; // not read here; handed on to the file tools

    const QString& home() const { return layout.home; }
    JunkCategory scan(JunkKind kind, const QDateTime& now) const;
    // Every kind, reporting through and stopping at the control (JunkScanner::scanAll).
    QList<JunkCategory> scanAll(const QDateTime& now, JobControl& control) const;
    bool isAllowed(const QString& url, JunkKind kind) const;

    // Empties the picked Trash entries for good, then moves every other pick to the Trash.
    CleanResult clean(const QList<JunkPick>& picks, const QDateTime& now) const;

    // Free bytes on the file system that holds the Trash: what a clean or a purge really frees
    // shows up there, not necessarily on "/".
    std::int64_t trashVolumeFree() const;
};

// Deletes for good exactly the entries that a clean moved to the Trash, each only while it still
// lies directly in the Trash and is unchanged since the move.
PurgeResult purgeTrashed(const QList<TrashedID>& ids, const JunkLayout& layout);
