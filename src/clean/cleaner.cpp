#include "clean/cleaner.h"

#include "clean/junk_rules.h"
#include "clean/junk_scanner.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "platform/disk_space.h"
#include "platform/file_guard.h"

namespace {

QString nameOf(const QString& path)
{
    return shownName(npath(path).section(u'/', -1));
}

QString refusedLine(const QString& path)
{
    return L("Từ chối (ngoài vùng cho phép): %@", shownName(path));
}

QString changedLine(const QString& path)
{
    return L("%@: đã thay đổi từ lúc quét — bỏ qua, hãy quét lại.", nameOf(path));
}

QString failedLine(const QString& path, const QString& error)
{
    return nameOf(path) + QStringLiteral(": ") + error;
}

QString noTrashLine(const QString& path)
{
    return L("%@: không tìm thấy Thùng rác dùng được — để nguyên.", nameOf(path));
}

QString mountInsideLine(const QString& path)
{
    return L("%@: bên trong có ổ đĩa khác được gắn vào — không xoá phần đó.", nameOf(path));
}

QString cleanLine(const FileGuard::Result& r, const QString& path)
{
    switch (r.outcome) {
    case FileGuard::Outcome::refused:
        return refusedLine(path);
    case FileGuard::Outcome::changed:
        return changedLine(path);
    case FileGuard::Outcome::otherDevice:
        return L("%@: nằm trên ổ đĩa khác với Thùng rác — để nguyên.", nameOf(path));
    case FileGuard::Outcome::noTrash:
        return noTrashLine(path);
    case FileGuard::Outcome::mountInside:
        return mountInsideLine(path);
    case FileGuard::Outcome::done:
    case FileGuard::Outcome::failed:
        break;
    }
    return failedLine(path, r.error);
}

QString notInTrashLine(const QString& path)
{
    return L("%@: không nằm trong Thùng rác — bỏ qua.", nameOf(path));
}

// The download rules once more, on the entry as it is now.
bool isStillOldDownload(const QString& path, const QDateTime& now)
{
    const std::optional<FileStatus> status = fileStatus(path);
    if (!status)
        return false;
    const std::optional<QDateTime> newest = status->isDir ? JunkScanner::newestMod(path) : std::nullopt;
    return JunkRules::isOldDownload(npath(path).section(u'/', -1), *status, newest,
                                    JunkRules::downloadsCutoff(now));
}

} // namespace

std::int64_t volumeFree(const QString& path)
{
    const std::optional<DiskSpace> space = diskSpace(path);
    return space ? space->available : 0;
}

JunkCategory Cleaner::scan(JunkKind kind, const QDateTime& now) const
{
    return JunkScanner::scan(layout, kind, now);
}

bool Cleaner::isAllowed(const QString& url, JunkKind kind) const
{
    return JunkRules::isAllowed(layout, url, kind);
}

std::int64_t Cleaner::trashVolumeFree() const
{
    // The Trash may not exist yet: measure the nearest folder that does.
    QString at = npath(layout.trash.files);
    while (!fileStatus(at) && isInside(at, layout.home))
        at = at.section(u'/', 0, -2);
    return volumeFree(at);
}

CleanResult Cleaner::clean(const QList<JunkPick>& picks, const QDateTime& now) const
{
    CleanResult r;
    r.freeBefore = trashVolumeFree();

    for (const JunkPick& pick : picks) {
        if (pick.kind != JunkKind::trash)
            continue;
        const JunkItem& item = pick.item;
        if (!isAllowed(item.url, JunkKind::trash)) {
            r.errors.append(refusedLine(item.url));
            continue;
        }
        // Without the identity recorded by the scan nothing proves it is the same entry.
        if (!item.identity) {
            r.errors.append(changedLine(item.url));
            continue;
        }
        const FileGuard::Result done = FileGuard::deleteFromTrash(item.url, *item.identity, layout.trash);
        if (done.outcome == FileGuard::Outcome::done)
            r.emptiedBytes += item.size;
        else
            r.errors.append(cleanLine(done, item.url));
    }

    // The Trash is a junk root too: one that failed its checks takes nothing.
    const bool trashUsable = layout.root(JunkKind::trash).state == JunkRoot::State::ok;
    for (const JunkPick& pick : picks) {
        if (pick.kind == JunkKind::trash)
            continue;
        const JunkItem& item = pick.item;
        const JunkKind kind = pick.kind;
        if (!isAllowed(item.url, kind)) {
            r.errors.append(refusedLine(item.url));
            continue;
        }
        if (!item.identity || (kind == JunkKind::downloads && !isStillOldDownload(item.url, now))) {
            r.errors.append(changedLine(item.url));
            continue;
        }
        if (!trashUsable) {
            r.errors.append(noTrashLine(item.url));
            continue;
        }
        const FileGuard::Result moved = FileGuard::moveToTrash(
            item.url, *item.identity, [this, kind](const QString& p) { return isAllowed(p, kind); },
            layout.trash, now);
        if (moved.outcome != FileGuard::Outcome::done) {
            r.errors.append(cleanLine(moved, item.url));
            continue;
        }
        r.trashedBytes += item.size;
        ++r.trashedCount;
        r.trashedURLs.append(moved.newPath);
        if (moved.newIdentity)
            r.trashedIDs.append({moved.newPath, *moved.newIdentity, item.size});
    }
    return r;
}

PurgeResult purgeTrashed(const QList<TrashedID>& ids, const JunkLayout& layout)
{
    PurgeResult r;
    const QString trashFolder = resolvedPath(layout.trash.files);
    for (const TrashedID& id : ids) {
        if (resolvedPath(npath(id.url).section(u'/', 0, -2)) != trashFolder) {
            r.errors.append(notInTrashLine(id.url));
            continue;
        }
        const FileGuard::Result done = FileGuard::deleteFromTrash(id.url, id.identity, layout.trash);
        switch (done.outcome) {
        case FileGuard::Outcome::done:
            ++r.count;
            r.bytes += id.size;
            break;
        case FileGuard::Outcome::changed:
            r.errors.append(L("%@: đã đổi/không còn trong Thùng rác — bỏ qua.", nameOf(id.url)));
            break;
        case FileGuard::Outcome::mountInside:
            r.errors.append(mountInsideLine(id.url));
            break;
        case FileGuard::Outcome::failed:
            r.errors.append(failedLine(id.url, done.error));
            break;
        default:
            r.errors.append(notInTrashLine(id.url));
            break;
        }
    }
    return r;
}
