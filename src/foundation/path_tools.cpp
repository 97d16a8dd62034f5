#include "foundation/path_tools.h"

#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <utility>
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

using FileKey = std::pair<dev_t, ino_t>;

std::int64_t allocated(const struct stat& st) { return static_cast<std::int64_t>(st.st_blocks) * 512; }

// Takes ownership of dirFd. Holds one descriptor per level of depth.
std::int64_t dirSize(int dirFd, std::set<FileKey>& seen)
{
    std::int64_t total = 0;
    const int listFd = dup(dirFd);
    DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        ::close(dirFd);
        return 0;
    }
    std::vector<QByteArray> subdirs;
    while (dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st {};
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode)) {
            if (st.st_nlink < 2 || seen.insert({st.st_dev, st.st_ino}).second)
                total += allocated(st);
        } else if (S_ISDIR(st.st_mode)) {
            subdirs.emplace_back(name);
        }
    }
    closedir(dir);
    for (const QByteArray& name : subdirs) {
        const int fd = openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            total += dirSize(fd, seen);
    }
    ::close(dirFd);
    return total;
}

} // namespace

std::int64_t treeSize(const QString& path)
{
    const QByteArray p = path.toLocal8Bit();
    struct stat st {};
    if (lstat(p.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return 0;
    if (!S_ISDIR(st.st_mode))
        return allocated(st);
    const int fd = open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::set<FileKey> seen;
    return dirSize(fd, seen);
}

std::optional<QDateTime> lastUsedDate(const QString&) { return std::nullopt; }
