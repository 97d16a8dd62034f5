#pragma once

#include <QString>

// Which applications are running now.
namespace RunningApps {

// True when a running process was started from a program inside the bundle folder `bundle`.
// `procRoot` is the process table's folder ("/proc" on this system).
bool anyFrom(const QString& bundle, const QString& procRoot = QStringLiteral("/proc"));

} // namespace RunningApps
