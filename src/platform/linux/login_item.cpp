#include "platform/login_item.h"

#include "foundation/app_bundle.h"

#include <QDir>
#include <QFile>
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
    QFile entry(autostartFolder + u'/' + QLatin1String(AppBundle::kId) + QStringLiteral(".desktop"));
    if (!entry.exists())
        return LoginItemStatus::notRegistered;
    if (!entry.open(QIODevice::ReadOnly))
        return LoginItemStatus::unknown;
    bool inMain = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine(qint64{64} * 1024)).trimmed();
        if (line.startsWith(u'[')) {
            inMain = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMain)
            continue;
        const QString key = line.section(u'=', 0, 0).trimmed();
        const QString value = line.section(u'=', 1).trimmed();
        if ((key == u"Hidden" && value == u"true") ||
            (key == u"X-GNOME-Autostart-enabled" && value == u"false"))
            return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

} // namespace LoginItem
