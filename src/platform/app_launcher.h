#pragma once

#include <QString>

// Applications looked up and started by their bundle identifier. Where the desktop has no
// application with that identifier, nothing is found and screens leave their buttons out.
namespace AppLauncher {

bool installed(const QString& bundleId);
// False when the application could not be started.
bool launch(const QString& bundleId);

} // namespace AppLauncher
