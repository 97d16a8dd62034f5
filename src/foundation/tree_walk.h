#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <unordered_set>

// One entry met by walkTree. `folder` and `name` are in the file system's own byte form.
struct TreeEntry {
    const QByteArray& folder;
    const char* name;
    const struct statx& st;
    int depth; // 1 for the entries of the root itself

    QString path() const;
    bool isDir() const { return S_ISDIR(st.stx_mode); }
    bool isFile() const { return S_ISREG(st.stx_mode); }
    bool isLink() const { return S_ISLNK(st.stx_mode); }
};

enum class TreeStep { enter, skip, stop };

// Walks below the folder `root`, depth first, each folder's entries in byte order of their names, and
// hands every entry except "." and ".." to `visit`. Attributes are read without following links, so a
// link is reported as a link and never entered; a folder is entered only when `visit` answers Enter.
// `denied` hears the path of every folder that could not be opened or read. Every folder is opened
// relative to its parent's descriptor with O_NOFOLLOW. False when `root` itself cannot be opened.
bool walkTree(const QString& root, const std::function<TreeStep(const TreeEntry&)>& visit,
              const std::function<void(const QString&)>& denied = {});

// Names in one folder (one level, "." and ".." never), in byte order; hidden names only when asked.
// A folder that cannot be read, or a link to one, gives an empty list.
QStringList folderEntries(const QString& folder, bool withHidden);

// Files already met in one walk, by (device, inode), so a file with several hard links counts once.
class SeenFiles {
public:
    // True the first time a file is met; a file with a single link is always new and never stored.
    bool first(const struct statx& st);

private:
    struct Key {
        std::uint64_t dev;
        std::uint64_t ino;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<std::uint64_t>()(k.ino * 31 + k.dev); }
    };
    std::unordered_set<Key, KeyHash> seen_;
};

// Attributes of one path without following a final link; false when they cannot be read.
bool statNoFollow(const QString& path, struct statx& st);
