#include "platform/running_apps.h"

#include "foundation/path_tools.h"
#include "foundation/tree_walk.h"

#include <QFile>

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace RunningApps {

bool anyFrom(const QString& bundle, const QString& procRoot)
{
    char resolved[PATH_MAX];
    if (!realpath(QFile::encodeName(bundle).constData(), resolved))
        return false;
    const QString root = QFile::decodeName(resolved);
    const QStringList entries = folderEntries(procRoot, false);
    for (const QString& pid : entries) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number)
            continue;
        // The link to the program of a process that this user may not inspect cannot be read.
        char target[PATH_MAX];
        const QByteArray link = QFile::encodeName(procRoot + u'/' + pid + QStringLiteral("/exe"));
        const ssize_t n = readlink(link.constData(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        if (isInside(QFile::decodeName(QByteArray(target, n)), root))
            return true;
    }
    return false;
}

} // namespace RunningApps
