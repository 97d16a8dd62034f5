#include "platform/running_apps.h"

#include "foundation/path_tools.h"
#include "foundation/tree_walk.h"

#include <QFile>
#include <QList>

#include <optional>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include <climits>
#include <cstdlib>

namespace RunningApps {

namespace {

std::optional<QString> resolved(const QString& path)
{
    char buf[PATH_MAX];
    if (!realpath(QFile::encodeName(path).constData(), buf))
        return std::nullopt;
    return QFile::decodeName(buf);
}

// Whether the process's program lies inside root. The link to the program of a process that this
// user may not inspect cannot be read.
bool runsFrom(const QString& procRoot, const QString& pid, const QString& root)
{
    char target[PATH_MAX];
    const QByteArray link = QFile::encodeName(procRoot + u'/' + pid + QStringLiteral("/exe"));
    const ssize_t n = readlink(link.constData(), target, sizeof target - 1);
    return n > 0 && isInside(QFile::decodeName(QByteArray(target, n)), root);
}

// Process numbers of the table, in ascending order.
QList<long long> processes(const QString& procRoot)
{
    QList<long long> pids;
    for (const QString& entry : folderEntries(procRoot, false)) {
        bool number = false;
        const long long pid = entry.toLongLong(&number);
        if (number && pid > 0)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

} // namespace

bool anyFrom(const QString& bundle, const QString& procRoot)
{
    const std::optional<QString> root = resolved(bundle);
    if (!root)
        return false;
    for (const long long pid : processes(procRoot))
        if (runsFrom(procRoot, QString::number(pid), *root))
            return true;
    return false;
}

bool askToQuit(const QString& bundle, const QString& procRoot)
{
    const std::optional<QString> root = resolved(bundle);
    if (!root)
        return false;
    const uid_t me = getuid();
    for (const long long pid : processes(procRoot)) {
        const QString number = QString::number(pid);
        struct stat st {};
        if (!runsFrom(procRoot, number, *root) ||
            stat(QFile::encodeName(procRoot + u'/' + number).constData(), &st) != 0 || st.st_uid != me)
            continue;
        const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (fd < 0)
            continue;
        // The descriptor holds this very process from now on: check that it still is ours.
        bool sent = false;
        if (runsFrom(procRoot, number, *root))
            sent = syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) == 0;
        close(fd);
        if (sent)
            return true;
    }
    return false;
}

} // namespace RunningApps
