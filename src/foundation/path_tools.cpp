#include "foundation/path_tools.h"

#include "foundation/folder_path.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <unordered_set>
#include <vector>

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

struct FileKey {
    std::uint64_t dev;
    std::uint64_t ino;
    bool operator==(const FileKey&) const = default;
};

struct FileKeyHash {
    std::size_t operator()(const FileKey& k) const { return std::hash<std::uint64_t>()(k.ino * 31 + k.dev); }
};

constexpr unsigned kStatxWanted =
    STATX_TYPE | STATX_INO | STATX_NLINK | STATX_MTIME | STATX_BLOCKS | STATX_MNT_ID;

// The mount an entry lies on: its mount id where the kernel gives one, else its device.
struct MountKey {
    std::uint64_t dev = 0;
    std::optional<std::uint64_t> id;
    static MountKey of(const struct statx& sx)
    {
        MountKey k;
        k.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        if (sx.stx_mask & STATX_MNT_ID)
            k.id = sx.stx_mnt_id;
        return k;
    }
    bool sameAs(const struct statx& sx) const
    {
        const MountKey other = of(sx);
        return dev == other.dev && (!id || !other.id || *id == *other.id);
    }
};

class TreeWalker {
public:
    TreeWalker(TreeStats& out, MountKey mount) : out_(out), mount_(mount) {}

    // Takes ownership of fd.
    void walk(int fd)
    {
        FolderPath path(fd);
        if (!path.ok()) {
            out_.unreadable = true;
            return;
        }
        struct Level {
            std::vector<QByteArray> subdirs;
            std::size_t next = 0;
        };
        std::vector<Level> levels(1);
        list(path.fd(), levels.back().subdirs);
        while (true) {
            Level& here = levels.back();
            if (here.next < here.subdirs.size()) {
                const QByteArray name = here.subdirs[here.next++];
                const int sub =
                    openat(path.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub < 0 && errno == ENOENT)
                    continue;
                if (!path.down(sub)) {
                    out_.unreadable = true;
                    continue;
                }
                levels.emplace_back();
                list(path.fd(), levels.back().subdirs);
                continue;
            }
            if (levels.size() == 1)
                return;
            levels.pop_back();
            if (!path.up()) {
                out_.unreadable = true; // moved meanwhile: the rest is not known for certain
                return;
            }
        }
    }

    void finish()
    {
        if (haveNewest_)
            out_.newest = fileTime(newest_.tv_sec, newest_.tv_nsec);
    }

private:
    // Counts the files of one open folder and gives its sub-folders on this mount.
    void list(int fd, std::vector<QByteArray>& subdirs)
    {
        const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
        if (!dir) {
            if (copy >= 0)
                ::close(copy);
            out_.unreadable = true;
            return;
        }
        errno = 0;
        while (dirent* e = readdir(dir)) {
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            struct statx sx {};
            if (statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxWanted, &sx) != 0) {
                errno = 0; // passed over; only a failed listing marks the walk
                continue;
            }
            note(sx);
            const mode_t type = sx.stx_mode & S_IFMT;
            if (type == S_IFREG) {
                if (sx.stx_nlink < 2 ||
                    seen_.insert({makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino}).second)
                    out_.bytes += static_cast<std::int64_t>(sx.stx_blocks) * 512;
            } else if (type == S_IFDIR && mount_.sameAs(sx)) {
                subdirs.emplace_back(name);
            }
            errno = 0;
        }
        if (errno != 0)
            out_.unreadable = true;
        closedir(dir);
    }

    void note(const struct statx& sx)
    {
        const struct statx_timestamp& t = sx.stx_mtime;
        if (!haveNewest_ || t.tv_sec > newest_.tv_sec ||
            (t.tv_sec == newest_.tv_sec && t.tv_nsec > newest_.tv_nsec)) {
            newest_ = t;
            haveNewest_ = true;
        }
    }

    TreeStats& out_;
    MountKey mount_;
    std::unordered_set<FileKey, FileKeyHash> seen_;
    struct statx_timestamp newest_ {};
    bool haveNewest_ = false;
};

} // namespace

TreeStats treeStats(const QString& path)
{
    TreeStats out;
    const QByteArray p = QFile::encodeName(path);
    struct statx sx {};
    if (statx(AT_FDCWD, p.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxWanted, &sx) != 0) {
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
    const int fd = open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        out.unreadable = true;
        return out;
    }
    TreeWalker walker(out, MountKey::of(sx));
    walker.walk(fd);
    walker.finish();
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
