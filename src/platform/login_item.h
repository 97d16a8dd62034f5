#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The program's own login item, read only: its XDG autostart entry.
enum class LoginItemStatus {
    notRegistered,    // no entry, or one that is switched off
    enabled,          // the entry starts the program at login
    requiresApproval, // never on this platform
    notFound,         // the program is not installed, so no entry can name it
};

namespace LoginItem {

inline const QString kDesktopFile = QStringLiteral("kelvaro.desktop");

// configHome holds autostart/; applicationDirs are the folders where an installed program's
// desktop file lies. Nothing when the entry exists but cannot be read.
std::optional<LoginItemStatus> status(const QString& configHome, const QStringList& applicationDirs);
// For the running user.
std::optional<LoginItemStatus> status();

// An autostart entry's [Desktop Entry] group: off when Hidden=true or
// X-GNOME-Autostart-enabled=false.
bool entryEnabled(const QByteArray& desktopFile);

} // namespace LoginItem
