#pragma once

#include <QString>

// The product version shown in the sidebar footer: the build's version text, "0.7.3" when the
// build has none; computed once.
const QString& appVersion();

// The rule behind it, for a given build version.
QString appVersionFrom(const QString& buildVersion);
