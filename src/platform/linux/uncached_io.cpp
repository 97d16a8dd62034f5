/*
 * Thin wrappers over Linux calls for I/O that bypasses or drops the page cache, forcing data to
 * the disk, filling buffers with random bytes, and finding a file system's type. Failures come
 * back as false or absent, leaving errno to the caller.
 */
#include "platform/uncached_io.h"

#include <QFile>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>

namespace UncachedIO {

bool setUncached(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    // Adds O_DIRECT while keeping the other status flags; a file system that refuses it makes this
    // return false.
    return ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0;
}

// Offset and length 0 cover the whole file; the advice's result is ignored.
void dropCache(int fd)
{
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

bool flushToMedium(int fd)
{
    // An interrupted fsync is retried until it finishes or fails otherwise.
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool fillRandom(void* buffer, std::size_t length)
{
    auto* p = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        // getrandom may return fewer bytes than asked, so the loop advances and asks for the rest;
        // flags 0 block until the kernel pool is ready.
        const ssize_t n = ::getrandom(p, length, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::uint32_t> fileSystemType(int fd)
{
    struct statfs st {};
    if (::fstatfs(fd, &st) != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(st.f_type);
}

std::optional<std::uint32_t> fileSystemTypeAt(const QString& path)
{
    struct statfs st {};
    if (::statfs(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(st.f_type);
}

bool inMemory(std::uint32_t type)
{
    return type == TMPFS_MAGIC || type == RAMFS_MAGIC;
}

QString typeName(std::uint32_t type)
{
    switch (type) {
    // ext2, ext3 and ext4 share one magic number, so one name covers all three.
    case EXT4_SUPER_MAGIC:
        return QStringLiteral("ext4/ext3/ext2");
    case XFS_SUPER_MAGIC:
        return QStringLiteral("xfs");
    case BTRFS_SUPER_MAGIC:
        return QStringLiteral("btrfs");
    case F2FS_SUPER_MAGIC:
        return QStringLiteral("f2fs");
    case OVERLAYFS_SUPER_MAGIC:
        return QStringLiteral("overlay");
    case TMPFS_MAGIC:
        return QStringLiteral("tmpfs");
    case RAMFS_MAGIC:
        return QStringLiteral("ramfs");
    case NFS_SUPER_MAGIC:
        return QStringLiteral("nfs");
    case FUSE_SUPER_MAGIC:
        return QStringLiteral("fuse");
    default:
        // Unknown types show in hex, e.g. 0x1234 gives "0x1234".
        return QStringLiteral("0x") + QString::number(type, 16);
    }
}

} // namespace UncachedIO
