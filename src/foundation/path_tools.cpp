#include "foundation/path_tools.h"

#include "foundation/mount_key.h"
#include "foundation/tree_walk.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>

QString npath(const QString& path)
{
    QStringList kept;
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece != u".")
            kept.append(piece);
    }
    return u'/' + kept.join(u'/');
}

bool isInside(const QString& path, const QString& root)
{
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece == u"." || piece == u"..")
            return false;
    }
    QString prefix = npath(root);
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    const QString p = npath(path);
    return p.startsWith(prefix) && p.size() > prefix.size();
}

namespace {

bool later(const struct statx_timestamp& a, const struct statx_timestamp& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

} // namespace

TreeStats treeStats(const QString& path)
{
    TreeStats out;
    struct statx sx {};
    if (!statNoFollow(path, sx)) {
        out.unreadable = true;
        return out;
    }
    const mode_t type = sx.stx_mode & S_IFMT;
    if (type == S_IFLNK)
        return out;
    if (type != S_IFDIR) {
        if (type == S_IFREG)
            out.bytes = static_cast<std::int64_t>(sx.stx_blocks) * 512;
        return out;
    }
    const MountKey mount = MountKey::of(sx);
    SeenFiles seen;
    std::optional<struct statx_timestamp> newest;
    const bool walked = walkTree(
        path,
        [&](const TreeEntry& e) {
            if (!newest || later(e.st.stx_mtime, *newest))
                newest = e.st.stx_mtime;
            if (e.isFile() && seen.first(e.st))
                out.bytes += static_cast<std::int64_t>(e.st.stx_blocks) * 512;
            return e.isDir() && mount.sameAs(MountKey::of(e.st)) ? TreeStep::enter : TreeStep::skip;
        },
        [&](const QString&) { out.unreadable = true; });
    if (!walked)
        out.unreadable = true;
    if (newest)
        out.newest = fileTime(newest->tv_sec, newest->tv_nsec);
    return out;
}

QDateTime fileTime(std::int64_t sec, std::int64_t nsec)
{
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
    return QDateTime::fromMSecsSinceEpoch(std::clamp(sec, -kLimit, kLimit) * 1000 + nsec / 1'000'000,
                                          Qt::UTC);
}

std::int64_t treeSize(const QString& path)
{
    return treeStats(path).bytes;
}

QString resolvedPath(const QString& path)
{
    char buf[PATH_MAX];
    if (realpath(QFile::encodeName(path).constData(), buf))
        return QFile::decodeName(buf);
    return npath(path);
}

QString shownName(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 ||
            (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            c = QChar::ReplacementCharacter;
    }
    return out;
}

std::optional<QDateTime> lastUsedDate(const QString&)
{
    return std::nullopt;
}
