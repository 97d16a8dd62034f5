#include "foundation/app_bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// KELVARO_RESOURCES_FROM_BIN: the installed resource folder relative to the installed executable's,
// set by the build from the install folders.

namespace AppBundle {

QString resource(const QString& relative)
{
    return resource(QCoreApplication::applicationDirPath(), relative);
}

QString resource(const QString& executableDir, const QString& relative)
{
    const QString beside = executableDir + u'/' + relative;
    const QString installed =
        QDir::cleanPath(executableDir + QStringLiteral("/" KELVARO_RESOURCES_FROM_BIN "/") + relative);
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

} // namespace AppBundle
