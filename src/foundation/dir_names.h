#pragma once

#include "foundation/unique_fd.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

// The names in one open folder, packed in one buffer. "." and ".." are never listed.
//
//   UniqueFd dir = DirNames::open(AT_FDCWD, "/var/log", DirNames::noLinks);
//   DirNames names = DirNames::read(dir.get());
//   names.sortBytes();
//   for (std::size_t i = 0; i < names.size(); ++i)
//       visit(names.at(i));
class DirNames {
public:
    enum Links { noLinks, followLinks };

    // A folder opened for listing (close-on-exec); with noLinks a symbolic link is not opened.
    static UniqueFd open(int atFd, const char* path, Links links);
    static UniqueFd open(const QString& path, Links links);

    // Every name in the folder open at `fd`, from its start. The listing reads through a duplicate
    // of `fd`, which stays open. Hidden names (a leading ".") are left out unless `withHidden`.
    static DirNames read(int fd, bool withHidden = true);
    // The same straight from the kernel, for walks that list many folders: reads `fd` itself from
    // where it stands (a folder just opened: all of it) into `out`, with `buffer` kept between calls.
    static void readFresh(int fd, bool withHidden, DirNames& out, std::vector<char>& buffer);
    // The names of the folder at `path`, in the order read; empty when it cannot be opened.
    static QStringList list(const QString& path, Links links);

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    const char* at(std::size_t i) const { return bytes_.data() + starts_[i]; }
    // 0, or the errno that cut the listing short (the names read before it are kept).
    int error() const { return error_; }
    bool ok() const { return error_ == 0; }

    // Whether a name comes back as the same bytes through QFile::decodeName and encodeName. A path
    // made of a name that does not (one that is not valid UTF-8) names another entry, or none.
    static bool decodes(const char* name);

    // Puts the names in byte order.
    void sortBytes();
    QStringList toStringList() const;

private:
    std::vector<char> bytes_;
    std::vector<std::uint32_t> starts_;
    int error_ = 0;
};
