#pragma once

#include <QString>

// Which applications are running now.
namespace RunningApps {

// True when a running process was started from a program inside the bundle folder `bundle`.
// `procRoot` is the process table's folder ("/proc" on this system).
bool anyFrom(const QString& bundle, const QString& procRoot = QStringLiteral("/proc"));

// Asks one process of this user that runs a program inside `bundle` to quit: SIGTERM through a
// process descriptor, sent only after the program was checked again through that descriptor's
// process (so a number reused meanwhile is never signalled). Never a forced kill. True when a
// process was asked.
bool askToQuit(const QString& bundle, const QString& procRoot = QStringLiteral("/proc"));

} // namespace RunningApps
