/*
 * Reads a whole regular file, up to a byte bound, either by path or by name inside an open folder.
 * A file that is missing, not regular, unreadable or over the bound gives nullopt.
 */
#include "platform/file_read.h"

#include "foundation/unique_fd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Opened without waiting, so a pipe is never waited on.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::optional<QByteArray> readWhole(const UniqueFd& file, qsizetype maxBytes)
{
    if (!file)
        return std::nullopt;
    const int fd = file.get();
    struct stat st {};
    // A file already larger than the bound is refused before any read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)
        return std::nullopt;
    // Read to the end, one byte past the bound at most, so a file that grew is noticed.
    QByteArray bytes;
    // The buffer is the current size plus one byte. For example, size 10 with a bound of 100 gives
    // 11 bytes; reading 10 bytes and then 0 ends the loop.
    bytes.resize(std::min<qsizetype>(static_cast<qsizetype>(st.st_size), maxBytes) + 1);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
        // When the buffer is full it doubles, capped at maxBytes + 1. Once more than maxBytes has
        // been read, the loop stops, and a file that grew past the bound is refused.
        if (got == bytes.size()) {
            if (got > maxBytes)
                break;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxBytes + 1));
        }
    }
    if (got > maxBytes)
        return std::nullopt;
    // The result is cut to the bytes actually read, which covers a file that shrank.
    bytes.truncate(got);
    return bytes;
}

} // namespace

namespace FileRead {

std::optional<QByteArray> regular(const QString& path, qsizetype maxBytes)
{
    return readWhole(UniqueFd(open(QFile::encodeName(path).constData(), kOpenFlags)), maxBytes);
}

std::optional<QByteArray> regularAt(int dirFd, const QByteArray& name, qsizetype maxBytes)
{
    // O_NOFOLLOW makes opening fail when the name is a link.
    return readWhole(UniqueFd(openat(dirFd, name.constData(), kOpenFlags | O_NOFOLLOW)), maxBytes);
}

} // namespace FileRead
