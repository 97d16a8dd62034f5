#pragma once

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>

// Takes read and search permission away from a path while it lives. Tests often run as root, whom
// permissions do not stop, so the file-system user of this thread also becomes "nobody" meanwhile;
// `root` (the scratch tree) is opened up so that "nobody" can reach the path at all.
class NoAccess {
public:
    NoAccess(const QString& root, const QString& path) : path_(QFile::encodeName(path))
    {
        chmod(QFile::encodeName(root).constData(), 0755);
        struct stat st {};
        if (stat(path_.constData(), &st) == 0)
            mode_ = st.st_mode & 07777;
        chmod(path_.constData(), 0);
        if (geteuid() == 0)
            setfsuid(65534);
    }
    ~NoAccess()
    {
        if (geteuid() == 0)
            setfsuid(0);
        chmod(path_.constData(), mode_);
    }
    NoAccess(const NoAccess&) = delete;
    NoAccess& operator=(const NoAccess&) = delete;

private:
    QByteArray path_;
    mode_t mode_ = 0755;
};
