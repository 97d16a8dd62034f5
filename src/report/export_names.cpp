#include "report/export_names.h"

#include <QFile>

#include <sys/stat.h>

namespace Exporter {

QString uniqueURL(const QString& folder, const QString& base, const QString& ext)
{
    const auto taken = [](const QString& p) {
        struct stat st {};
        return lstat(QFile::encodeName(p).constData(), &st) == 0;
    };
    QString candidate = folder + u'/' + base + u'.' + ext;
    for (long n = 2; taken(candidate); ++n)
        candidate = folder + u'/' + base + u'-' + QString::number(n) + u'.' + ext;
    return candidate;
}

} // namespace Exporter
