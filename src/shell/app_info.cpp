/*
 * Supplies the version and build texts compiled into the program, each replaced by a dash when
 * blank.
 */
#include "shell/app_info.h"

namespace AppInfo {

QString orDash(const QString& value)
{
    // Trimming first means a value of only spaces also becomes the dash.
    const QString v = value.trimmed();
    return v.isEmpty() ? QStringLiteral("—") : v;
}

QString version()
{
    return AppInfo::orDash(QStringLiteral(KELVARO_VERSION));
}

QString build()
{
    return AppInfo::orDash(QStringLiteral(KELVARO_BUILD));
}

} // namespace AppInfo
