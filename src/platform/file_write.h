#pragma once

#include <QByteArray>
#include <QString>

// Files the program writes itself: a reader never sees a half-written file, and a failed write
// leaves nothing behind.
namespace FileWrite {

// Writes beside the target, then links it into place; fails when the target exists.
bool writeNew(const QString& path, const QByteArray& bytes);

// Writes beside the target, then renames over it.
bool writeReplacing(const QString& path, const QByteArray& bytes);

} // namespace FileWrite
