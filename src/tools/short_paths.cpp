/*
 * Turns paths and dates into the short texts the screens show. homeRel tries the home folder first
 * as given and then as resolved, each through below, so a path reported in either form gets the
 * same "~" prefix. below refuses an empty home and a home of "/", leaving such paths whole.
 * openedText sorts a date by the whole days between it and now.
 */
#include "tools/short_paths.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"

#include <QDir>

namespace ShortPaths {

const QString& homeAsGiven()
{
    // A function-local static, read on the first call only, so a later change to the home path is
    // not seen.
    static const QString home = QDir::homePath();
    return home;
}

const QString& homeResolved()
{
    static const QString home = resolvedPath(homeAsGiven());
    return home;
}

namespace {

std::optional<QString> below(const QString& path, const QString& home)
{
    // With a home of "/" every absolute path would begin with it, so both an empty home and "/"
    // give no match and the path stays whole.
    if (home.isEmpty() || home == QLatin1String("/"))
        return std::nullopt;
    if (path == home)
        return QStringLiteral("~");
    // Requiring the slash keeps /home/u2/x from matching a home of /home/u; mid keeps the slash,
    // so /home/u/docs gives ~/docs.
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return std::nullopt;
}

} // namespace

QString homeRel(const QString& path, const QString& home, const QString& resolvedHome)
{
    if (std::optional<QString> s = below(path, home))
        return *s;
    if (std::optional<QString> s = below(path, resolvedHome))
        return *s;
    return path;
}

QString homeRel(const QString& path)
{
    return homeRel(path, homeAsGiven(), homeResolved());
}

QString openedText(const std::optional<QDateTime>& when, const QDateTime& now)
{
    if (!when)
        return L("chưa rõ lần mở");
    // Integer division truncates toward zero: 47 hours gives 1 day, and a date ahead gives zero or
    // less, which falls into the "today" case.
    const qint64 days = when->secsTo(now) / 86400;
    if (days < 1)
        return L("mở hôm nay");
    // From 60 whole days on, the date itself is formatted instead of a count of days.
    if (days > 59)
        return L("mở lần cuối %@", fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(*when));
    return L("mở %@ ngày trước", days);
}

QString openedText(const std::optional<QDateTime>& when)
{
    return openedText(when, QDateTime::currentDateTime());
}

} // namespace ShortPaths
