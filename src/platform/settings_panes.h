#pragma once

#include <QString>

// Panes of the system's settings application that a screen may offer to open, by their identifiers.
// Where the desktop has no such pane, nothing opens and screens leave the pane's button out.
namespace SettingsPanes {

inline const QString kLoginItems = QStringLiteral("com.apple.LoginItems-Settings.extension");

// Whether this system has the pane, so that a button for it can be shown.
bool canOpen(const QString& pane);
// Opens the pane; false when it cannot.
bool open(const QString& pane);

} // namespace SettingsPanes
