#pragma once

#include <QString>

// The build's version texts, each "—" when the build has none.
namespace AppInfo {

QString version(); // the short version, e.g. 0.7.3
QString build();   // the build number

// The rule behind them.
QString orDash(const QString& value);

} // namespace AppInfo
