/*
 * Carries out the junk engine's work on one layout: scans go to JunkScanner, area tests to
 * JunkRules, and every delete or move goes through one FileGuard::Batch per call. A clean walks
 * the picks twice. It first deletes the Trash picks for good, then moves every other pick into the
 * Trash, testing each again against the allowed area and the identity the scan recorded. The moved
 * entries come back with their new path and identity, and purgeTrashed later uses them to delete
 * exactly those entries while they still lie directly in the Trash folder. Failures become display
 * lines instead of stopping the run.
 */
#include "clean/cleaner.h"

#include "clean/junk_rules.h"
#include "clean/junk_scanner.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "platform/disk_space.h"
#include "platform/file_guard.h"
#include "platform/file_guard_text.h"

namespace {

QString notInTrashLine(const QString& path)
{
    return L("%@: không nằm trong Thùng rác — bỏ qua.", FileGuard::shownFileName(path));
}

// The download rules once more, on the entry as it is now.
bool isStillOldDownload(const QString& path, const QDateTime& now)
{
    // An entry that no longer exists is not an old download, so its pick is refused as changed.
    const std::optional<FileStatus> status = fileStatus(path);
    if (!status)
        return false;
    // Only a folder needs the newest time of its content; a file is judged by its own status, and
    // its name is the last path component.
    const std::optional<QDateTime> newest = status->isDir ? JunkScanner::newestMod(path) : std::nullopt;
    return JunkRules::isOldDownload(npath(path).section(u'/', -1), *status, newest,
                                    JunkRules::downloadsCutoff(now));
}

} // namespace

std::int64_t volumeFree(const QString& path)
{
    // When no reading is possible the answer is 0 rather than an error.
    const std::optional<DiskSpace> space = diskSpace(path);
    return space ? space->available : 0;
}

JunkCategory Cleaner::scan(JunkKind kind, const QDateTime& now) const
{
    return JunkScanner::scan(layout, kind, now);
}

QList<JunkCategory> Cleaner::scanAll(const QDateTime& now, JobControl& control) const
{
    return JunkScanner::scanAll(layout, now, control);
}

bool Cleaner::isAllowed(const QString& url, JunkKind kind) const
{
    return JunkRules::isAllowed(layout, url, kind);
}

std::int64_t Cleaner::trashVolumeFree() const
{
    // The Trash may not exist yet: measure the nearest folder that does.
    QString at = npath(layout.trash.files);
    // Climbs one folder at a time while the path is missing, but only while it stays inside home,
    // so a Trash not yet created is measured on the nearest existing folder above it.
    while (!fileStatus(at) && isInside(at, layout.home))
        at = at.section(u'/', 0, -2);
    return volumeFree(at);
}

CleanResult Cleaner::clean(const QList<JunkPick>& picks, const QDateTime& now) const
{
    CleanResult r;
    // Read before any entry is touched, so callers can compare it with the free space afterwards.
    r.freeBefore = trashVolumeFree();
    FileGuard::Batch guard;

    // First pass: Trash picks only, deleted for good.
    for (const JunkPick& pick : picks) {
        if (pick.kind != JunkKind::trash)
            continue;
        const JunkItem& item = pick.item;
        // The allowed-area test runs again at the moment of deleting rather than relying on the
        // scan.
        if (!isAllowed(item.url, JunkKind::trash)) {
            r.errors.append(FileGuard::refusedLine(item.url));
            continue;
        }
        // Without the identity recorded by the scan nothing proves it is the same entry.
        if (!item.identity) {
            r.errors.append(FileGuard::changedLine(item.url));
            continue;
        }
        const FileGuard::Result done = guard.deleteFromTrash(item.url, *item.identity, layout.trash);
        if (done.outcome == FileGuard::Outcome::done)
            r.emptiedBytes += item.size;
        else
            r.errors.append(FileGuard::resultLine(done, item.url));
    }

    // The Trash is a junk root too: one that failed its checks takes nothing.
    const bool trashUsable = layout.root(JunkKind::trash).state == JunkRoot::State::ok;
    // Second pass: every pick that is not from the Trash is moved into it.
    for (const JunkPick& pick : picks) {
        if (pick.kind == JunkKind::trash)
            continue;
        const JunkItem& item = pick.item;
        const JunkKind kind = pick.kind;
        if (!isAllowed(item.url, kind)) {
            r.errors.append(FileGuard::refusedLine(item.url));
            continue;
        }
        // Downloads must still meet the age rules, so a file changed or opened since the scan is
        // not moved.
        if (!item.identity || (kind == JunkKind::downloads && !isStillOldDownload(item.url, now))) {
            r.errors.append(FileGuard::changedLine(item.url));
            continue;
        }
        // A Trash root that failed its checks refuses every move, each one with its own line.
        if (!trashUsable) {
            r.errors.append(FileGuard::noTrashLine(item.url));
            continue;
        }
        // The callback lets the guard test further paths against the same kind's allowed area
        // while it moves the entry.
        const FileGuard::Result moved = guard.moveToTrash(
            item.url, *item.identity, [this, kind](const QString& p) { return isAllowed(p, kind); },
            layout.trash, now);
        if (moved.outcome != FileGuard::Outcome::done) {
            r.errors.append(FileGuard::resultLine(moved, item.url));
            continue;
        }
        r.trashedBytes += item.size;
        ++r.trashedCount;
        r.trashedURLs.append(moved.newPath);
        // An entry that was moved but whose new identity could not be read still counts as
        // trashed, but it gets no TrashedID, so a purge never deletes it.
        if (moved.newIdentity)
            r.trashedIDs.append({moved.newPath, *moved.newIdentity, item.size});
    }
    return r;
}

PurgeResult purgeTrashed(const QList<TrashedID>& ids, const JunkLayout& layout)
{
    PurgeResult r;
    const QString trashFiles = npath(layout.trash.files);
    // The Trash folder is resolved once; each entry's folder is compared as text first and is
    // resolved only when the text differs.
    const QString trashFolder = resolvedPath(trashFiles);
    FileGuard::Batch guard;
    for (const TrashedID& id : ids) {
        // The same text resolves to the same place: only another spelling needs resolving.
        const QString url = npath(id.url);
        // The parent is the text before the last slash, so only entries directly in the Trash
        // folder pass; .../files/a/b has the parent .../files/a and is refused.
        const QString folder = url.left(url.lastIndexOf(u'/'));
        if (folder != trashFiles && resolvedPath(folder) != trashFolder) {
            r.errors.append(notInTrashLine(id.url));
            continue;
        }
        const FileGuard::Result done = guard.deleteFromTrash(id.url, id.identity, layout.trash);
        // Only done adds to the count and the bytes, using the size recorded at the move; every
        // other outcome adds one line.
        switch (done.outcome) {
        case FileGuard::Outcome::done:
            ++r.count;
            r.bytes += id.size;
            break;
        case FileGuard::Outcome::changed:
            r.errors.append(
                L("%@: đã đổi/không còn trong Thùng rác — bỏ qua.", FileGuard::shownFileName(id.url)));
            break;
        case FileGuard::Outcome::mountInside:
            r.errors.append(FileGuard::mountInsideLine(id.url));
            break;
        case FileGuard::Outcome::failed:
            r.errors.append(FileGuard::failedLine(id.url, done));
            break;
        // Any outcome not named above is reported as not in the Trash.
        default:
            r.errors.append(notInTrashLine(id.url));
            break;
        }
    }
    return r;
}
