#include "platform/settings_panes.h"

// This system has no settings application with these panes: none can be opened, and screens leave
// their buttons out.
namespace SettingsPanes {

bool canOpen(const QString& pane)
{
    Q_UNUSED(pane);
    return false;
}

bool open(const QString& pane)
{
    Q_UNUSED(pane);
    return false;
}

} // namespace SettingsPanes
