#pragma once

#include <QString>

// The plain-text start-up and crash log, launch.log in the user's state folder.
namespace LaunchLog {

QString defaultFolder();  // $XDG_STATE_HOME/Kelvaro, else ~/.local/state/Kelvaro

// Prepares the folder, rotates past 256000 bytes, opens the file, writes the two start lines and
// installs the crash handlers. Every file-system error is ignored.
void start(const QString& folder = defaultFolder());
void write(const QString& message);

// Pieces of the start lines, exposed for tests.
QString firstLine(const QString& version, const QString& build, const QString& system,
                  const QString& arch, bool translated, qint64 pid);
QString secondLine(const QString& bundlePath);
QString runningSystemName();

// Closes the file (tests only; the program keeps it open until it ends).
void stopForTesting();

} // namespace LaunchLog
