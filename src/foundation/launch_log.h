#pragma once

#include <QString>

// The plain-text start-up and crash log, launch.log in the user's state folder.
namespace LaunchLog {

QString defaultFolder();  // $XDG_STATE_HOME/Kelvaro, else ~/.local/state/Kelvaro

// Prepares the folder, rotates past 256000 bytes, opens the file, writes the two start lines and
// installs the crash handlers. A log that cannot be opened or written is said once on standard
// error; the program goes on without it.
void start(const QString& folder = defaultFolder());
void write(const QString& message);
// A problem worth the user's eyes: in the launch log when it is open, else one line on standard error.
void report(const QString& message);

// Pieces of the start lines, exposed for tests.
QString firstLine(const QString& version, const QString& build, const QString& system,
                  const QString& arch, bool translated, qint64 pid);
QString secondLine(const QString& bundlePath);
QString runningSystemName();

// Closes the file (tests only; the program keeps it open until it ends).
void stopForTesting();

} // namespace LaunchLog
