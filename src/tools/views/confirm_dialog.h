#pragma once

#include <QString>

// The tools' confirmation: a modal alert with the action's button first and "Huỷ" second, its texts
// shown as plain text. True only when the action's button was chosen.
namespace ConfirmDialog {

bool ask(const QString& title, const QString& text, const QString& button);
// The same with the warning look, for a step that cannot be undone.
bool askCritical(const QString& title, const QString& text, const QString& button);

} // namespace ConfirmDialog
