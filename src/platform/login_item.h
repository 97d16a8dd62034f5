#pragma once

#include <QString>

// The state of the program's own start at login.
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound, unknown };

namespace LoginItem {

// The folder of the desktop's autostart entries ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart).
QString defaultFolder();
// Read only: the program never registers or removes its own entry.
LoginItemStatus status(const QString& autostartFolder = defaultFolder());

} // namespace LoginItem
