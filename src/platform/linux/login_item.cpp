#include "platform/login_item.h"

#include "platform/xdg_dirs.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace LoginItem {

bool entryEnabled(const QByteArray& desktopFile)
{
    bool inEntry = false;
    const QStringList lines = QString::fromUtf8(desktopFile).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed().toLower();
        if (key == u"Hidden" && value == u"true")
            return false;
        if (key == u"X-GNOME-Autostart-enabled" && value == u"false")
            return false;
    }
    return true;
}

std::optional<LoginItemStatus> status(const QString& configHome, const QStringList& applicationDirs)
{
    QFile entry(configHome + QStringLiteral("/autostart/") + kDesktopFile);
    if (entry.exists()) {
        if (!entry.open(QIODevice::ReadOnly))
            return std::nullopt;
        return entryEnabled(entry.readAll()) ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
    }
    for (const QString& dir : applicationDirs)
        if (QFileInfo(dir + u'/' + kDesktopFile).isFile())
            return LoginItemStatus::notRegistered;
    return LoginItemStatus::notFound;
}

std::optional<LoginItemStatus> status()
{
    const XdgDirs dirs = XdgDirs::forThisUser();
    QStringList applications{dirs.dataHome + QStringLiteral("/applications")};
    QString dataDirs = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : dataDirs.split(u':', Qt::SkipEmptyParts))
        if (d.startsWith(u'/'))
            applications << d + QStringLiteral("/applications");
    return status(dirs.configHome, applications);
}

} // namespace LoginItem
