#include "tools/file_tools.h"

#include "foundation/dir_names.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "foundation/sha256.h"
#include "foundation/tree_walk.h"
#include "foundation/unique_fd.h"
#include "platform/file_guard.h"
#include "platform/file_guard_text.h"
#include "platform/xdg_dirs.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

size_t qHash(const BigFile& f, size_t seed)
{
    return qHashMulti(seed, f.url, f.size, f.created.value_or(QDateTime()),
                      f.lastOpened.value_or(QDateTime()));
}

namespace {

// Folders that the Mac shows as single documents (bundles and libraries); their insides are never
// listed on their own.
bool isPackage(const char* name)
{
    static const char* const kinds[] = {
        "app",           "appex",     "bundle",      "framework",     "plugin",       "kext",
        "xpc",           "prefPane",  "qlgenerator", "mdimporter",    "saver",        "wdgt",
        "pkg",           "mpkg",      "rtfd",        "photoslibrary", "musiclibrary", "tvlibrary",
        "imovielibrary", "fcpbundle", "logicx",      "band",          "pages",        "numbers",
        "key",           "xcodeproj", "xcworkspace", "xcarchive",     "playground",   "sparsebundle",
        "dSYM",
    };
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name)
        return false;
    for (const char* kind : kinds) {
        if (std::strcmp(dot + 1, kind) == 0)
            return true;
    }
    return false;
}

std::optional<QDateTime> birthTime(const struct statx& st)
{
    if (!(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(st.stx_btime.tv_sec * 1000 + st.stx_btime.tv_nsec / 1000000,
                                          QTimeZone::utc());
}

// A regular file opened for reading without following a link or blocking on a pipe; closed with
// the object.
class OpenFile {
public:
    explicit OpenFile(const QString& path)
        : fd_(open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        if (fd_ && (fstat(fd_.get(), &st_) != 0 || !S_ISREG(st_.st_mode)))
            fd_.reset();
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool ok() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    const struct stat& st() const { return st_; }
    bool sameFileAs(const OpenFile& o) const
    {
        return st_.st_dev == o.st_.st_dev && st_.st_ino == o.st_.st_ino;
    }

private:
    UniqueFd fd_;
    struct stat st_ {};
};

// Reads exactly `n` bytes at `at` unless the file ends first; false on a read error.
bool readAt(int fd, char* buf, std::int64_t n, std::int64_t at, std::int64_t& got)
{
    got = 0;
    while (got < n) {
        const ssize_t r = pread(fd, buf + got, static_cast<size_t>(n - got), at + got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            break;
        got += r;
    }
    return true;
}

// Reads exactly `n` bytes at `at`; false when the file is shorter or a read fails.
bool readAll(int fd, char* buf, std::int64_t n, std::int64_t at)
{
    std::int64_t got = 0;
    return readAt(fd, buf, n, at, got) && got == n;
}

bool cancelled(const CancelFlag* cancel)
{
    return cancel && cancel->isSet();
}

// What one searching thread reuses from file to file: its digest and two read buffers of kChunk
// bytes, small enough to stay in the processor's cache between the read and the digest.
struct Hasher {
    Sha256 sha;
    std::unique_ptr<char[]> a{new char[FileTools::kChunk]};
    std::unique_ptr<char[]> b{new char[FileTools::kChunk]};
};

// Adds bytes [from, size) of an open file to `sha`; false on a read error, a file of another length
// or a cancel.
bool hashRest(const OpenFile& f, std::int64_t from, std::int64_t size, Sha256& sha, char* buf,
              const CancelFlag* cancel)
{
    for (std::int64_t at = from; at < size; at += FileTools::kChunk) {
        if (cancelled(cancel))
            return false;
        const std::int64_t n = std::min(FileTools::kChunk, size - at);
        if (!readAll(f.fd(), buf, n, at))
            return false;
        sha.add(buf, static_cast<std::size_t>(n));
    }
    // Nothing past the end: a file that grew meanwhile has no digest.
    std::int64_t extra = 0;
    return readAt(f.fd(), buf, 1, size, extra) && extra == 0;
}

// The whole-content digest with a thread's hasher.
std::optional<Sha256::Digest> digestWith(const QString& path, std::int64_t size, const CancelFlag* cancel,
                                         Hasher& h, FileIdentity* identity = nullptr)
{
    const OpenFile f(path);
    if (!f.ok())
        return std::nullopt;
    if (identity)
        *identity = FileIdentity::of(f.st());
    if (f.st().st_size != size)
        return std::nullopt;
    posix_fadvise(f.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    h.sha.start();
    if (!hashRest(f, 0, size, h.sha, h.a.get(), cancel))
        return std::nullopt;
    return h.sha.finish();
}

bool olderFirst(const BigFile& a, const BigFile& b)
{
    if (a.created != b.created) {
        if (!a.created || !b.created)
            return a.created.has_value();
        return *a.created < *b.created;
    }
    return a.url < b.url;
}

// Files of one size that are the same, as indexes into the candidates, with their digest.
struct Same {
    Sha256::Digest digest;
    std::vector<int> members;
};
using ClassResult = std::optional<std::vector<Same>>; // absent when cancelled on the way

// Two files of one size compared byte for byte, each byte read once: the edges first, where most
// files that differ show it, then the middle. Only the first file is hashed, and only as far as
// they stay the same, for the digest that names their group.
ClassResult comparePair(const QList<BigFile>& files, int i, int j, std::int64_t size,
                        const CancelFlag* cancel, Hasher& h)
{
    std::vector<Same> out;
    const OpenFile a(files[i].url);
    const OpenFile b(files[j].url);
    if (!a.ok() || !b.ok() || a.st().st_size != size || b.st().st_size != size || a.sameFileAs(b))
        return out;
    const std::int64_t edge = std::min(FileTools::kEdge, size);
    if (!readAll(a.fd(), h.a.get(), edge, 0) || !readAll(b.fd(), h.b.get(), edge, 0) ||
        std::memcmp(h.a.get(), h.b.get(), static_cast<std::size_t>(edge)) != 0)
        return out;
    h.sha.start();
    h.sha.add(h.a.get(), static_cast<std::size_t>(edge));
    // The last edge is kept in the second half of each buffer until the middle is done.
    const std::int64_t tailAt = std::max(edge, size - FileTools::kEdge);
    const std::int64_t tail = size - tailAt;
    char* tailA = h.a.get() + FileTools::kChunk - FileTools::kEdge;
    char* tailB = h.b.get() + FileTools::kChunk - FileTools::kEdge;
    if (!readAll(a.fd(), tailA, tail, tailAt) || !readAll(b.fd(), tailB, tail, tailAt) ||
        std::memcmp(tailA, tailB, static_cast<std::size_t>(tail)) != 0)
        return out;
    const std::int64_t piece = FileTools::kChunk - FileTools::kEdge;
    posix_fadvise(a.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    posix_fadvise(b.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    for (std::int64_t at = edge; at < tailAt; at += piece) {
        if (cancelled(cancel))
            return std::nullopt;
        const std::int64_t n = std::min(piece, tailAt - at);
        if (!readAll(a.fd(), h.a.get(), n, at) || !readAll(b.fd(), h.b.get(), n, at) ||
            std::memcmp(h.a.get(), h.b.get(), static_cast<std::size_t>(n)) != 0)
            return out;
        h.sha.add(h.a.get(), static_cast<std::size_t>(n));
    }
    h.sha.add(tailA, static_cast<std::size_t>(tail));
    std::int64_t extra = 0;
    if (!readAt(a.fd(), h.a.get(), 1, size, extra) || extra != 0 ||
        !readAt(b.fd(), h.b.get(), 1, size, extra) || extra != 0)
        return out;
    out.push_back(Same{h.sha.finish(), {i, j}});
    return out;
}

// Members by key, the keys in the order their first member comes.
template <typename Key>
std::vector<std::pair<Key, std::vector<int>>> byKey(const std::vector<std::pair<Key, int>>& keyed)
{
    std::vector<std::pair<Key, std::vector<int>>> out;
    std::map<Key, std::size_t> slot;
    for (const auto& [key, member] : keyed) {
        const auto [it, added] = slot.try_emplace(key, out.size());
        if (added)
            out.emplace_back(key, std::vector<int>{});
        out[it->second].second.push_back(member);
    }
    return out;
}

// Files that agree on both edges, read side by side with the first of them: only that one is
// hashed, for the digest that names the group. Those that part from it are compared among
// themselves the same way. False when cancelled.
bool sideBySide(const QList<BigFile>& files, std::vector<int> alike, std::int64_t size,
                const CancelFlag* cancel, Hasher& h, std::vector<Same>& out)
{
    while (alike.size() >= 2) {
        std::vector<std::unique_ptr<OpenFile>> open;
        std::vector<int> members;
        for (int m : alike) {
            auto f = std::make_unique<OpenFile>(files[m].url);
            const bool again =
                std::any_of(open.begin(), open.end(), [&](const auto& o) { return o->sameFileAs(*f); });
            if (f->ok() && f->st().st_size == size && !again) {
                open.push_back(std::move(f));
                members.push_back(m);
            }
        }
        if (members.size() < 2)
            return true;
        std::vector<bool> alive(members.size(), true);
        std::vector<int> parted;
        bool firstRead = true;
        bool anyAlive = true;
        h.sha.start();
        for (std::int64_t at = 0; at < size && anyAlive; at += FileTools::kChunk) {
            if (cancelled(cancel))
                return false;
            const std::int64_t n = std::min(FileTools::kChunk, size - at);
            if (!readAll(open[0]->fd(), h.a.get(), n, at)) {
                firstRead = false;
                break;
            }
            h.sha.add(h.a.get(), static_cast<std::size_t>(n));
            anyAlive = false;
            for (std::size_t i = 1; i < members.size(); ++i) {
                if (!alive[i])
                    continue;
                if (!readAll(open[i]->fd(), h.b.get(), n, at)) {
                    alive[i] = false; // unreadable: it joins nothing
                } else if (std::memcmp(h.a.get(), h.b.get(), static_cast<std::size_t>(n)) != 0) {
                    alive[i] = false;
                    parted.push_back(members[i]);
                } else {
                    anyAlive = true;
                }
            }
        }
        // Nothing past the end: a file that grew meanwhile is not the same.
        const auto ends = [&](std::size_t i) {
            std::int64_t extra = 0;
            return readAt(open[i]->fd(), h.b.get(), 1, size, extra) && extra == 0;
        };
        if (!firstRead || !ends(0)) {
            // The first could not be read to its end: the others are compared without it.
            alike.assign(members.begin() + 1, members.end());
            continue;
        }
        if (anyAlive) {
            Same same{{}, {members[0]}};
            for (std::size_t i = 1; i < members.size(); ++i) {
                if (alive[i] && ends(i))
                    same.members.push_back(members[i]);
            }
            if (same.members.size() >= 2) {
                same.digest = h.sha.finish();
                out.push_back(std::move(same));
            }
        }
        alike = std::move(parted);
    }
    return true;
}

// Three or more files of one size: a digest of both edges sorts them out, then the files that share
// one are compared side by side; a crowd too big to hold open at once is hashed file by file, from
// where the first edge left off.
ClassResult groupsOfOneSize(const QList<BigFile>& files, const std::vector<int>& members, std::int64_t size,
                            const CancelFlag* cancel, Hasher& h)
{
    constexpr std::size_t kSideBySide = 32; // open files per thread
    if (cancelled(cancel))
        return std::nullopt;
    if (members.size() == 2)
        return comparePair(files, members[0], members[1], size, cancel, h);
    const std::int64_t edge = std::min(FileTools::kEdge, size);
    struct Started {
        std::unique_ptr<Sha256> head; // the digest of the first edge
        dev_t dev;
        ino_t ino;
    };
    std::unordered_map<int, Started> started;
    std::vector<std::pair<Sha256::Digest, int>> partial;
    const bool crowd = members.size() > kSideBySide;
    for (int m : members) {
        const OpenFile f(files[m].url);
        if (!f.ok() || f.st().st_size != size || !readAll(f.fd(), h.a.get(), edge, 0))
            continue; // unreadable: it joins nothing
        h.sha.start();
        h.sha.add(h.a.get(), static_cast<std::size_t>(edge));
        if (crowd) {
            auto head = std::make_unique<Sha256>();
            head->copyFrom(h.sha);
            started.emplace(m, Started{std::move(head), f.st().st_dev, f.st().st_ino});
        }
        if (size > 2 * FileTools::kEdge) {
            if (!readAll(f.fd(), h.a.get(), FileTools::kEdge, size - FileTools::kEdge))
                continue;
            h.sha.add(h.a.get(), static_cast<std::size_t>(FileTools::kEdge));
        }
        partial.emplace_back(h.sha.finish(), m);
    }
    std::vector<Same> out;
    for (const auto& [key, alike] : byKey(partial)) {
        if (alike.size() < 2)
            continue;
        if (alike.size() <= kSideBySide) {
            if (!sideBySide(files, alike, size, cancel, h, out))
                return std::nullopt;
            continue;
        }
        std::vector<std::pair<Sha256::Digest, int>> whole;
        for (int m : alike) {
            if (cancelled(cancel))
                return std::nullopt;
            const OpenFile f(files[m].url);
            const auto s = started.find(m);
            if (s == started.end() || !f.ok() || f.st().st_dev != s->second.dev ||
                f.st().st_ino != s->second.ino || f.st().st_size != size)
                continue;
            posix_fadvise(f.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
            h.sha.copyFrom(*s->second.head);
            if (!hashRest(f, edge, size, h.sha, h.a.get(), cancel)) {
                if (cancelled(cancel))
                    return std::nullopt;
                continue;
            }
            whole.emplace_back(h.sha.finish(), m);
        }
        for (auto& [digest, same] : byKey(whole)) {
            if (same.size() >= 2)
                out.push_back(Same{digest, std::move(same)});
        }
    }
    return out;
}

} // namespace

FileTools::FileTools(const QString& home)
    : FileTools(home, Trash::inDataHome(XdgDirs::forThisUser().dataHome))
{
}

FileTools::FileTools(const QString& home, const Trash& trash) : home_(resolvedPath(home)), trash_(trash) {}

std::pair<FileScanResult, QList<BigFile>> FileTools::walk(JobControl* control) const
{
    const CancelFlag* cancel = control;
    if (refusal() || cancelled(cancel))
        return {};
    // Each walking thread keeps what it met with its place in the walk; merged afterwards, the
    // result is the one a walk on one thread gives.
    struct Found {
        std::uint64_t dev;
        std::uint64_t ino;
        WalkPos pos;
        BigFile file;
    };
    struct Linked {
        std::uint64_t dev;
        std::uint64_t ino;
        bool operator<(const Linked& o) const { return std::tie(dev, ino) < std::tie(o.dev, o.ino); }
        bool operator==(const Linked&) const = default;
    };
    struct PerThread {
        int met = 0;                // files met since this thread last advanced the control
        int singles = 0;            // small files with one link
        int unreadable = 0;         // files and folders left out for their names
        std::vector<Linked> linked; // small files with several links, counted once each
        std::vector<Found> found;   // candidates; one reached twice (links, mounts) is listed once
    };
    WalkOptions options;
    options.cancel = cancel;
    std::vector<PerThread> per(static_cast<std::size_t>(walkThreads(options)));
    std::mutex deniedLock;
    std::vector<std::pair<WalkPos, QString>> denied;
    const bool walked = walkTree(
        home_,
        [&](const TreeEntry& e) {
            if (e.name[0] == '.')
                return TreeStep::skip;
            PerThread& mine = per[static_cast<std::size_t>(e.worker)];
            // A path made of a name that is not valid text would name another file, or none:
            // such files and folders are left out and counted.
            const auto unreadable = [&] {
                if (DirNames::decodes(e.name))
                    return false;
                ++mine.unreadable;
                return true;
            };
            if (e.isDir()) {
                const bool pruned = (e.depth == 1 && std::strcmp(e.name, "Library") == 0) ||
                                    isPackage(e.name) || std::strcmp(e.name, "Mobile Documents") == 0 ||
                                    inTrash(e.path());
                return pruned || unreadable() ? TreeStep::skip : TreeStep::enter;
            }
            // Links, devices, pipes and sockets are not files here. (This system has no cloud
            // placeholders to leave out.)
            if (!e.isFile() || unreadable())
                return TreeStep::skip;
            if (++mine.met == kProgressEvery) {
                mine.met = 0;
                if (control)
                    control->advance(kProgressEvery);
            }
            const auto size = static_cast<std::int64_t>(e.st.stx_size);
            if (size >= kCandidateFloor)
                mine.found.push_back(
                    Found{deviceOf(e.st), e.st.stx_ino, e.position(),
                          BigFile{e.path(), size, birthTime(e.st), std::nullopt, FileIdentity::of(e.st)}});
            else if (e.st.stx_nlink < 2)
                ++mine.singles;
            else
                mine.linked.push_back({deviceOf(e.st), e.st.stx_ino});
            return TreeStep::skip;
        },
        [&](const QString& path, const WalkPos& pos) {
            std::lock_guard guard(deniedLock);
            denied.emplace_back(pos, path);
        },
        options);
    if (!walked)
        return {};

    FileScanResult result;
    std::vector<Linked> linked;
    std::vector<Found> found;
    for (PerThread& t : per) {
        result.scannedFiles += t.singles;
        result.unreadableNames += t.unreadable;
        linked.insert(linked.end(), t.linked.begin(), t.linked.end());
        std::move(t.found.begin(), t.found.end(), std::back_inserter(found));
    }
    std::sort(linked.begin(), linked.end());
    result.scannedFiles += static_cast<int>(std::unique(linked.begin(), linked.end()) - linked.begin());
    // A file met under several names is listed under the first one in walk order.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.dev, a.ino, a.pos) < std::tie(b.dev, b.ino, b.pos);
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Found& a, const Found& b) { return a.dev == b.dev && a.ino == b.ino; }),
                found.end());
    result.scannedFiles += static_cast<int>(found.size());
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.pos < b.pos; });
    std::sort(denied.begin(), denied.end());
    for (const auto& d : denied)
        result.deniedDirs.append(d.second);

    QList<BigFile> candidates;
    candidates.reserve(static_cast<qsizetype>(found.size()));
    for (Found& f : found) {
        if (f.file.size >= kLargeFloor)
            result.large.append(f.file);
        candidates.append(std::move(f.file));
    }
    std::stable_sort(result.large.begin(), result.large.end(),
                     [](const BigFile& a, const BigFile& b) { return a.size > b.size; });
    for (BigFile& f : result.large)
        f.lastOpened = lastUsedDate(f.url);
    if (control)
        control->setDone(result.scannedFiles);
    return {result, candidates};
}

QList<DupGroup> FileTools::duplicates(const QList<BigFile>& candidates, JobControl* control) const
{
    const CancelFlag* cancel = control;
    // Only sizes shared by two or more files can hold copies; the biggest sizes go first, so the
    // longest reads start early while the workers share the rest. Files are named by their index.
    std::vector<int> order(static_cast<std::size_t>(candidates.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return candidates[a].size > candidates[b].size; });
    struct SizeClass {
        std::int64_t size;
        std::vector<int> members;
    };
    std::vector<SizeClass> classes;
    std::size_t total = 0;
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && candidates[order[end]].size == candidates[order[i]].size)
            ++end;
        if (end - i >= 2) {
            classes.push_back(
                {candidates[order[i]].size, std::vector<int>(order.begin() + i, order.begin() + end)});
            total += end - i;
        }
        i = end;
    }
    if (classes.empty())
        return {};
    if (control) {
        control->setTotal(static_cast<std::int64_t>(total));
        control->setDone(0);
    }

    // Workers take size classes in order; the calling thread counts each finished class as done.
    std::vector<ClassResult> results(classes.size());
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::size_t> finished;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        Hasher h;
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= classes.size())
                return;
            results[i] = groupsOfOneSize(candidates, classes[i].members, classes[i].size, cancel, h);
            std::lock_guard guard(lock);
            finished.push_back(i);
            changed.notify_one();
        }
    };
    const std::size_t workers = std::min<std::size_t>(
        classes.size(), static_cast<std::size_t>(std::clamp(QThread::idealThreadCount(), 1, 8)));
    std::vector<std::thread> pool;
    for (std::size_t w = 0; w < workers; ++w)
        pool.emplace_back(work);

    std::size_t processed = 0;
    bool stop = false;
    for (std::size_t reported = 0; reported < classes.size();) {
        std::vector<std::size_t> batch;
        {
            std::unique_lock guard(lock);
            changed.wait(guard, [&] { return !finished.empty(); });
            batch.swap(finished);
        }
        for (std::size_t i : batch) {
            ++reported;
            if (!results[i])
                stop = true;
            processed += classes[i].members.size();
            if (control && !stop)
                control->setDone(static_cast<std::int64_t>(processed));
        }
    }
    for (std::thread& t : pool)
        t.join();
    if (stop || cancelled(cancel))
        return {};

    QList<DupGroup> groups;
    for (std::size_t c = 0; c < classes.size(); ++c) {
        for (const Same& same : *results[c]) {
            DupGroup g{Sha256::hex(same.digest), classes[c].size, {}};
            for (int m : same.members)
                g.files.append(candidates[m]);
            std::stable_sort(g.files.begin(), g.files.end(), olderFirst);
            groups.append(std::move(g));
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const DupGroup& a, const DupGroup& b) { return a.wasted() > b.wasted(); });
    return groups;
}

std::optional<QString> FileTools::partialHash(const QString& path)
{
    const OpenFile f(path);
    if (!f.ok())
        return std::nullopt;
    std::unique_ptr<char[]> buf(new char[kEdge]);
    Sha256 sha;
    std::int64_t got = 0;
    bool ok = readAt(f.fd(), buf.get(), kEdge, 0, got);
    if (ok)
        sha.add(buf.get(), static_cast<std::size_t>(got));
    if (ok && f.st().st_size > 2 * kEdge) {
        ok = readAt(f.fd(), buf.get(), kEdge, f.st().st_size - kEdge, got);
        if (ok)
            sha.add(buf.get(), static_cast<std::size_t>(got));
    }
    if (!ok)
        return std::nullopt;
    return Sha256::hex(sha.finish());
}

std::optional<QString> FileTools::contentDigest(const QString& path, std::int64_t size,
                                                const CancelFlag* cancel, FileIdentity* identity)
{
    Hasher h;
    const std::optional<Sha256::Digest> d = digestWith(path, size, cancel, h, identity);
    if (!d)
        return std::nullopt;
    return Sha256::hex(*d);
}

std::optional<QString> FileTools::refusal() const
{
    return homeRefusal(home_);
}

bool FileTools::inTrash(const QString& path) const
{
    const QString p = npath(path);
    for (const QString& folder : {trash_.files, trash_.info}) {
        if (!folder.isEmpty() && (p == npath(folder) || isInside(p, folder)))
            return true;
    }
    return false;
}

bool FileTools::allowed(const QString& path) const
{
    if (!isInside(path, home_) || inTrash(path))
        return false;
    const QString home = npath(home_);
    const QString p = npath(path);
    if (p.startsWith(home + QStringLiteral("/Library/")) || p.startsWith(home + QStringLiteral("/.Trash/")))
        return false;
    const QStringList pieces = p.mid(home.size() + 1).split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece.startsWith(u'.') || piece.endsWith(QStringLiteral(".app")) ||
            piece.endsWith(QStringLiteral(".photoslibrary")))
            return false;
    }
    return true;
}

TrashOutcome FileTools::trash(const QList<BigFile>& files, const QDateTime& now) const
{
    TrashOutcome out;
    const FileGuard::AreaTest area = [this](const QString& p) { return allowed(p); };
    FileGuard::Batch guard;
    for (const BigFile& f : files) {
        if (!allowed(f.url)) {
            out.errors.append(FileGuard::refusedText(f.url));
            continue;
        }
        std::optional<FileIdentity> identity = f.identity;
        if (!identity) {
            if (const std::optional<FileStatus> current = fileStatus(f.url))
                identity = current->identity;
        }
        if (!identity) {
            out.errors.append(FileGuard::changedText(f.url));
            continue;
        }
        const FileGuard::Result moved = guard.moveToTrash(f.url, *identity, area, trash_, now);
        if (moved.outcome == FileGuard::Outcome::done)
            out.ok.append(moved.newPath);
        else
            out.errors.append(FileGuard::resultText(moved, f.url));
    }
    return out;
}

TrashOutcome FileTools::trashDuplicates(const QList<DupGroup>& groups, const QSet<QString>& picked,
                                        const QDateTime& now) const
{
    QList<ShownText> groupErrors;
    QList<BigFile> toMove;
    Hasher h;
    for (const DupGroup& g : groups) {
        QList<BigFile> chosen;
        QList<BigFile> staying;
        for (const BigFile& f : g.files)
            (picked.contains(f.id()) ? chosen : staying).append(f);
        if (chosen.isEmpty())
            continue;
        const QString name = g.files.isEmpty() ? QString() : FileGuard::shownFileName(g.files.first().url);
        if (staying.isEmpty()) {
            groupErrors.append(ShownText([name] {
                return L("Nhóm %@: đã chọn tất cả bản sao — bỏ qua, luôn giữ ít nhất 1 bản.", name);
            }));
            continue;
        }
        // Every copy is read again, the ones that stay first; each picked copy then moves only while
        // it is still the very file that was read.
        const auto stillSame = [&](BigFile& f) {
            FileIdentity read;
            const std::optional<Sha256::Digest> d = digestWith(f.url, g.size, nullptr, h, &read);
            if (!d || Sha256::hex(*d) != g.hash)
                return false;
            f.identity = read;
            return true;
        };
        // A copy that stays counts only as another file than every picked one: a folder link or a
        // mount put on its path since the search can make it lead to a picked copy.
        const auto samePicked = [&](const BigFile& s) {
            return std::any_of(chosen.cbegin(), chosen.cend(), [&](const BigFile& c) {
                return s.identity->device == c.identity->device && s.identity->inode == c.identity->inode;
            });
        };
        if (!std::all_of(staying.begin(), staying.end(), stillSame) ||
            !std::all_of(chosen.begin(), chosen.end(), stillSame) ||
            std::any_of(staying.cbegin(), staying.cend(), samePicked)) {
            groupErrors.append(ShownText([name] {
                return L("Nhóm %@: file đã thay đổi từ lúc quét — bỏ qua cả nhóm, hãy tìm lại.", name);
            }));
            continue;
        }
        toMove.append(chosen);
    }
    TrashOutcome out = trash(toMove, now);
    out.errors = groupErrors + out.errors;
    return out;
}
