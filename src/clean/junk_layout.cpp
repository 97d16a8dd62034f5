#include "clean/junk_layout.h"

#include "foundation/path_tools.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>

namespace {

constexpr std::array<const char*, 5> kMacRoots = {
    "Library/Caches", "Downloads", "Library/Logs", ".Trash", "Library/Application Support/MobileSync/Backup",
};

constexpr std::array<const char*, 13> kMacForbidden = {
    "Pictures",
    "Documents",
    "Desktop",
    "Movies",
    "Music",
    "Library/Mobile Documents",
    "Library/Containers",
    "Library/Group Containers",
    "Library/Application Support",
    "Library/Mail",
    "Library/Messages",
    "Library/Photos",
    "Library/Keychains",
};

// Dot folders of a Linux home that hold keys, passwords, settings or mail.
constexpr std::array<const char*, 8> kXdgProtectedDotFolders = {
    ".ssh", ".gnupg",          ".config",  ".local/share/keyrings",
    ".pki", ".password-store", ".mozilla", ".thunderbird",
};

// A path written on the home as given, moved onto the resolved home.
QString rebase(const QString& path, const QString& givenHome, const QString& home)
{
    QString p = npath(path);
    const QString given = npath(givenHome);
    if (p == given)
        return home;
    if (p.startsWith(given + u'/'))
        return home + p.mid(given.size());
    return p;
}

bool within(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

// A root inside or above a protected folder is unsafe, and so is one at or above a kept folder
// (links resolved), which it would offer whole as junk.
JunkRoot checkedRoot(const QString& path, const QString& home, const QStringList& protectedFolders,
                     const QStringList& keptFolders)
{
    JunkRoot root{path, JunkRoot::State::ok, {}};
    if (!isInside(path, home))
        root.state = JunkRoot::State::unsafe;
    for (const QString& folder : protectedFolders) {
        if (within(path, folder) || within(folder, path))
            root.state = JunkRoot::State::unsafe;
    }
    const QString real = resolvedPath(path);
    for (const QString& folder : keptFolders) {
        if (within(folder, path) || within(resolvedPath(folder), real))
            root.state = JunkRoot::State::unsafe;
    }
    return root;
}

} // namespace

JunkLayout JunkLayout::forMacHome(const QString& home)
{
    JunkLayout l;
    l.home = resolvedPath(home);
    for (JunkKind kind : kAllJunkKinds) {
        l.roots[static_cast<std::size_t>(kind)] = {
            l.home + u'/' + QString::fromUtf8(kMacRoots[static_cast<std::size_t>(kind)]),
            JunkRoot::State::ok,
            {}};
    }
    for (const char* name : kMacForbidden)
        l.forbidden.append(l.home + u'/' + QString::fromUtf8(name) + u'/');
    l.trash = Trash::bareFolder(l.root(JunkKind::trash).path);
    return l;
}

JunkLayout JunkLayout::forXdg(const XdgDirs& dirs)
{
    JunkLayout l;
    l.home = resolvedPath(dirs.home);
    const auto onHome = [&](const QString& p) { return rebase(p, dirs.home, l.home); };
    const QString data = onHome(dirs.dataHome);

    QStringList protectedFolders;
    for (auto it = dirs.userDirs.begin(); it != dirs.userDirs.end(); ++it) {
        const QString folder = onHome(it.value());
        // A user folder set to home itself means "not used".
        if (it.key() != u"DOWNLOAD" && folder != l.home)
            protectedFolders.append(folder);
    }
    for (const char* name : kXdgProtectedDotFolders)
        protectedFolders.append(l.home + u'/' + QString::fromUtf8(name));
    protectedFolders.append(onHome(dirs.configHome));
    protectedFolders.append(data + QStringLiteral("/keyrings"));
    protectedFolders.sort();
    protectedFolders.removeDuplicates();
    for (const QString& folder : protectedFolders)
        l.forbidden.append(folder + u'/');

    // The data and state folders hold the program's own files (its history, its open launch log)
    // and other programs' data; a junk root may lie inside them (the Trash does) but never hold them.
    QStringList keptFolders;
    for (const QString& folder : {data, onHome(dirs.stateHome)}) {
        if (!folder.isEmpty())
            keptFolders.append(folder);
    }

    l.trash = Trash::inDataHome(data);
    const auto set = [&](JunkKind kind, const QString& path) {
        l.roots[static_cast<std::size_t>(kind)] = checkedRoot(path, l.home, protectedFolders, keptFolders);
    };
    set(JunkKind::caches, onHome(dirs.cacheHome));
    set(JunkKind::downloads,
        onHome(dirs.userDirs.value(QStringLiteral("DOWNLOAD"), l.home + QStringLiteral("/Downloads"))));
    set(JunkKind::trash, l.trash.files);

    // Roots must not lie inside or above one another: a cache folder in the Trash would list the
    // user's trashed files as caches, and a clean would "move" them inside the Trash, where a purge
    // then deletes them for good; a cache folder holding the downloads would offer them past their
    // age rules. The lower-ranked root of an overlapping pair is refused. A root refused already
    // protects nothing (downloads set to home would otherwise refuse the caches for good).
    struct Area {
        JunkKind kind;
        QStringList folders; // resolved
    };
    const auto resolved = [](const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths) {
            if (!p.isEmpty())
                out.append(resolvedPath(p));
        }
        return out;
    };
    const Area ranked[] = {
        {JunkKind::trash, resolved({l.trash.files, l.trash.info})},
        {JunkKind::downloads, resolved({l.root(JunkKind::downloads).path})},
        {JunkKind::caches, resolved({l.root(JunkKind::caches).path})},
    };
    for (std::size_t low = 1; low < std::size(ranked); ++low) {
        JunkRoot& root = l.roots[static_cast<std::size_t>(ranked[low].kind)];
        if (root.state != JunkRoot::State::ok || ranked[low].folders.isEmpty())
            continue;
        const QString& mine = ranked[low].folders.first();
        for (std::size_t high = 0; high < low && root.overlaps.isEmpty(); ++high) {
            if (l.root(ranked[high].kind).state != JunkRoot::State::ok)
                continue;
            for (const QString& other : ranked[high].folders) {
                if (within(mine, other) || within(other, mine)) {
                    root.state = JunkRoot::State::unsafe;
                    root.overlaps = l.root(ranked[high].kind).path;
                    break;
                }
            }
        }
    }
    return l;
}

JunkLayout JunkLayout::forThisUser()
{
    return forXdg(XdgDirs::forThisUser());
}

RootProbe JunkLayout::probe(JunkKind kind) const
{
    const JunkRoot& r = root(kind);
    RootProbe out;
    if (r.state != JunkRoot::State::ok || !isInside(r.path, home))
        return out;
    const QStringList parts = r.path.mid(home.size() + 1).split(u'/', Qt::SkipEmptyParts);
    QString current = home;
    for (const QString& part : parts) {
        current += u'/' + part;
        struct stat st {};
        if (lstat(QFile::encodeName(current).constData(), &st) != 0) {
            out.state = errno == ENOENT || errno == ENOTDIR ? RootProbe::State::missing
                                                            : RootProbe::State::unreadable;
            return out;
        }
        if (S_ISLNK(st.st_mode)) {
            out.state = RootProbe::State::link;
            out.linkName = part;
            return out;
        }
        if (!S_ISDIR(st.st_mode))
            return out;
    }
    out.state = RootProbe::State::ok;
    return out;
}
