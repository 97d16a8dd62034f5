/*
 * Uses a fixed fallback version when the build's version text is blank; appVersion computes the
 * result once.
 */
#include "kit/app_version.h"

QString appVersionFrom(const QString& buildVersion)
{
    return buildVersion.trimmed().isEmpty() ? QStringLiteral("0.7.3") : buildVersion;
}

const QString& appVersion()
{
    static const QString version = appVersionFrom(QStringLiteral(KELVARO_VERSION));
    return version;
}
