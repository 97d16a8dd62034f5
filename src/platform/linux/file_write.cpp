#include "platform/file_write.h"

#include "foundation/unique_fd.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A temporary file in the target's folder, removed unless it was moved into place.
class TempBeside {
public:
    // Created exclusively with 0666, so the finished file follows the umask like any other the user
    // gets (mkstemp would leave it 0600).
    explicit TempBeside(const QString& target)
    {
        const QString dir = QFileInfo(target).absolutePath();
        for (int attempt = 0; attempt < 100 && !fd_; ++attempt) {
            pattern_ = QFile::encodeName(dir + QStringLiteral("/.kelvaro-") +
                                         QString::number(QRandomGenerator::system()->generate64(), 36));
            fd_.reset(
                ::open(pattern_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (!fd_ && errno != EEXIST)
                break;
        }
        created_ = fd_.valid();
        if (!created_)
            error_ = errno;
    }
    ~TempBeside()
    {
        fd_.reset();
        if (created_ && !moved_)
            ::unlink(pattern_.constData());
    }
    // Gives the file these permission bits; a file system without them keeps its own.
    void setMode(mode_t mode)
    {
        if (fd_)
            (void)::fchmod(fd_.get(), mode);
    }
    // Writes every byte and syncs them to the disk: 0, or the error number of the step that failed.
    int write(const QByteArray& bytes)
    {
        if (!fd_)
            return error_;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(fd_.get(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            done += n;
        }
        const int synced = ::fsync(fd_.get()) == 0 ? 0 : errno;
        const int closed = fd_.close();
        return synced != 0 ? synced : closed;
    }
    const char* path() const { return pattern_.constData(); }
    void markMoved() { moved_ = true; }

private:
    QByteArray pattern_;
    UniqueFd fd_;
    bool created_ = false;
    bool moved_ = false;
    int error_ = 0; // why the file could not be created
};

// Where a replacing write goes: past any links to the file they lead to, so a link stays a link.
QString finalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath(); // a loop of links is replaced
}

} // namespace

WriteResult WriteResult::failed(int code)
{
    return failed(QString::fromStdString(std::generic_category().message(code)), code);
}

WriteResult WriteResult::failed(const QString& reason, int code)
{
    return {reason.isEmpty() ? QString::fromStdString(std::generic_category().message(EIO)) : reason, code};
}

namespace FileWrite {

WriteResult writeNew(const QString& path, const QByteArray& bytes)
{
    TempBeside temp(path);
    if (const int err = temp.write(bytes); err != 0)
        return WriteResult::failed(err);
    const QByteArray target = QFile::encodeName(path);
    // renameat2 with RENAME_NOREPLACE moves the finished file in only when the name is free.
    if (renameat2(AT_FDCWD, temp.path(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
        return WriteResult::failed(errno);
    temp.markMoved();
    return {};
}

WriteResult writeReplacing(const QString& path, const QByteArray& bytes)
{
    const QString target = finalTarget(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat old {};
    const bool replacing = ::stat(name.constData(), &old) == 0;
    // A file the user made read-only is left as it is.
    if (replacing && ::access(name.constData(), W_OK) != 0)
        return WriteResult::failed(errno);
    TempBeside temp(target);
    if (replacing)
        temp.setMode(old.st_mode & 0777);
    if (const int err = temp.write(bytes); err != 0)
        return WriteResult::failed(err);
    if (::rename(temp.path(), name.constData()) != 0)
        return WriteResult::failed(errno);
    temp.markMoved();
    return {};
}

WriteResult makeFolders(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0777) == 0)
        return {};
    const int err = errno;
    struct stat st {};
    if (err == EEXIST)
        return ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? WriteResult{}
                                                                         : WriteResult::failed(ENOTDIR);
    if (err != ENOENT)
        return WriteResult::failed(err);
    const QString parent = QFileInfo(folder).path();
    if (parent == folder)
        return WriteResult::failed(err);
    if (WriteResult above = makeFolders(parent); !above)
        return above;
    return ::mkdir(name.constData(), 0777) == 0 || errno == EEXIST ? WriteResult{}
                                                                   : WriteResult::failed(errno);
}

} // namespace FileWrite
