#pragma once

#include "foundation/cancel_flag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

// Where an entry stands in a walk: the index of each folder on the way down from the top, then the
// entry's own index in its folder (names in byte order). Sorting by it gives the depth-first order
// of a walk on one thread, whatever order the threads met the entries in.
using WalkPos = std::vector<std::uint32_t>;

// One entry met by walkTree. `folder` and `name` are in the file system's own byte form.
struct TreeEntry {
    const QByteArray& folder;
    const char* name;
    const struct statx& st;
    int depth;           // 1 for the entries of the root itself
    const WalkPos& at;   // the position of `folder`
    std::uint32_t index; // the entry's index in `folder`
    int worker;          // the walking thread, 0 ≤ worker < walkThreads(options)
    bool otherMount;     // a folder on another mount than `folder`

    QString path() const;
    WalkPos position() const;
    bool isDir() const { return S_ISDIR(st.stx_mode); }
    bool isFile() const { return S_ISREG(st.stx_mode); }
    bool isLink() const { return S_ISLNK(st.stx_mode); }
};

enum class TreeStep { enter, skip, stop };

// Counts a walk keeps up to date while it runs, for a progress line.
struct WalkCounters {
    std::atomic<std::uint64_t> folders{0};
    std::atomic<std::uint64_t> entries{0};
};

struct WalkOptions {
    int threads = 0;                    // 0: one per core, at least two; 1: the calling thread alone
    const CancelFlag* cancel = nullptr; // polled between entries; the walk ends soon after it is set
    WalkCounters* counters = nullptr;
};

// The number of threads a walk with these options uses (the calling thread is one of them).
int walkThreads(const WalkOptions& options);

// Walks below the folder `root` and hands every entry except "." and ".." to `visit`. Attributes are
// read without following links, so a link is reported as a link and never entered; a folder is
// entered only when `visit` answers Enter. Folders are opened relative to their parent's descriptor
// with O_NOFOLLOW and listed on several threads at once, so `visit` and `denied` are called from
// several threads at the same time; on one thread the order is depth first, names in byte order,
// and `TreeEntry::position` gives that order back on any number of threads.
// A folder on another mount than its parent is walked after the rest, and only when no folder with
// the same device and inode was walked (a bind mount shows a folder a second time).
// `denied` hears the path and position of every folder that could not be opened or read. Stop, or the
// cancel flag, ends the walk soon; entries met meanwhile on other threads may still be visited.
// Every thread has ended when the call returns. False when `root` itself cannot be opened.
bool walkTree(const QString& root, const std::function<TreeStep(const TreeEntry&)>& visit,
              const std::function<void(const QString&, const WalkPos&)>& denied = {},
              const WalkOptions& options = {});

// Names in one folder (one level, "." and ".." never), in byte order; hidden names only when asked.
// A folder that cannot be read, or a link to one, gives an empty list.
QStringList folderEntries(const QString& folder, bool withHidden);

// Files already met in one walk, by (device, inode), so a file with several hard links counts once.
// For one thread; a walk on several threads keeps the linked files of each and merges them.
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

// The device of a file as one number, as SeenFiles and the walks key files by it.
std::uint64_t deviceOf(const struct statx& st);

// Attributes of one path without following a final link; false when they cannot be read.
bool statNoFollow(const QString& path, struct statx& st);
