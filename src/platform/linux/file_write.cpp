#include "platform/file_write.h"

#include "foundation/unique_fd.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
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
    }
    ~TempBeside()
    {
        fd_.reset();
        if (created_ && !moved_)
            ::unlink(pattern_.constData());
    }
    bool write(const QByteArray& bytes)
    {
        if (!fd_)
            return false;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(fd_.get(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        const bool synced = ::fsync(fd_.get()) == 0;
        return fd_.close() == 0 && synced;
    }
    const char* path() const { return pattern_.constData(); }
    void markMoved() { moved_ = true; }

private:
    QByteArray pattern_;
    UniqueFd fd_;
    bool created_ = false;
    bool moved_ = false;
};

} // namespace

namespace FileWrite {

bool writeNew(const QString& path, const QByteArray& bytes)
{
    TempBeside temp(path);
    if (!temp.write(bytes))
        return false;
    const QByteArray target = QFile::encodeName(path);
    // renameat2 with RENAME_NOREPLACE moves the finished file in only when the name is free.
    if (renameat2(AT_FDCWD, temp.path(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
        return false;
    temp.markMoved();
    return true;
}

bool writeReplacing(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace FileWrite
