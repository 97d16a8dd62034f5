#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Small system files read whole, within bounds.
namespace FileRead {

// The whole of a regular file (a link to one is followed); absent for a folder, a device or a pipe
// (never waited on), a file larger than maxBytes, or a read error.
std::optional<QByteArray> regular(const QString& path, qsizetype maxBytes);

// The same for the entry `name` in an open folder, never following a link.
std::optional<QByteArray> regularAt(int dirFd, const QByteArray& name, qsizetype maxBytes);

} // namespace FileRead
