#include "platform/file_write.h"

#include "foundation/unique_fd.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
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
    // 0, or the error number of the step that failed.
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
    // errno is cleared before each step, so a failure without one keeps only Qt's text.
    QSaveFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        return WriteResult::failed(f.errorString(), errno);
    if (f.write(bytes) != bytes.size()) {
        WriteResult why = WriteResult::failed(f.errorString(), errno);
        f.cancelWriting();
        return why;
    }
    errno = 0;
    if (!f.commit())
        return WriteResult::failed(f.errorString(), errno);
    return {};
}

} // namespace FileWrite
