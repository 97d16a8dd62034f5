#include "platform/file_guard.h"

#include "foundation/dir_names.h"
#include "foundation/folder_path.h"
#include "foundation/mount_key.h"
#include "foundation/path_tools.h"
#include "platform/file_read.h"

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
// A record holds a path and a date; a larger one is not read back.
constexpr qsizetype kMaxRecordBytes = qsizetype{64} * 1024;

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

// Where an open folder really is now, read through the process's descriptor folder in /proc;
// nothing without /proc.
std::optional<QByteArray> whereIs(int procFds, int dirFd)
{
    if (procFds < 0)
        return std::nullopt;
    char buf[PATH_MAX + 1];
    const ssize_t n = readlinkat(procFds, QByteArray::number(dirFd).constData(), buf, PATH_MAX);
    if (n < 0)
        return std::nullopt;
    return QByteArray(buf, n);
}

} // namespace

// Folders walked to and checked, kept open for the next items; the most recently used last.
struct Batch::Folders {
    struct Held {
        QString path;
        QByteArray where; // its normalised path, as the system spells it
        UniqueFd fd;
        dev_t dev = 0;
        std::optional<MountKey> mount; // read when first needed
    };
    static constexpr std::size_t kKept = 16;

    UniqueFd procFds{::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC)};
    std::vector<std::unique_ptr<Held>> held;
    // Dropped during the current action, which may still act through them; closed at the next.
    std::vector<std::unique_ptr<Held>> dropped;

    void nextAction() { dropped.clear(); }

    // The folder at `path`, walked to from "/" without following a link (missing components made
    // with `create`) and shown to lie exactly there; a kept one is only looked at again. The walk
    // refused links; the look also catches a folder moved or swapped since it was opened. Without
    // /proc the walk alone is the proof, and every use walks again.
    std::variant<Held*, Result> open(const QString& path, bool create)
    {
        for (auto it = held.begin(); it != held.end(); ++it) {
            if ((*it)->path != path)
                continue;
            std::unique_ptr<Held> found = std::move(*it);
            held.erase(it);
            if (whereIs(procFds.get(), found->fd.get()) != found->where) {
                dropped.push_back(std::move(found));
                break; // moved or swapped: walk again
            }
            held.push_back(std::move(found));
            return held.back().get();
        }
        const QByteArray want = QFile::encodeName(npath(path));
        Opened opened = openFolder(path, create);
        if (!opened.ok())
            return opened.failure;
        const std::optional<QByteArray> at = whereIs(procFds.get(), opened.fd.get());
        if (at && *at != want)
            return outcome(Outcome::changed);
        struct stat st {};
        if (fstat(opened.fd.get(), &st) != 0)
            return outcome(Outcome::failed, errno);
        if (held.size() >= kKept) {
            dropped.push_back(std::move(held.front()));
            held.erase(held.begin());
        }
        held.push_back(
            std::make_unique<Held>(Held{path, want, std::move(opened.fd), st.st_dev, std::nullopt}));
        return held.back().get();
    }
};

namespace {

using Held = Batch::Folders::Held;

// The item's folder, opened and checked, with the area test passed on its resolved place.
struct Place {
    Held* dir = nullptr;
    QString parent;
    QByteArray name;
    QString path;
    int fd() const { return dir->fd.get(); }
};

std::variant<Place, Result> reach(Batch::Folders& folders, const QString& path, const AreaTest& allowed)
{
    const auto parts = pieces(path);
    if (!parts || parts->isEmpty())
        return outcome(Outcome::refused);
    Place place;
    place.parent = joined(*parts, parts->size() - 1);
    place.name = parts->last();
    place.path = joined(*parts, parts->size());
    auto opened = folders.open(place.parent, false);
    if (auto* r = std::get_if<Result>(&opened))
        return *r;
    if (!allowed(place.path))
        return outcome(Outcome::refused);
    place.dir = std::get<Held*>(opened);
    return place;
}

// One of the Trash's folders, made when missing.
Held* openTrashFolder(Batch::Folders& folders, const QString& path)
{
    auto opened = folders.open(path, true);
    return std::holds_alternative<Held*>(opened) ? std::get<Held*>(opened) : nullptr;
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

// Whether this thread may add and remove names in an open folder.
bool writable(int dirFd)
{
    return faccessat(dirFd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// A failure to write in one of the Trash's folders, naming it.
Result trashRefused(int err, const QString& folder)
{
    Result r = outcome(Outcome::failed, err);
    r.refusingTrash = npath(folder);
    return r;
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

// An entry's record, taken out of the Trash's info folder before the entry is deleted and written
// again when the entry then stays: an entry never outlives its record, and a record the system
// will not remove keeps its entry.
class TakenRecord {
public:
    TakenRecord() = default;
    TakenRecord(const TakenRecord&) = delete;
    TakenRecord& operator=(const TakenRecord&) = delete;
    ~TakenRecord()
    {
        if (infoFd_ >= 0 && text_)
            writeRecord(infoFd_, name_, *text_);
    }
    // 0 when the record went or there was none, else why it stays.
    int take(int infoFd, const QByteArray& name)
    {
        text_ = FileRead::regularAt(infoFd, name, kMaxRecordBytes);
        if (unlinkat(infoFd, name.constData(), 0) != 0)
            return errno == ENOENT ? 0 : errno;
        infoFd_ = infoFd;
        name_ = name;
        return 0;
    }
    // The entry went: the record stays gone.
    void keepGone() { infoFd_ = -1; }

private:
    int infoFd_ = -1;
    QByteArray name_;
    std::optional<QByteArray> text_;
};

} // namespace

Batch::Batch() : folders_(std::make_unique<Folders>()) {}

Batch::~Batch() = default;

Result Batch::moveToTrash(const QString& path, const FileIdentity& expected, const AreaTest& allowed,
                          const Trash& trash, const QDateTime& now)
{
    folders_->nextAction();
    auto reached = reach(*folders_, path, allowed);
    if (auto* r = std::get_if<Result>(&reached))
        return *r;
    Place& place = std::get<Place>(reached);

    if (trash.files.isEmpty())
        return outcome(Outcome::noTrash);
    const Held* files = openTrashFolder(*folders_, trash.files);
    if (!files)
        return outcome(Outcome::noTrash);
    const Held* info = nullptr;
    if (trash.keepsInfo()) {
        info = openTrashFolder(*folders_, trash.info);
        if (!info)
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

    auto checked = statIfSame(place.fd(), place.name, expected);
    if (auto* r = std::get_if<Result>(&checked))
        return *r;
    if (files->dev != std::get<struct stat>(checked).st_dev)
        return outcome(Outcome::otherDevice);

    const QByteArray record = trashInfoText(place.path, now);
    for (int attempt = 1; attempt <= kMaxTrashAttempts; ++attempt) {
        const QByteArray entry = trashEntryName(place.name, attempt);
        const QByteArray infoName = trashInfoName(entry);
        if (trash.keepsInfo()) {
            const int err = writeRecord(info->fd.get(), infoName, record);
            if (err == EEXIST)
                continue;
            if (err != 0)
                return trashRefused(err, trash.info);
        }
        const auto dropRecord = [&] {
            if (trash.keepsInfo())
                unlinkat(info->fd.get(), infoName.constData(), 0);
        };
        auto again = statIfSame(place.fd(), place.name, expected);
        if (auto* r = std::get_if<Result>(&again)) {
            dropRecord();
            return *r;
        }
        if (renameat2(place.fd(), place.name.constData(), files->fd.get(), entry.constData(),
                      RENAME_NOREPLACE) != 0) {
            const int err = errno;
            dropRecord();
            if (err == EEXIST)
                continue;
            if (err == EXDEV)
                return outcome(Outcome::otherDevice, err);
            // A rename needs both folders: name the Trash when it is the one that refused.
            if (!writable(files->fd.get()) && writable(place.fd()))
                return trashRefused(err, trash.files);
            return outcome(Outcome::failed, err);
        }
        Result done = outcome(Outcome::done);
        done.newPath = npath(trash.files) + u'/' + QFile::decodeName(entry);
        done.newIdentity = identityAt(files->fd.get(), entry);
        return done;
    }
    return outcome(Outcome::failed, EEXIST);
}

Result Batch::deleteFromTrash(const QString& path, const FileIdentity& expected, const Trash& trash)
{
    folders_->nextAction();
    if (trash.files.isEmpty())
        return outcome(Outcome::noTrash);
    const QString files = npath(trash.files);
    auto reached = reach(*folders_, path, [&files](const QString& p) {
        const QString n = npath(p);
        return QStringView(n).left(n.lastIndexOf(u'/')) == files;
    });
    if (auto* r = std::get_if<Result>(&reached))
        return *r;
    Place& place = std::get<Place>(reached);

    auto checked = statIfSame(place.fd(), place.name, expected);
    if (auto* r = std::get_if<Result>(&checked))
        return *r;
    const bool folder = S_ISDIR(std::get<struct stat>(checked).st_mode);
    UniqueFd opened;
    std::optional<MountKey> mount;
    if (folder) {
        // The entry must lie on the Trash folder's own mount: a mount point is never emptied.
        if (!place.dir->mount)
            place.dir->mount = mountOf(place.fd());
        mount = place.dir->mount;
        if (!mount)
            return outcome(Outcome::failed, errno);
        int openErr = 0;
        opened = UniqueFd(openOnMount(place.fd(), place.name.constData(), *mount, openErr));
        if (!opened) {
            if (openErr == EXDEV)
                return outcome(Outcome::mountInside);
            return outcome(openErr == ENOENT ? Outcome::changed : Outcome::failed, openErr);
        }
        struct stat st {};
        if (fstat(opened.get(), &st) != 0 || !(FileIdentity::of(st) == expected))
            return outcome(Outcome::changed);
    }

    TakenRecord record;
    if (trash.keepsInfo()) {
        auto info = folders_->open(trash.info, false);
        if (auto* r = std::get_if<Result>(&info); r && r->code != ENOENT)
            return *r; // a missing info folder holds no record
        if (auto* held = std::get_if<Held*>(&info))
            if (const int err = record.take((*held)->fd.get(), trashInfoName(place.name)); err != 0)
                return trashRefused(err, trash.info);
    }

    if (folder) {
        const int err = emptyFolder(opened.release(), *mount);
        if (err == EXDEV)
            return outcome(Outcome::mountInside);
        if (err != 0)
            return outcome(Outcome::failed, err);
        if (unlinkat(place.fd(), place.name.constData(), AT_REMOVEDIR) != 0)
            return outcome(Outcome::failed, errno);
    } else if (unlinkat(place.fd(), place.name.constData(), 0) != 0) {
        return outcome(errno == ENOENT ? Outcome::changed : Outcome::failed, errno);
    }
    record.keepGone();
    return outcome(Outcome::done);
}

Result moveToTrash(const QString& path, const FileIdentity& expected, const AreaTest& allowed,
                   const Trash& trash, const QDateTime& now)
{
    return Batch().moveToTrash(path, expected, allowed, trash, now);
}

Result deleteFromTrash(const QString& path, const FileIdentity& expected, const Trash& trash)
{
    return Batch().deleteFromTrash(path, expected, trash);
}

Result renameInPlace(const QString& path, const QString& newName, const FileIdentity& expected,
                     const AreaTest& allowed)
{
    const QByteArray to = QFile::encodeName(newName);
    if (to.isEmpty() || to.contains('/') || to == "." || to == "..")
        return outcome(Outcome::refused);
    Batch::Folders folders;
    auto reached = reach(folders, path, allowed);
    if (auto* r = std::get_if<Result>(&reached))
        return *r;
    Place& place = std::get<Place>(reached);
    const QString target = (place.parent == u"/" ? QString() : place.parent) + u'/' + newName;
    if (!allowed(target))
        return outcome(Outcome::refused);
    auto checked = statIfSame(place.fd(), place.name, expected);
    if (auto* r = std::get_if<Result>(&checked))
        return *r;
    if (renameat2(place.fd(), place.name.constData(), place.fd(), to.constData(), RENAME_NOREPLACE) != 0)
        return outcome(Outcome::failed, errno);
    Result done = outcome(Outcome::done);
    done.newPath = target;
    done.newIdentity = identityAt(place.fd(), to);
    return done;
}

} // namespace FileGuard
