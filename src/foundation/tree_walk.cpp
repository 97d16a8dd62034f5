#include "foundation/tree_walk.h"

#include "foundation/dir_names.h"
#include "foundation/folder_path.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned kStatMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_BLOCKS |
                               STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_MNT_ID;

// Every name of the folder open at `fd` in byte order (the descriptor stays open). False on a read
// error; the names read before it are kept.
bool readNames(int fd, bool withHidden, DirNames& out)
{
    out = DirNames::read(fd, withHidden);
    out.sortBytes();
    return out.ok();
}

QByteArray joined(const QByteArray& folder, const char* name)
{
    QByteArray p = folder;
    if (!p.endsWith('/'))
        p += '/';
    p += name;
    return p;
}

struct Frame {
    QByteArray folder;
    DirNames names;
    std::size_t next = 0;
};

} // namespace

QString TreeEntry::path() const
{
    return QFile::decodeName(joined(folder, name));
}

bool walkTree(const QString& root, const std::function<TreeStep(const TreeEntry&)>& visit,
              const std::function<void(const QString&)>& denied)
{
    const QByteArray rootBytes = QFile::encodeName(root);
    const int rootFd = open(rootBytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (rootFd < 0)
        return false;
    // Descriptors and stack stay bounded however deep the tree is.
    FolderPath path(rootFd);
    if (!path.ok())
        return false;
    std::vector<Frame> stack;
    stack.push_back(Frame{rootBytes, {}, 0});
    if (!readNames(path.fd(), true, stack.back().names) && denied)
        denied(root);

    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.names.size()) {
            stack.pop_back();
            if (stack.empty())
                break;
            if (!path.up()) {
                // The folder being left was moved meanwhile: the rest is not known for certain.
                if (denied)
                    denied(QFile::decodeName(stack.back().folder));
                break;
            }
            continue;
        }
        const char* name = top.names.at(top.next++);
        struct statx st {};
        if (statx(path.fd(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatMask, &st) != 0)
            continue;
        const TreeEntry entry{top.folder, name, st, static_cast<int>(stack.size())};
        const TreeStep step = visit(entry);
        if (step == TreeStep::stop)
            break;
        if (step != TreeStep::enter || !entry.isDir())
            continue;
        const int fd = openat(path.fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (denied && errno != ENOENT) // a folder removed meanwhile was not refused
                denied(entry.path());
            continue;
        }
        Frame child{joined(top.folder, name), {}, 0};
        if (!path.down(fd)) {
            if (denied)
                denied(QFile::decodeName(child.folder));
            continue;
        }
        if (!readNames(path.fd(), true, child.names) && denied)
            denied(QFile::decodeName(child.folder));
        stack.push_back(std::move(child)); // `top` and `entry` are not used past this point
    }
    return true;
}

QStringList folderEntries(const QString& folder, bool withHidden)
{
    const UniqueFd fd = DirNames::open(folder, DirNames::noLinks);
    if (!fd)
        return {};
    DirNames names;
    readNames(fd.get(), withHidden, names);
    return names.toStringList();
}

bool SeenFiles::first(const struct statx& st)
{
    if (st.stx_nlink < 2)
        return true;
    const std::uint64_t dev = (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
    return seen_.insert(Key{dev, st.stx_ino}).second;
}

bool statNoFollow(const QString& path, struct statx& st)
{
    return statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                 kStatMask, &st) == 0;
}
