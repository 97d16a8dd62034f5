#include "platform/file_guard.h"

#include "foundation/dir_names.h"
#include "foundation/folder_path.h"
#include "foundation/mount_key.h"
#include "foundation/path_tools.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace FileGuard {
namespace {

constexpr int kMaxTrashAttempts = 1000;

Result outcome(Outcome o, int err = 0)
{
    Result r;
    r.outcome = o;
    if (err != 0) {
        r.error = QString::fromStdString(std::generic_category().message(err));
        r.code = err;
    }
    return r;
}

// An absolute path cut into its pieces; refuses ".", ".." and a missing last piece.
std::optional<QList<QByteArray>> pieces(const QString& path)
{
    if (!path.startsWith(u'/'))
        return std::nullopt;
    QList<QByteArray> out;
    const QList<QByteArray> raw = QFile::encodeName(path).split('/');
    for (const QByteArray& p : raw) {
        if (p.isEmpty())
            continue;
        if (p == "." || p == "..")
            return std::nullopt;
        out.append(p);
    }
    return out;
}

QString joined(const QList<QByteArray>& parts, qsizetype count)
{
    QByteArray out;
    for (qsizetype i = 0; i < count; ++i)
        out += '/' + parts[i];
    return out.isEmpty() ? QStringLiteral("/") : QFile::decodeName(out);
}

struct Opened {
    UniqueFd fd;
    Result failure;
    bool ok() const { return fd.get() >= 0; }
};

// Opens an absolute folder from "/", one component at a time, never following a link; with
// `create`, missing components are made (mode 0700).
Opened openFolder(const QString& path, bool create = false)
{
    Opened out;
    const auto parts = pieces(path);
    if (!parts) {
        out.failure = outcome(Outcome::refused);
        return out;
    }
    UniqueFd fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const QByteArray& part : *parts) {
        if (fd.get() < 0) {
            out.failure = outcome(Outcome::failed, errno);
            return out;
        }
        const char* name = part.constData();
        int next = openat(fd.get(), name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create && mkdirat(fd.get(), name, 0700) == 0)
            next = openat(fd.get(), name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int err = errno;
            struct stat st {};
            // Only a link or a non-folder on the way is about the place; anything else is the system's.
            const bool aboutThePlace = err == ENOTDIR || err == ELOOP || err == ENOENT || err == EEXIST;
            if (aboutThePlace && fstatat(fd.get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                out.failure = outcome(S_ISLNK(st.st_mode) ? Outcome::refused : Outcome::changed);
            else
                out.failure = outcome(err == ENOENT ? Outcome::changed : Outcome::failed, err);
            return out;
        }
        fd = UniqueFd(next);
        struct stat st {};
        if (fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            out.failure = outcome(Outcome::refused);
            return out;
        }
    }
    out.fd = std::move(fd);
    return out;
}

// Where an open folder really is now; the walk already refused links, and this also catches a
// folder moved elsewhere after it was opened.
bool isStillAt(int dirFd, const QString& path)
{
    char buf[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(dirFd);
    const ssize_t n = readlink(link.constData(), buf, PATH_MAX);
    if (n < 0)
        return true; // no /proc: the link-free walk is the proof
    return QByteArray(buf, n) == QFile::encodeName(npath(path));
}

// The item's folder, opened and checked, with the area test passed on its resolved place.
struct Place {
    UniqueFd dir;
    QString parent;
    QByteArray name;
    QString path;
};

std::variant<Place, Result> reach(const QString& path, const AreaTest& allowed)
{
    const auto parts = pieces(path);
    if (!parts || parts->isEmpty())
        return outcome(Outcome::refused);
    Place place;
    place.parent = joined(*parts, parts->size() - 1);
    place.name = parts->last();
    place.path = joined(*parts, parts->size());
    Opened opened = openFolder(place.parent);
    if (!opened.ok())
        return opened.failure;
    if (!isStillAt(opened.fd.get(), place.parent))
        return outcome(Outcome::changed);
    if (!allowed(place.path))
        return outcome(Outcome::refused);
    place.dir = std::move(opened.fd);
    return place;
}

std::variant<struct stat, Result> statIfSame(int dirFd, const QByteArray& name, const FileIdentity& expected)
{
    struct stat st {};
    if (fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return outcome(errno == ENOENT ? Outcome::changed : Outcome::failed, errno);
    if (!(FileIdentity::of(st) == expected))
        return outcome(Outcome::changed);
    return st;
}

std::optional<FileIdentity> identityAt(int dirFd, const QByteArray& name)
{
    struct stat st {};
    if (fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return FileIdentity::of(st);
}

// The mount an open descriptor lies on.
std::optional<MountKey> mountOf(int fd)
{
    struct statx sx {};
    if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &sx) != 0)
        return std::nullopt;
    return MountKey::of(sx);
}

// Opens a sub-folder for emptying; EXDEV when it is, or has become, the root of another mount.
int openOnMount(int dirFd, const char* name, const MountKey& mount, int& err)
{
    UniqueFd fd(openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        err = errno;
        return -1;
    }
    const auto here = mountOf(fd.get());
    if (!here || !here->sameAs(mount)) {
        err = EXDEV;
        return -1;
    }
    return fd.release();
}

// Reads the names in an open folder, "." and ".." left out; 0, or the error that cut the listing.
int readNames(int fd, std::vector<QByteArray>& names)
{
    const DirNames listed = DirNames::read(fd);
    for (std::size_t i = 0; i < listed.size(); ++i)
        names.emplace_back(listed.at(i));
    return listed.error();
}

// Empties an open folder (taking its descriptor), never following a link and never entering
// another mount (EXDEV). Goes on past failures and returns the first error, 0 when all went.
int emptyFolder(int fd, const MountKey& mount)
{
    int first = 0;
    const auto note = [&first](int err) {
        if (first == 0 && err != ENOENT)
            first = err;
    };
    FolderPath path(fd);
    if (!path.ok())
        return errno;
    struct Level {
        QByteArray name; // in the folder above
        std::vector<QByteArray> names;
        std::size_t next = 0;
    };
    std::vector<Level> levels(1);
    note(readNames(path.fd(), levels.back().names));
    while (true) {
        Level& here = levels.back();
        if (here.next < here.names.size()) {
            const QByteArray name = here.names[here.next++];
            struct stat st {};
            if (fstatat(path.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                note(errno);
                continue;
            }
            if (!S_ISDIR(st.st_mode)) {
                if (unlinkat(path.fd(), name.constData(), 0) != 0)
                    note(errno);
                continue;
            }
            int err = 0;
            const int sub = openOnMount(path.fd(), name.constData(), mount, err);
            if (sub < 0) {
                note(err);
                continue;
            }
            if (!path.down(sub)) {
                note(errno);
                continue;
            }
            levels.push_back({name, {}, 0});
            note(readNames(path.fd(), levels.back().names));
            continue;
        }
        if (levels.size() == 1)
            return first;
        const QByteArray name = here.name;
        levels.pop_back();
        if (!path.up()) {
            // Moved meanwhile: the way back up is no longer certain, so stop here.
            if (first == 0)
                first = ESTALE;
            return first;
        }
        if (unlinkat(path.fd(), name.constData(), AT_REMOVEDIR) != 0)
            note(errno);
    }
}

// Writes a new record; the name is taken only if nothing has it yet.
int writeRecord(int infoFd, const QByteArray& name, const QByteArray& text)
{
    UniqueFd file(
        openat(infoFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file)
        return errno;
    const int fd = file.get();
    qsizetype done = 0;
    int err = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    if (const int closed = file.close(); closed != 0 && err == 0)
        err = closed;
    if (err != 0)
        unlinkat(infoFd, name.constData(), 0);
    return err;
}

} // namespace

Result moveToTrash(const QString& path, const FileIdentity& expected, const AreaTest& allowed,
                   const Trash& trash, const QDateTime& now)
{
    auto reached = reach(path, allowed);
    if (auto* r = std::get_if<Result>(&reached))
        return *r;
    Place& place = std::get<Place>(reached);

    if (trash.files.isEmpty())
        return outcome(Outcome::noTrash);
    Opened files = openFolder(trash.files, true);
    if (!files.ok() || !isStillAt(files.fd.get(), trash.files))
        return outcome(Outcome::noTrash);
    Opened info;
    if (trash.keepsInfo()) {
        info = openFolder(trash.info, true);
        if (!info.ok() || !isStillAt(info.fd.get(), trash.info))
            return outcome(Outcome::noTrash);
    }

    // What already lies in the Trash (or holds it) is never moved there: a rename inside the Trash
    // would leave its record behind and make a user's trashed file look like one this program moved.
    for (const QString& folder : {trash.files, trash.info}) {
        if (folder.isEmpty())
            continue;
        const QString f = npath(folder);
        if (place.path == f || isInside(place.path, f) || isInside(f, place.path))
            return outcome(Outcome::refused);
    }

    auto checked = statIfSame(place.dir.get(), place.name, expected);
    if (auto* r = std::get_if<Result>(&checked))
        return *r;
    struct stat trashStat {};
    if (fstat(files.fd.get(), &trashStat) != 0)
        return outcome(Outcome::noTrash);
    if (trashStat.st_dev != std::get<struct stat>(checked).st_dev)
        return outcome(Outcome::otherDevice);

    const QByteArray record = trashInfoText(place.path, now);
    for (int attempt = 1; attempt <= kMaxTrashAttempts; ++attempt) {
        const QByteArray entry = trashEntryName(place.name, attempt);
        const QByteArray infoName = trashInfoName(entry);
        if (trash.keepsInfo()) {
            const int err = writeRecord(info.fd.get(), infoName, record);
            if (err == EEXIST)
                continue;
            if (err != 0)
                return outcome(Outcome::failed, err);
        }
        const auto dropRecord = [&] {
            if (trash.keepsInfo())
                unlinkat(info.fd.get(), infoName.constData(), 0);
        };
        auto again = statIfSame(place.dir.get(), place.name, expected);
        if (auto* r = std::get_if<Result>(&again)) {
            dropRecord();
            return *r;
        }
        if (renameat2(place.dir.get(), place.name.constData(), files.fd.get(), entry.constData(),
                      RENAME_NOREPLACE) != 0) {
            const int err = errno;
            dropRecord();
            if (err == EEXIST)
                continue;
            return outcome(err == EXDEV ? Outcome::otherDevice : Outcome::failed, err);
        }
        Result done = outcome(Outcome::done);
        done.newPath = npath(trash.files) + u'/' + QFile::decodeName(entry);
        done.newIdentity = identityAt(files.fd.get(), entry);
        return done;
    }
    return outcome(Outcome::failed, EEXIST);
}

Result deleteFromTrash(const QString& path, const FileIdentity& expected, const Trash& trash)
{
    if (trash.files.isEmpty())
        return outcome(Outcome::noTrash);
    const QString files = npath(trash.files);
    auto reached = reach(path, [&files](const QString& p) { return npath(p).section(u'/', 0, -2) == files; });
    if (auto* r = std::get_if<Result>(&reached))
        return *r;
    Place& place = std::get<Place>(reached);

    auto checked = statIfSame(place.dir.get(), place.name, expected);
    if (auto* r = std::get_if<Result>(&checked))
        return *r;
    if (S_ISDIR(std::get<struct stat>(checked).st_mode)) {
        // The entry must lie on the Trash folder's own mount: a mount point is never emptied.
        const auto mount = mountOf(place.dir.get());
        if (!mount)
            return outcome(Outcome::failed, errno);
        int openErr = 0;
        UniqueFd fd(openOnMount(place.dir.get(), place.name.constData(), *mount, openErr));
        if (!fd) {
            if (openErr == EXDEV)
                return outcome(Outcome::mountInside);
            return outcome(openErr == ENOENT ? Outcome::changed : Outcome::failed, openErr);
        }
        struct stat opened {};
        if (fstat(fd.get(), &opened) != 0 || !(FileIdentity::of(opened) == expected))
            return outcome(Outcome::changed);
        const int err = emptyFolder(fd.release(), *mount);
        if (err == EXDEV)
            return outcome(Outcome::mountInside);
        if (err != 0)
            return outcome(Outcome::failed, err);
        if (unlinkat(place.dir.get(), place.name.constData(), AT_REMOVEDIR) != 0)
            return outcome(Outcome::failed, errno);
    } else if (unlinkat(place.dir.get(), place.name.constData(), 0) != 0) {
        return outcome(errno == ENOENT ? Outcome::changed : Outcome::failed, errno);
    }
    if (trash.keepsInfo()) {
        Opened info = openFolder(trash.info);
        if (info.ok())
            unlinkat(info.fd.get(), trashInfoName(place.name).constData(), 0);
    }
    return outcome(Outcome::done);
}

Result renameInPlace(const QString& path, const QString& newName, const FileIdentity& expected,
                     const AreaTest& allowed)
{
    const QByteArray to = QFile::encodeName(newName);
    if (to.isEmpty() || to.contains('/') || to == "." || to == "..")
        return outcome(Outcome::refused);
    auto reached = reach(path, allowed);
    if (auto* r = std::get_if<Result>(&reached))
        return *r;
    Place& place = std::get<Place>(reached);
    const QString target = (place.parent == u"/" ? QString() : place.parent) + u'/' + newName;
    if (!allowed(target))
        return outcome(Outcome::refused);
    auto checked = statIfSame(place.dir.get(), place.name, expected);
    if (auto* r = std::get_if<Result>(&checked))
        return *r;
    if (renameat2(place.dir.get(), place.name.constData(), place.dir.get(), to.constData(),
                  RENAME_NOREPLACE) != 0)
        return outcome(Outcome::failed, errno);
    Result done = outcome(Outcome::done);
    done.newPath = target;
    done.newIdentity = identityAt(place.dir.get(), to);
    return done;
}

} // namespace FileGuard
