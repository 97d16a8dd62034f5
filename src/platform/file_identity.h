#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

struct stat;
struct statx;

// What tells one file from another for as long as it is unchanged. The inode number alone does
// not: a freed number is often given to the next new file at once.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t type = 0;      // the file-type bits of the mode
    std::int64_t changedSec = 0; // status-change time
    std::int64_t changedNsec = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    static FileIdentity of(const struct stat& st);
    static FileIdentity of(const struct statx& sx);
};

// One entry as lstat sees it: a link is described, never followed.
struct FileStatus {
    FileIdentity identity;
    QDateTime modified; // content modification time
    QDateTime changed;  // status-change time: never earlier than the entry's arrival in its folder
    bool isDir = false;
    bool isSymlink = false;

    static FileStatus of(const struct stat& st);
};

std::optional<FileStatus> fileStatus(const QString& path);
