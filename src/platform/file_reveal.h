#pragma once

#include <QString>
#include <QStringList>

// Shows files to the user in the desktop's file manager, selected; where no file manager answers,
// opens the folder that holds the first. Never runs a shell and never waits: the answer is taken
// when it arrives. Main thread.
namespace FileReveal {
void reveal(const QString& path);
// All of paths selected in one request.
void revealAll(const QStringList& paths);
} // namespace FileReveal
