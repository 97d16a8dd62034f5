#include "tools/file_tools.h"

#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "foundation/tree_walk.h"
#include "platform/file_guard.h"
#include "platform/file_guard_text.h"
#include "platform/xdg_dirs.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <QTimeZone>

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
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

// A regular file opened for reading without following a link or blocking on a pipe; -1 otherwise.
int openRegular(const QString& path, struct stat& st)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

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

struct Sha256 {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    Sha256() { EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr); }
    ~Sha256() { EVP_MD_CTX_free(ctx); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void add(const char* data, std::int64_t n) { EVP_DigestUpdate(ctx, data, static_cast<size_t>(n)); }
    QString hex()
    {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx, md, &len);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), len).toHex());
    }
};

bool cancelled(const CancelFlag* cancel)
{
    return cancel && cancel->isSet();
}

// The whole-content digest with a caller's buffer of FileTools::kChunk bytes.
std::optional<QString> digestWith(const QString& path, std::int64_t size, const CancelFlag* cancel, char* buf,
                                  FileIdentity* identity = nullptr)
{
    struct stat st {};
    const int fd = openRegular(path, st);
    if (fd < 0)
        return std::nullopt;
    if (identity)
        *identity = FileIdentity::of(st);
    if (st.st_size != size) {
        ::close(fd);
        return std::nullopt;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    Sha256 sha;
    std::int64_t total = 0;
    for (;;) {
        if (cancelled(cancel)) {
            ::close(fd);
            return std::nullopt;
        }
        std::int64_t got = 0;
        if (!readAt(fd, buf, FileTools::kChunk, total, got)) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        sha.add(buf, got);
        total += got;
        if (total > size)
            break;
    }
    ::close(fd);
    if (total != size)
        return std::nullopt;
    return sha.hex();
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

// The groups among files of one size; absent when the search was cancelled on the way.
std::optional<QList<DupGroup>> groupsOfOneSize(const QList<BigFile>& files, const CancelFlag* cancel,
                                               char* buf)
{
    if (cancelled(cancel))
        return std::nullopt;
    QList<QString> keyOrder;
    QHash<QString, QList<int>> byKey;
    for (int i = 0; i < files.size(); ++i) {
        const std::optional<QString> key = FileTools::partialHash(files[i].url);
        if (!key)
            continue; // unreadable: it joins nothing
        QList<int>& members = byKey[*key];
        if (members.isEmpty())
            keyOrder.append(*key);
        members.append(i);
    }
    QList<DupGroup> out;
    for (const QString& key : keyOrder) {
        const QList<int>& members = byKey[key];
        if (members.size() < 2)
            continue;
        QList<QString> digestOrder;
        QHash<QString, QList<BigFile>> byDigest;
        for (int i : members) {
            if (cancelled(cancel))
                return std::nullopt;
            const std::optional<QString> digest = digestWith(files[i].url, files[i].size, cancel, buf);
            if (!digest)
                continue;
            QList<BigFile>& same = byDigest[*digest];
            if (same.isEmpty())
                digestOrder.append(*digest);
            same.append(files[i]);
        }
        for (const QString& digest : digestOrder) {
            QList<BigFile> same = byDigest.value(digest);
            if (same.size() < 2)
                continue;
            std::stable_sort(same.begin(), same.end(), olderFirst);
            out.append(DupGroup{digest, same.first().size, same});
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
    FileScanResult result;
    QList<BigFile> candidates;
    SeenFiles seen;
    const bool walked = walkTree(
        home_,
        [&](const TreeEntry& e) {
            if (cancelled(cancel))
                return TreeStep::stop;
            if (e.name[0] == '.')
                return TreeStep::skip;
            if (e.isDir()) {
                const bool pruned = (e.depth == 1 && std::strcmp(e.name, "Library") == 0) ||
                                    isPackage(e.name) || std::strcmp(e.name, "Mobile Documents") == 0;
                return pruned ? TreeStep::skip : TreeStep::enter;
            }
            // Links, devices, pipes and sockets are not files here; a further name of a file already
            // met is not counted again. (This system has no cloud placeholders to leave out.)
            if (!e.isFile() || !seen.first(e.st))
                return TreeStep::skip;
            ++result.scannedFiles;
            if (control)
                control->setDone(result.scannedFiles);
            const auto size = static_cast<std::int64_t>(e.st.stx_size);
            if (size >= kCandidateFloor)
                candidates.append(
                    BigFile{e.path(), size, birthTime(e.st), std::nullopt, FileIdentity::of(e.st)});
            return TreeStep::skip;
        },
        [&](const QString& path) { result.deniedDirs.append(path); });
    if (!walked)
        return {};

    for (const BigFile& f : std::as_const(candidates)) {
        if (f.size >= kLargeFloor)
            result.large.append(f);
    }
    std::stable_sort(result.large.begin(), result.large.end(),
                     [](const BigFile& a, const BigFile& b) { return a.size > b.size; });
    for (BigFile& f : result.large)
        f.lastOpened = lastUsedDate(f.url);
    return {result, candidates};
}

QList<DupGroup> FileTools::duplicates(const QList<BigFile>& candidates, JobControl* control) const
{
    const CancelFlag* cancel = control;
    // Only sizes shared by two or more files can hold copies; the biggest sizes go first, so the
    // longest reads start early while the workers share the rest.
    QHash<std::int64_t, QList<BigFile>> bySize;
    for (const BigFile& f : candidates)
        bySize[f.size].append(f);
    std::vector<QList<BigFile>> classes;
    qsizetype total = 0;
    for (auto it = bySize.cbegin(); it != bySize.cend(); ++it) {
        if (it.value().size() >= 2) {
            classes.push_back(it.value());
            total += it.value().size();
        }
    }
    if (classes.empty())
        return {};
    std::sort(classes.begin(), classes.end(), [](const QList<BigFile>& a, const QList<BigFile>& b) {
        return a.first().size > b.first().size;
    });
    if (control) {
        control->setTotal(total);
        control->setDone(0);
    }

    // Workers take size classes in order; each finished class counts its files as done.
    std::vector<std::optional<QList<DupGroup>>> results(classes.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        std::unique_ptr<char[]> buf(new char[kChunk]);
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= classes.size())
                return;
            results[i] = groupsOfOneSize(classes[i], cancel, buf.get());
            if (control)
                control->advance(classes[i].size());
        }
    };
    const std::size_t workers = std::min<std::size_t>(
        classes.size(), static_cast<std::size_t>(std::clamp(QThread::idealThreadCount(), 1, 8)));
    std::vector<std::thread> pool;
    for (std::size_t w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work(); // the calling thread is one of the workers
    for (std::thread& t : pool)
        t.join();
    if (cancelled(cancel))
        return {};

    QList<DupGroup> groups;
    for (const auto& r : results) {
        if (!r)
            return {}; // cancelled on the way
        groups.append(*r);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const DupGroup& a, const DupGroup& b) { return a.wasted() > b.wasted(); });
    return groups;
}

std::optional<QString> FileTools::partialHash(const QString& path)
{
    struct stat st {};
    const int fd = openRegular(path, st);
    if (fd < 0)
        return std::nullopt;
    char buf[kEdge];
    Sha256 sha;
    std::int64_t got = 0;
    bool ok = readAt(fd, buf, kEdge, 0, got);
    if (ok)
        sha.add(buf, got);
    if (ok && st.st_size > 2 * kEdge) {
        ok = readAt(fd, buf, kEdge, st.st_size - kEdge, got);
        if (ok)
            sha.add(buf, got);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return sha.hex();
}

std::optional<QString> FileTools::contentDigest(const QString& path, std::int64_t size,
                                                const CancelFlag* cancel, FileIdentity* identity)
{
    std::unique_ptr<char[]> buf(new char[kChunk]);
    return digestWith(path, size, cancel, buf.get(), identity);
}

bool FileTools::allowed(const QString& path) const
{
    if (!isInside(path, home_))
        return false;
    // Without its last "/", so that a home at the root folder gives "/Library/", not "//Library/".
    const QString home = npath(home_) == u"/" ? QString() : npath(home_);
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
    for (const BigFile& f : files) {
        if (!allowed(f.url)) {
            out.errors.append(FileGuard::refusedLine(f.url));
            continue;
        }
        std::optional<FileIdentity> identity = f.identity;
        if (!identity) {
            if (const std::optional<FileStatus> current = fileStatus(f.url))
                identity = current->identity;
        }
        if (!identity) {
            out.errors.append(FileGuard::changedLine(f.url));
            continue;
        }
        const FileGuard::Result moved = FileGuard::moveToTrash(f.url, *identity, area, trash_, now);
        if (moved.outcome == FileGuard::Outcome::done)
            out.ok.append(moved.newPath);
        else
            out.errors.append(FileGuard::resultLine(moved, f.url));
    }
    return out;
}

TrashOutcome FileTools::trashDuplicates(const QList<DupGroup>& groups, const QSet<QString>& picked,
                                        const QDateTime& now) const
{
    QStringList groupErrors;
    QList<BigFile> toMove;
    std::unique_ptr<char[]> buf(new char[kChunk]);
    for (const DupGroup& g : groups) {
        QList<BigFile> chosen;
        QList<BigFile> staying;
        for (const BigFile& f : g.files)
            (picked.contains(f.id()) ? chosen : staying).append(f);
        if (chosen.isEmpty())
            continue;
        const QString name = g.files.isEmpty() ? QString() : FileGuard::shownFileName(g.files.first().url);
        if (staying.isEmpty()) {
            groupErrors.append(L("Nhóm %@: đã chọn tất cả bản sao — bỏ qua, luôn giữ ít nhất 1 bản.", name));
            continue;
        }
        // Every copy is read again, the ones that stay first; each picked copy then moves only while
        // it is still the very file that was read.
        const auto stillSame = [&](BigFile& f) {
            FileIdentity read;
            if (digestWith(f.url, g.size, nullptr, buf.get(), &read) != g.hash)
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
            groupErrors.append(
                L("Nhóm %@: file đã thay đổi từ lúc quét — bỏ qua cả nhóm, hãy tìm lại.", name));
            continue;
        }
        toMove.append(chosen);
    }
    TrashOutcome out = trash(toMove, now);
    out.errors = groupErrors + out.errors;
    return out;
}
