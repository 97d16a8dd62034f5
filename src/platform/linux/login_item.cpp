#include "platform/login_item.h"

#include "foundation/app_bundle.h"
#include "platform/desktop_entry.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace LoginItem {

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

// The program's autostart entry, named after its desktop id: absent means not registered; an entry
// that the desktop is told to ignore (Hidden, or switched off) is not registered either.
LoginItemStatus status(const QString& autostartFolder)
{
    const QString path = autostartFolder + u'/' + QLatin1String(AppBundle::kId) + QStringLiteral(".desktop");
    if (!QFileInfo::exists(path))
        return LoginItemStatus::notRegistered;
    const DesktopEntryRead read = DesktopEntries::read(path);
    if (!read.entry)
        return LoginItemStatus::unknown;
    return read.entry->startsAtLogin() ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
}

} // namespace LoginItem
