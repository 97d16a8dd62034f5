/*
 * Lists a folder through getdents64 into a packed buffer: each kept name is appended with its NUL
 * to bytes_ and its offset to starts_, so at() hands back C strings without an allocation per
 * name; read, list and sortBytes build on readFresh.
 */
#include "foundation/dir_names.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kBuffer = std::size_t{64} * 1024;

bool isDotOrDotDot(const char* n)
{
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

} // namespace

UniqueFd DirNames::open(int atFd, const char* path, Links links)
{
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (links == noLinks)
        flags |= O_NOFOLLOW;
    return UniqueFd(::openat(atFd, path, flags));
}

UniqueFd DirNames::open(const QString& path, Links links)
{
    return open(AT_FDCWD, QFile::encodeName(path).constData(), links);
}

DirNames DirNames::read(int fd, bool withHidden)
{
    DirNames out;
    // The duplicate shares the open file description with fd, so rewinding and reading it also
    // move fd's offset; closing it leaves fd open.
    const UniqueFd copy(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copy || lseek(copy.get(), 0, SEEK_SET) < 0) {
        out.error_ = errno;
        return out;
    }
    std::vector<char> buffer;
    readFresh(copy.get(), withHidden, out, buffer);
    return out;
}

void DirNames::readFresh(int fd, bool withHidden, DirNames& out, std::vector<char>& buffer)
{
    out.bytes_.clear();
    out.starts_.clear();
    out.error_ = 0;
    // 64 KiB per call; when the same buffer is passed again across a walk, it only has to grow
    // once.
    buffer.resize(kBuffer);
    for (;;) {
        const ssize_t n = getdents64(fd, buffer.data(), buffer.size());
        // An interrupted call is simply repeated; any other error stops the listing but keeps the
        // names already read.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.error_ = errno;
            return;
        }
        if (n == 0)
            return;
        for (ssize_t off = 0; off < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buffer.data() + off);
            // Records vary in length; d_reclen steps to the next one within the n bytes returned.
            off += e->d_reclen;
            if (isDotOrDotDot(e->d_name) || (!withHidden && e->d_name[0] == '.'))
                continue;
            out.starts_.push_back(static_cast<std::uint32_t>(out.bytes_.size()));
            out.bytes_.insert(out.bytes_.end(), e->d_name, e->d_name + std::strlen(e->d_name) + 1);
        }
    }
}

QStringList DirNames::list(const QString& path, Links links)
{
    const UniqueFd dir = open(path, links);
    if (!dir)
        return {};
    return read(dir.get()).toStringList();
}

bool DirNames::decodes(const char* name)
{
    const auto len = static_cast<qsizetype>(std::strlen(name));
    // Pure ASCII always survives the round trip, so the conversion is skipped.
    if (std::all_of(name, name + len, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    const QByteArray raw = QByteArray::fromRawData(name, len);
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

void DirNames::sortBytes()
{
    const char* base = bytes_.data();
    // Only the offsets move; bytes_ is not touched, so base stays valid during the sort.
    std::sort(starts_.begin(), starts_.end(),
              [base](std::uint32_t a, std::uint32_t b) { return std::strcmp(base + a, base + b) < 0; });
}

QStringList DirNames::toStringList() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(size()));
    for (std::size_t i = 0; i < size(); ++i)
        names.append(QFile::decodeName(at(i)));
    return names;
}
