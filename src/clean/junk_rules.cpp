/*
 * Implements the safety tests used before junk is listed or touched: name-based protection of
 * caches, the per-kind allowed-area check, the link-resolved containment check used by the scan,
 * and the download age rules. underForbidden is shared by both area checks and compares normalised
 * paths against every forbidden folder.
 */
#include "clean/junk_rules.h"

#include "foundation/path_tools.h"

namespace JunkRules {
namespace {

bool underForbidden(const JunkLayout& layout, const QString& path)
{
    // The trailing '/' is added before the prefix test against each forbidden folder, so the path
    // is compared as a folder.
    const QString withSlash = npath(path) + u'/';
    for (const QString& folder : layout.forbidden) {
        if (withSlash.startsWith(folder))
            return true;
    }
    return false;
}

} // namespace

bool isProtectedCache(const QString& name)
{
    static const QStringList managed = {
        QStringLiteral("CloudKit"),    QStringLiteral("FamilyCircle"),  QStringLiteral("GameKit"),
        QStringLiteral("GeoServices"), QStringLiteral("Metadata"),      QStringLiteral("SiriTTS"),
        QStringLiteral("PassKit"),     QStringLiteral("familycircled"),
    };
    // Exact names for the program's own folder and the managed list, prefixes for bundle-style
    // names; callers pass only the last path piece.
    return name == u"Kelvaro" || name.startsWith(QStringLiteral("net.dovrek.kelvaro")) ||
           name.startsWith(QStringLiteral("com.apple.")) || managed.contains(name);
}

bool isAllowed(const JunkLayout& layout, const QString& path, JunkKind kind)
{
    // Backups are refused before any root lookup, so no move or deletion of one passes this test.
    if (kind == JunkKind::iosBackup)
        return false;
    const JunkRoot& root = layout.root(kind);
    // The root must have probed ok, and the path must lie inside it and outside every forbidden
    // folder.
    if (root.state != JunkRoot::State::ok || !isInside(path, root.path) || underForbidden(layout, path))
        return false;
    if (kind != JunkKind::caches)
        return true;
    const QString n = npath(path);
    // The last piece after the final '/', e.g. ".../Caches/com.apple.Safari" gives
    // "com.apple.Safari", which is protected.
    return !isProtectedCache(n.mid(n.lastIndexOf(u'/') + 1));
}

bool resolvedAllowed(const JunkLayout& layout, const QString& path)
{
    const QString real = resolvedPath(path);
    // Both the entry and home are resolved, so links on either side are compared by their real
    // places; the appended '/' requires a place strictly below home.
    return !underForbidden(layout, real) && real.startsWith(resolvedPath(layout.home) + u'/');
}

QDateTime downloadsCutoff(const QDateTime& now)
{
    // kDownloadAgeSeconds is 7,776,000 s, 90 days, so the cutoff lies 90 days before now.
    return now.addSecs(-kDownloadAgeSeconds);
}

bool isUnfinishedDownload(const QString& name)
{
    return name.endsWith(QStringLiteral(".download")) || name.endsWith(QStringLiteral(".crdownload")) ||
           name.endsWith(QStringLiteral(".part"));
}

bool isOldDownload(const QString& name, const FileStatus& status, const std::optional<QDateTime>& newestBelow,
                   const QDateTime& cutoff)
{
    // Strictly before: a time equal to the cutoff is too young. Both the modified and the changed
    // time must pass.
    if (!(status.modified < cutoff) || !(status.changed < cutoff) || isUnfinishedDownload(name))
        return false;
    // A plain file or a link passes here; a folder also needs its newest inner time before the
    // cutoff, and an absent one is accepted.
    return !status.isDir || status.isSymlink || !newestBelow || *newestBelow < cutoff;
}

} // namespace JunkRules
