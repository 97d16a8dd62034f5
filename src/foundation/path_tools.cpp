/*
 * Path helpers and a tree measurer that totals a file's or folder's allocated bytes and newest
 * modification time. npath and isInside work on the text alone. treeStats and treeStatsOfEach give
 * a visitor to walkTree, which may call it from several worker threads, so each worker adds into
 * its own ThreadSums, picked by e.worker. After the walk, merged joins the per-thread sums and
 * counts each multiply-linked file once per top, and fill copies the result into a TreeStats.
 * treeStatsOfEach also maps each top's index to the caller's name, under a mutex.
 */
#include "foundation/path_tools.h"

#include "foundation/lang.h"
#include "foundation/mount_key.h"
#include "foundation/tree_walk.h"

#include <QFile>
#include <QStringList>
#include <QStringTokenizer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace {

// Already as npath gives it: "/" alone, or "/" and pieces that are neither empty nor ".".
bool isPlainPath(QStringView path)
{
    if (path == u"/")
        return true;
    if (!path.startsWith(u'/'))
        return false;
    for (QStringView piece : qTokenize(path.mid(1), u'/')) {
        // A doubled or trailing slash yields an empty piece here: "/a/b/" gives the pieces "a",
        // "b" and "".
        if (piece.isEmpty() || piece == u".")
            return false;
    }
    return true;
}

} // namespace

QString npath(const QString& path)
{
    // The common case returns the input untouched, without splitting or allocating.
    if (isPlainPath(path))
        return path;
    QStringList kept;
    // SkipEmptyParts drops doubled and trailing slashes; ".." pieces are kept as written.
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece != u".")
            kept.append(piece);
    }
    // Relative input becomes absolute and an empty one gives "/": "a//./b/" gives "/a/b".
    return u'/' + kept.join(u'/');
}

bool isInside(const QString& path, const QString& root)
{
    // The raw text is checked before npath, so "/home/u/../x" is refused rather than compared.
    for (QStringView piece : qTokenize(path, u'/', Qt::SkipEmptyParts)) {
        if (piece == u"." || piece == u"..")
            return false;
    }
    // The root "/" gives the prefix "//", so nothing lies inside it.
    const QString prefix = npath(root) + u'/';
    const QString p = npath(path);
    // With root "/home/u" the prefix is "/home/u/", so "/home/u/a" is inside while "/home/u" and
    // "/home/uX" are not.
    return p.startsWith(prefix) && p.size() > prefix.size();
}

std::optional<QString> homeRefusal(const QString& home)
{
    // Only a home that normalises to "/" is refused; every other home gives no refusal here.
    if (npath(home) != u"/")
        return std::nullopt;
    return L("Thư mục nhà là thư mục gốc (/) — để an toàn, không quét và không xoá gì ở đây.");
}

namespace {

bool later(const struct statx_timestamp& a, const struct statx_timestamp& b)
{
    // True when a is strictly later: seconds first, then nanoseconds.
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// What one walking thread found below each top entry, keyed by the top's index in the walked folder.
struct TopSums {
    std::int64_t bytes = 0;
    std::optional<struct statx_timestamp> newest;
};
// One regular file with two or more links, held back so that merged can count it once per top;
// ordering by top, device and inode puts records of the same file next to each other.
struct LinkedFile {
    std::uint32_t top;
    std::uint64_t dev;
    std::uint64_t ino;
    std::int64_t bytes;
    bool operator<(const LinkedFile& o) const
    {
        return std::tie(top, dev, ino) < std::tie(o.top, o.dev, o.ino);
    }
};
struct ThreadSums {
    std::unordered_map<std::uint32_t, TopSums> tops;
    std::vector<LinkedFile> linked; // files with several links, counted once each after the walk
    std::uint32_t lastTop = UINT32_MAX;
    TopSums* last = nullptr;

    // Repeated calls for the same top skip the hash look-up; the cached pointer stays valid
    // because unordered_map keeps element addresses across later inserts.
    TopSums& at(std::uint32_t top)
    {
        if (top != lastTop) {
            last = &tops[top];
            lastTop = top;
        }
        return *last;
    }
    // An entry below the top `top`; a file's allocated bytes count once whatever its links.
    void add(std::uint32_t top, const struct statx& st)
    {
        TopSums& sums = at(top);
        // Every entry type, folders and links included, counts toward the newest time, even though
        // only regular files count bytes.
        if (!sums.newest || later(st.stx_mtime, *sums.newest))
            sums.newest = st.stx_mtime;
        if (!S_ISREG(st.stx_mode))
            return;
        // stx_blocks counts 512-byte units, so a sparse file counts what it occupies rather than
        // its length.
        const auto bytes = static_cast<std::int64_t>(st.stx_blocks) * 512;
        if (st.stx_nlink < 2)
            sums.bytes += bytes;
        else
            linked.push_back({top, deviceOf(st), st.stx_ino, bytes});
    }
};

// The sums of every thread, by top.
std::unordered_map<std::uint32_t, TopSums> merged(std::vector<ThreadSums>& threads)
{
    std::unordered_map<std::uint32_t, TopSums> out;
    std::vector<LinkedFile> linked;
    for (ThreadSums& t : threads) {
        for (const auto& [top, sums] : t.tops) {
            TopSums& o = out[top];
            o.bytes += sums.bytes;
            if (sums.newest && (!o.newest || later(*sums.newest, *o.newest)))
                o.newest = sums.newest;
        }
        linked.insert(linked.end(), t.linked.begin(), t.linked.end());
    }
    // After sorting, the records for one top, device and inode sit together and only the first of
    // each run adds its bytes: a file linked three times below one top counts once, while links
    // below two different tops count once under each.
    std::sort(linked.begin(), linked.end());
    for (std::size_t i = 0; i < linked.size(); ++i) {
        const LinkedFile& f = linked[i];
        if (i == 0 || linked[i - 1] < f)
            out[f.top].bytes += f.bytes;
    }
    return out;
}

void fill(TreeStats& s, const TopSums& sums)
{
    // Adds to the bytes s already holds, and sets newest only when the walk saw a time.
    s.bytes += sums.bytes;
    if (sums.newest)
        s.newest = fileTime(sums.newest->tv_sec, sums.newest->tv_nsec);
}

} // namespace

TreeStats treeStats(const QString& path)
{
    TreeStats out;
    struct statx sx {};
    // When statNoFollow fails, the result is unreadable with zero bytes.
    if (!statNoFollow(path, sx)) {
        out.unreadable = true;
        return out;
    }
    const mode_t type = sx.stx_mode & S_IFMT;
    // A symbolic link counts zero bytes and is not followed; any other non-folder counts bytes
    // only when it is a regular file.
    if (type == S_IFLNK)
        return out;
    if (type != S_IFDIR) {
        if (type == S_IFREG)
            out.bytes = static_cast<std::int64_t>(sx.stx_blocks) * 512;
        return out;
    }
    const WalkOptions options;
    // One ThreadSums per walking thread, indexed by e.worker, so the visitor adds without a lock.
    std::vector<ThreadSums> sums(static_cast<std::size_t>(walkThreads(options)));
    std::atomic<bool> unreadable{false};
    const bool walked = walkTree(
        path,
        [&](const TreeEntry& e) {
            // Every entry goes under top 0, the only key read back below.
            sums[static_cast<std::size_t>(e.worker)].add(0, e.st);
            // A folder on another mount has its own entry counted but is not entered.
            return e.isDir() && !e.otherMount ? TreeStep::enter : TreeStep::skip;
        },
        [&](const QString&, const WalkPos&) { unreadable = true; }, options);
    // An incomplete walk or any error callback marks the result unreadable, but the bytes found so
    // far are still returned.
    out.unreadable = !walked || unreadable;
    const auto all = merged(sums);
    if (const auto it = all.find(0); it != all.end())
        fill(out, it->second);
    return out;
}

std::vector<TreeStats> treeStatsOfEach(const QString& folder, const QStringList& names,
                                       const CancelFlag* cancel)
{
    std::vector<TreeStats> out(static_cast<std::size_t>(names.size()));
    // The names in byte order, to find each top as the walk meets it.
    std::vector<std::pair<QByteArray, std::size_t>> wanted;
    wanted.reserve(out.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        wanted.emplace_back(QFile::encodeName(names[i]), static_cast<std::size_t>(i));
    std::sort(wanted.begin(), wanted.end());

    WalkOptions options;
    options.cancel = cancel;
    std::vector<ThreadSums> sums(static_cast<std::size_t>(walkThreads(options)));
    // Which name each top of the walk is (by its index in the folder), and where reading failed.
    std::mutex lock;
    std::unordered_map<std::uint32_t, std::size_t> slotOfTop;
    std::vector<WalkPos> denied;
    const bool walked = walkTree(
        folder,
        [&](const TreeEntry& e) {
            // Below depth 1, e.at[0] is the index of the top the entry lies under; merged keys
            // sums by it, and slotOfTop later turns it into a name's slot.
            if (e.depth > 1) {
                sums[static_cast<std::size_t>(e.worker)].add(e.at[0], e.st);
                return e.isDir() && !e.otherMount ? TreeStep::enter : TreeStep::skip;
            }
            // Index 0 sorts first, so this lands on the first pair with that name; a name given
            // twice fills only its first slot, and the later slot stays unfound and ends
            // unreadable.
            const auto it =
                std::lower_bound(wanted.begin(), wanted.end(), std::pair(QByteArray(e.name), 0ul));
            // Entries of the folder that were not asked for are neither entered nor counted.
            if (it == wanted.end() || it->first != e.name)
                return TreeStep::skip;
            TreeStats& top = out[it->second];
            // Depth-1 entries never go through add, so a top that is a file gets its bytes here,
            // and a top's own time is not taken.
            if (e.isFile())
                top.bytes = static_cast<std::int64_t>(e.st.stx_blocks) * 512;
            std::lock_guard guard(lock);
            // Taken under the lock because workers may meet tops at the same time; this entry also
            // marks the name as found.
            slotOfTop[e.index] = it->second;
            return e.isDir() ? TreeStep::enter : TreeStep::skip;
        },
        [&](const QString&, const WalkPos& at) {
            std::lock_guard guard(lock);
            if (!at.empty()) // a folder the names were not all read from: those missing are unreadable
                denied.push_back(at);
        },
        options);
    std::vector<bool> found(out.size(), false);
    for (const auto& [top, slot] : slotOfTop)
        found[slot] = true;
    for (const auto& [top, topSums] : merged(sums)) {
        if (const auto it = slotOfTop.find(top); it != slotOfTop.end())
            fill(out[it->second], topSums);
    }
    // A read failure anywhere below a top marks that top's name unreadable through at[0]; failures
    // under entries that were not asked for find no slot.
    for (const WalkPos& at : denied) {
        if (const auto it = slotOfTop.find(at[0]); it != slotOfTop.end())
            out[it->second].unreadable = true;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        // An unfinished walk or a set cancel flag marks every name unreadable, whatever was summed
        // for it.
        if (!walked || !found[i] || (cancel && cancel->isSet()))
            out[i].unreadable = true;
    }
    return out;
}

QDateTime fileTime(std::int64_t sec, std::int64_t nsec)
{
    // One below max/1000 leaves room for the added milliseconds: after the clamp, sec*1000 plus at
    // most 999 from a valid nsec stays inside int64.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
    return QDateTime::fromMSecsSinceEpoch(std::clamp(sec, -kLimit, kLimit) * 1000 + nsec / 1'000'000,
                                          Qt::UTC);
}

std::int64_t treeSize(const QString& path)
{
    return treeStats(path).bytes;
}

QString resolvedPath(const QString& path)
{
    // realpath needs every part of the path to exist; otherwise the lexical npath form comes back,
    // with links and ".." left as written.
    char buf[PATH_MAX];
    if (realpath(QFile::encodeName(path).constData(), buf))
        return QFile::decodeName(buf);
    return npath(path);
}

QString shownName(const QString& name)
{
    QString out = name;
    // Each UTF-16 unit is tested on its own, so a control or direction character anywhere in the
    // name becomes one replacement character.
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 ||
            (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F ||
            u == 0x061C)
            c = QChar::ReplacementCharacter;
    }
    return out;
}

std::optional<QDateTime> lastUsedDate(const QString&)
{
    return std::nullopt;
}
