#pragma once

#include <QString>

// The system settings' panes, opened by their identifiers. Where the desktop has no such panes,
// nothing opens and screens leave their pane buttons out.
namespace SettingsPanes {

bool available();
// False when the pane could not be opened.
bool open(const QString& paneId);

} // namespace SettingsPanes
