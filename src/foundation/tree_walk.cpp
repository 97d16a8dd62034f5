#include "foundation/tree_walk.h"

#include "foundation/dir_names.h"
#include "foundation/folder_path.h"
#include "foundation/mount_key.h"

#include <QFile>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

namespace {

constexpr unsigned kStatMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_BLOCKS |
                               STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_MNT_ID;
// Levels a walking thread keeps open below the folder it took, when the walk has several threads.
constexpr std::size_t kHeldPerThread = 16;
// Entries between two looks at the cancel flag.
constexpr unsigned kCancelEvery = 64;

// Every name of the folder open at `fd` in byte order, read from the kernel into `buf` (the
// descriptor stays open and must not have been read from). False on a read error; the names read
// before it are kept.
bool readNames(int fd, bool withHidden, DirNames& out, std::vector<char>& buf)
{
    DirNames::readFresh(fd, withHidden, out, buf);
    out.sortBytes();
    return out.ok();
}

void append(QByteArray& folder, const char* name)
{
    if (!folder.endsWith('/'))
        folder += '/';
    folder += name;
}

QByteArray joined(const QByteArray& folder, const char* name)
{
    QByteArray p = folder;
    append(p, name);
    return p;
}

struct DevIno {
    std::uint64_t dev;
    std::uint64_t ino;
    bool operator==(const DevIno&) const = default;
};
struct DevInoHash {
    std::size_t operator()(const DevIno& k) const { return std::hash<std::uint64_t>()(k.ino * 31 + k.dev); }
};

DevIno devIno(const struct statx& st)
{
    return {deviceOf(st), st.stx_ino};
}

// A folder opened and waiting for a thread to list it.
struct Item {
    UniqueFd fd;
    QByteArray folder;
    WalkPos pos;
    int depth = 0; // of the folder's entries
    struct statx st {};
};

class Walk {
public:
    Walk(const std::function<TreeStep(const TreeEntry&)>& visit,
         const std::function<void(const QString&, const WalkPos&)>& denied, const WalkOptions& options)
        : visit_(visit), denied_(denied), options_(options), threads_(walkThreads(options)),
          entered_(static_cast<std::size_t>(threads_))
    {
    }

    ~Walk()
    {
        {
            std::lock_guard guard(lock_);
            finished_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : helpers_)
            t.join();
    }

    // Walks from an open root, then the other mounts met on the way, one round at a time.
    void run(Item root)
    {
        {
            std::lock_guard guard(lock_);
            queue_.push_back(std::move(root));
        }
        for (;;) {
            work(0);
            std::vector<Item> next;
            {
                std::lock_guard guard(lock_);
                next.swap(deferred_);
            }
            if (next.empty() || stopped())
                return;
            std::sort(next.begin(), next.end(), [](const Item& a, const Item& b) { return a.pos < b.pos; });
            std::unordered_set<DevIno, DevInoHash> walked;
            for (const auto& list : entered_)
                walked.insert(list.begin(), list.end());
            std::lock_guard guard(lock_);
            for (Item& item : next) {
                if (walked.insert(devIno(item.st)).second)
                    queue_.push_back(std::move(item));
            }
            wake_.notify_all();
        }
    }

private:
    bool stopped() const { return stop_.load(std::memory_order_relaxed); }

    // Takes folders from the queue until it is empty and no thread is listing one; helpers wait
    // for more after that, the calling thread (worker 0) returns.
    void work(int worker)
    {
        std::vector<char> buf;
        std::unique_lock guard(lock_);
        for (;;) {
            if (!queue_.empty()) {
                Item item = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
                guard.unlock();
                if (stopped())
                    item.fd.reset();
                else
                    list(item, worker, buf);
                guard.lock();
                --busy_;
                if (queue_.empty() && busy_ == 0)
                    wake_.notify_all();
                continue;
            }
            if (busy_ == 0 && worker == 0)
                return;
            if (finished_)
                return;
            ++waiting_;
            wake_.wait(guard);
            --waiting_;
        }
    }

    // Hands a sub-folder to another thread when one could take it; false when this thread goes on.
    bool handOver(int dirFd, const char* name, const QByteArray& folder, const WalkPos& pos, int depth,
                  const struct statx& st)
    {
        if (threads_ < 2 || queued_.load(std::memory_order_relaxed) >= 2 * threads_)
            return false;
        const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false; // this thread tries again and reports what it finds
        Item item{UniqueFd(fd), joined(folder, name), pos, depth, st};
        std::lock_guard guard(lock_);
        queue_.push_back(std::move(item));
        queued_.store(static_cast<int>(queue_.size()), std::memory_order_relaxed);
        if (waiting_ > 0)
            wake_.notify_one();
        else if (static_cast<int>(helpers_.size()) < threads_ - 1) {
            const int id = static_cast<int>(helpers_.size()) + 1;
            try {
                helpers_.emplace_back([this, id] { work(id); });
            } catch (const std::system_error&) {
                // No thread to be had: the threads there are take the folder.
            }
        }
        return true;
    }

    void defer(int dirFd, const char* name, const QByteArray& folder, const WalkPos& pos, int depth,
               const struct statx& st)
    {
        const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT)
                deny(joined(folder, name), pos);
            return;
        }
        std::lock_guard guard(lock_);
        deferred_.push_back(Item{UniqueFd(fd), joined(folder, name), pos, depth, st});
    }

    void deny(const QByteArray& folder, const WalkPos& pos)
    {
        if (denied_)
            denied_(QFile::decodeName(folder), pos);
    }

    struct Frame {
        DirNames names;
        std::size_t next = 0;
        int folderLength = 0; // of the folder path above this one
        MountKey mount;
    };

    // Lists a folder taken from the queue and everything below it that no other thread takes, depth
    // first, with bounded descriptors.
    void list(Item& item, int worker, std::vector<char>& buf)
    {
        {
            std::lock_guard guard(lock_);
            queued_.store(static_cast<int>(queue_.size()), std::memory_order_relaxed);
        }
        entered_[static_cast<std::size_t>(worker)].push_back(devIno(item.st));
        FolderPath path(item.fd.release(), threads_ > 1 ? kHeldPerThread : FolderPath::kHeldLevels);
        QByteArray folder = item.folder;
        WalkPos pos = item.pos;
        if (!path.ok()) {
            deny(folder, pos);
            return;
        }
        std::vector<Frame> stack;
        stack.push_back(Frame{{}, 0, 0, MountKey::of(item.st)});
        countFolder();
        if (!readNames(path.fd(), true, stack.back().names, buf))
            deny(folder, pos);
        unsigned sinceCheck = 0;
        std::uint64_t entries = 0;
        while (!stack.empty() && !stopped()) {
            Frame& top = stack.back();
            if (top.next >= top.names.size()) {
                const int up = top.folderLength;
                stack.pop_back();
                if (stack.empty())
                    break;
                folder.truncate(up);
                pos.pop_back();
                if (!path.up()) {
                    // The folder being left was moved meanwhile: the rest is not known for certain.
                    deny(folder, pos);
                    break;
                }
                continue;
            }
            if (++sinceCheck >= kCancelEvery) {
                sinceCheck = 0;
                if (options_.cancel && options_.cancel->isSet())
                    stop_ = true;
                if (options_.counters)
                    options_.counters->entries += std::exchange(entries, 0);
            }
            const auto index = static_cast<std::uint32_t>(top.next);
            const char* name = top.names.at(top.next++);
            ++entries;
            struct statx st {};
            if (statx(path.fd(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatMask, &st) != 0)
                continue;
            const bool dir = S_ISDIR(st.stx_mode);
            const bool otherMount = dir && !top.mount.sameAs(MountKey::of(st));
            const int depth = static_cast<int>(stack.size()) + item.depth - 1;
            const TreeEntry entry{folder, name, st, depth, pos, index, worker, otherMount};
            const TreeStep step = visit_(entry);
            if (step == TreeStep::stop) {
                stop_ = true;
                break;
            }
            if (step != TreeStep::enter || !dir)
                continue;
            pos.push_back(index);
            if (otherMount) {
                defer(path.fd(), name, folder, pos, depth + 1, st);
                pos.pop_back();
                continue;
            }
            if (handOver(path.fd(), name, folder, pos, depth + 1, st)) {
                pos.pop_back();
                continue;
            }
            const int fd = openat(path.fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                if (errno != ENOENT) // a folder removed meanwhile was not refused
                    deny(joined(folder, name), pos);
                pos.pop_back();
                continue;
            }
            const int folderLength = static_cast<int>(folder.size());
            append(folder, name);
            path.down(fd, makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino);
            entered_[static_cast<std::size_t>(worker)].push_back(devIno(st));
            countFolder();
            Frame child{{}, 0, folderLength, MountKey::of(st)};
            if (!readNames(path.fd(), true, child.names, buf))
                deny(folder, pos);
            stack.push_back(std::move(child)); // `top` and `entry` are not used past this point
        }
        if (options_.counters)
            options_.counters->entries += entries;
    }

    void countFolder()
    {
        if (options_.counters)
            ++options_.counters->folders;
    }

    const std::function<TreeStep(const TreeEntry&)>& visit_;
    const std::function<void(const QString&, const WalkPos&)>& denied_;
    const WalkOptions& options_;
    const int threads_;
    std::atomic<bool> stop_{false};
    std::atomic<int> queued_{0};
    // Folders each thread entered, so that another mount showing one of them again is passed over.
    std::vector<std::vector<DevIno>> entered_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Item> queue_;
    std::vector<Item> deferred_;
    std::vector<std::thread> helpers_;
    int busy_ = 0;
    int waiting_ = 0;
    bool finished_ = false;
};

} // namespace

QString TreeEntry::path() const
{
    return QFile::decodeName(joined(folder, name));
}

WalkPos TreeEntry::position() const
{
    WalkPos p;
    p.reserve(at.size() + 1);
    p = at;
    p.push_back(index);
    return p;
}

int walkThreads(const WalkOptions& options)
{
    if (options.threads > 0)
        return options.threads;
    return std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}

bool walkTree(const QString& root, const std::function<TreeStep(const TreeEntry&)>& visit,
              const std::function<void(const QString&, const WalkPos&)>& denied, const WalkOptions& options)
{
    const QByteArray rootBytes = QFile::encodeName(root);
    UniqueFd rootFd(open(rootBytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!rootFd)
        return false;
    Item item{std::move(rootFd), rootBytes, {}, 1, {}};
    if (statx(item.fd.get(), "", AT_EMPTY_PATH, kStatMask, &item.st) != 0)
        return false;
    Walk walk(visit, denied, options);
    walk.run(std::move(item));
    return true;
}

QStringList folderEntries(const QString& folder, bool withHidden)
{
    const UniqueFd fd = DirNames::open(folder, DirNames::noLinks);
    if (!fd)
        return {};
    DirNames names;
    std::vector<char> buf;
    readNames(fd.get(), withHidden, names, buf);
    return names.toStringList();
}

std::uint64_t deviceOf(const struct statx& st)
{
    return (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
}

bool SeenFiles::first(const struct statx& st)
{
    if (st.stx_nlink < 2)
        return true;
    return seen_.insert(Key{deviceOf(st), st.stx_ino}).second;
}

bool statNoFollow(const QString& path, struct statx& st)
{
    return statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                 kStatMask, &st) == 0;
}
