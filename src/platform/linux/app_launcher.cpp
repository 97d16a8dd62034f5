#include "platform/app_launcher.h"

namespace AppLauncher {

// The applications asked for by bundle identifier are the Mac's own; none exists on Linux.
bool installed(const QString&)
{
    return false;
}

bool launch(const QString&)
{
    return false;
}

} // namespace AppLauncher
