#include "platform/settings_panes.h"

// A Linux desktop has no settings application with these panes: none can be opened, and screens
// leave their buttons out.
namespace SettingsPanes {

bool canOpen(const QString&)
{
    return false;
}

bool open(const QString&)
{
    return false;
}

} // namespace SettingsPanes
