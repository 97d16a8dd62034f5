#include "foundation/path_tools.h"

#include "foundation/tree_walk.h"

#include <QStringList>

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

std::int64_t treeSize(const QString& path)
{
    struct statx st {};
    if (!statNoFollow(path, st) || S_ISLNK(st.stx_mode))
        return 0;
    const auto allocated = [](const struct statx& s) { return static_cast<std::int64_t>(s.stx_blocks) * 512; };
    if (!S_ISDIR(st.stx_mode))
        return allocated(st);
    std::int64_t total = 0;
    SeenFiles seen;
    walkTree(path, [&](const TreeEntry& e) {
        if (e.isFile() && seen.first(e.st))
            total += allocated(e.st);
        return TreeStep::Enter;
    });
    return total;
}

std::optional<QDateTime> lastUsedDate(const QString&) { return std::nullopt; }
