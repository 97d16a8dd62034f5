#include "platform/settings_panes.h"

namespace SettingsPanes {

// A Linux desktop has no panes with these identifiers.
bool available()
{
    return false;
}

bool open(const QString&)
{
    return false;
}

} // namespace SettingsPanes
