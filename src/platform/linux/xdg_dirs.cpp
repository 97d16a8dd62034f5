/*
 * Resolves a user's base and user folders following the XDG conventions. read takes a home and an
 * environment: base folders come from absolute environment values or defaults under home, and
 * config dirs fall back to /etc/xdg. User folders start from English defaults and are then
 * replaced by entries parsed from user-dirs.dirs in the config folder. forThisUser uses the real
 * home and environment, and forHome does so only when the home is this user's.
 */
#include "platform/xdg_dirs.h"

#include "foundation/path_tools.h"

#include <QDir>
#include <QFile>
#include <QList>

namespace {

const QList<std::pair<QString, QString>> kDefaultUserDirs = {
    {QStringLiteral("DESKTOP"), QStringLiteral("Desktop")},
    {QStringLiteral("DOWNLOAD"), QStringLiteral("Downloads")},
    {QStringLiteral("TEMPLATES"), QStringLiteral("Templates")},
    {QStringLiteral("PUBLICSHARE"), QStringLiteral("Public")},
    {QStringLiteral("DOCUMENTS"), QStringLiteral("Documents")},
    {QStringLiteral("MUSIC"), QStringLiteral("Music")},
    {QStringLiteral("PICTURES"), QStringLiteral("Pictures")},
    {QStringLiteral("VIDEOS"), QStringLiteral("Videos")},
};

// An absolute folder from the environment; a relative one is ignored, as the convention says.
QString baseDir(const QProcessEnvironment& env, const char* name, const QString& fallback)
{
    const QString v = env.value(QString::fromLatin1(name));
    return v.startsWith(u'/') ? npath(v) : fallback;
}

// The quoted value with its shell escapes undone.
QString unquote(QStringView value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

} // namespace

QHash<QString, QString> parseUserDirs(const QByteArray& text, const QString& home)
{
    QHash<QString, QString> out;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'#') || !line.startsWith(QStringLiteral("XDG_")))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !line.left(eq).endsWith(QStringLiteral("_DIR")))
            continue;
        // Cuts "XDG_" and "_DIR" off the key: "XDG_DESKTOP_DIR" has eq 15, so mid(4, 7) gives
        // "DESKTOP".
        const QString key = line.mid(4, eq - 8);
        const QString quoted = line.mid(eq + 1);
        if (key.isEmpty() || quoted.size() < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
            continue;
        const QString value = unquote(QStringView(quoted).mid(1, quoted.size() - 2));
        // "$HOME/Music" becomes home plus "/Music", and "$HOME" alone becomes home. Other values
        // count only when absolute, so "$HOMEX" and relative paths are dropped.
        if (value == u"$HOME" || value.startsWith(QStringLiteral("$HOME/")))
            out.insert(key, npath(home + value.mid(5)));
        else if (value.startsWith(u'/'))
            out.insert(key, npath(value));
    }
    return out;
}

XdgDirs XdgDirs::read(const QString& home, const QProcessEnvironment& env)
{
    XdgDirs d;
    d.home = npath(home);
    d.cacheHome = baseDir(env, "XDG_CACHE_HOME", d.home + QStringLiteral("/.cache"));
    d.dataHome = baseDir(env, "XDG_DATA_HOME", d.home + QStringLiteral("/.local/share"));
    d.configHome = baseDir(env, "XDG_CONFIG_HOME", d.home + QStringLiteral("/.config"));
    d.stateHome = baseDir(env, "XDG_STATE_HOME", d.home + QStringLiteral("/.local/state"));
    const QStringList dirs = env.value(QStringLiteral("XDG_CONFIG_DIRS")).split(u':', Qt::SkipEmptyParts);
    // Relative entries are skipped.
    for (const QString& dir : dirs)
        if (dir.startsWith(u'/'))
            d.configDirs.append(npath(dir));
    if (d.configDirs.isEmpty())
        d.configDirs = {QStringLiteral("/etc/xdg")};
    // Defaults go in first, so file entries override them and keys absent from the file keep their
    // default.
    for (const auto& [key, name] : kDefaultUserDirs)
        d.userDirs.insert(key, d.home + u'/' + name);
    QFile f(d.configHome + QStringLiteral("/user-dirs.dirs"));
    if (f.open(QIODevice::ReadOnly)) {
        // At most 64 KiB of the file is read.
        const QHash<QString, QString> set = parseUserDirs(f.read(1 << 16), d.home);
        for (auto it = set.begin(); it != set.end(); ++it)
            d.userDirs.insert(it.key(), it.value());
    }
    return d;
}

XdgDirs XdgDirs::forThisUser()
{
    return read(QDir::homePath(), QProcessEnvironment::systemEnvironment());
}

XdgDirs XdgDirs::forHome(const QString& home)
{
    if (resolvedPath(home) == resolvedPath(QDir::homePath()))
        return forThisUser();
    // Another user's home is read with an empty environment, so this user's XDG variables do not
    // leak into it; only defaults and that home's own user-dirs.dirs apply.
    return read(home, QProcessEnvironment());
}
