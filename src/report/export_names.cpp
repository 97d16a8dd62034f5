/*
 * Builds export file names that neither escape their folder nor collide. fileBase turns a report's
 * scan time into a base name, safeFileBase reduces a name to one visible path component, and
 * uniqueURL finds a free numbered path for it in a folder.
 */
#include "report/export_names.h"

#include "foundation/lang.h"
#include "health/health_report.h"

#include <QFile>
#include <QLocale>

#include <sys/stat.h>

namespace Exporter {

QString uniqueURL(const QString& folder, const QString& base, const QString& ext)
{
    // lstat is used instead of stat, so a dangling symbolic link still counts as taken and its
    // name is not handed out.
    const auto taken = [](const QString& p) {
        struct stat st {};
        return lstat(QFile::encodeName(p).constData(), &st) == 0;
    };
    QString candidate = folder + u'/' + base + u'.' + ext;
    // Numbering starts at 2: when report.pdf is taken, report-2.pdf and then report-3.pdf are
    // tried.
    for (long n = 2; taken(candidate); ++n) {
        if (n > kMaxNumberedName)
            return {};
        candidate = folder + u'/' + base + u'-' + QString::number(n) + u'.' + ext;
    }
    return candidate;
}

QString safeFileBase(QString name, const QString& fallback, bool dropExtension)
{
    // Removed characters leave no gap, so "a/b" becomes "ab".
    name.removeIf([](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
    // As a path's last component loses its extension.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dropExtension && dot > 0)
        name.truncate(dot);
    // Neither hidden nor a name of the folder itself.
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    // Trailing spaces go here; the leading ones already went with the dots, so " .x" ends as "x".
    name = name.trimmed();
    return name.isEmpty() ? fallback : name;
}

QString fileBase(const HealthReport& report)
{
    // QLocale::c() keeps the digits in the stamp ASCII whatever the interface language is.
    const QString stamp =
        QLocale::c().toString(report.scannedAt.toLocalTime(), QStringLiteral("yyyyMMdd-HHmm"));
    // Named as the certificate is titled: a Mac's on a Mac model only.
    if (report.machine.isMac())
        return safeFileBase(L("GiayKhamSucKhoe-Mac-%@", stamp),
                            QStringLiteral("GiayKhamSucKhoe-Mac-") + stamp);
    // The untranslated name is the fallback when the translation leaves nothing after cleaning.
    return safeFileBase(L("GiayKhamSucKhoe-MayTinh-%@", stamp),
                        QStringLiteral("GiayKhamSucKhoe-MayTinh-") + stamp);
}

} // namespace Exporter
