#pragma once

#include <QString>

// Shows a file to the user in the desktop's file manager, selected; where no file manager answers,
// opens the folder that holds it. Never runs a shell. Main thread.
namespace FileReveal {

void reveal(const QString& path);

} // namespace FileReveal
