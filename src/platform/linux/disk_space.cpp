/*
 * Gives a path's total and available space in bytes using statvfs, or nullopt when that call
 * fails.
 */
#include "platform/disk_space.h"

#include <QFile>

#include <sys/statvfs.h>

std::optional<DiskSpace> diskSpace(const QString& path)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // The fragment size is the unit, or the block size when the fragment size is 0. For example,
    // 1000 blocks × 4096 = 4096000 bytes.
    const auto unit = static_cast<std::int64_t>(st.f_frsize ? st.f_frsize : st.f_bsize);
    return DiskSpace{static_cast<std::int64_t>(st.f_blocks) * unit,
                     static_cast<std::int64_t>(st.f_bavail) * unit};
}
