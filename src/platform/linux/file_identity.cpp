/*
 * Builds a FileIdentity (device, inode, file type, change time) from either stat or statx.
 * FileStatus adds modification time, change time, and folder and link flags. fileStatus fills one
 * from a path without following a final link.
 */
#include "platform/file_identity.h"

#include "foundation/path_tools.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

FileIdentity FileIdentity::of(const struct stat& st)
{
    // Only the S_IFMT type bits are kept; permission bits are dropped from the mode.
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint32_t>(st.st_mode & S_IFMT), static_cast<std::int64_t>(st.st_ctim.tv_sec),
            static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

FileIdentity FileIdentity::of(const struct statx& sx)
{
    // statx reports the device as major and minor numbers. makedev joins them into one number, so
    // the result can be compared with an identity built from stat.
    return {static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino,
            static_cast<std::uint32_t>(sx.stx_mode & S_IFMT), sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
}

FileStatus FileStatus::of(const struct stat& st)
{
    return {FileIdentity::of(st), fileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec),
            fileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec), S_ISDIR(st.st_mode), S_ISLNK(st.st_mode)};
}

std::optional<FileStatus> fileStatus(const QString& path)
{
    struct stat st {};
    // lstat describes a link itself, not what it points to.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStatus::of(st);
}
