#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// Lexical path helpers: nothing here resolves links or touches the disk.
QString npath(const QString& path);
// True when `path` lies strictly below `root`; any "." or ".." piece in `path` gives false.
bool isInside(const QString& path, const QString& root);

// Allocated bytes of a file or a whole tree; links are never followed, hard links count once.
std::int64_t treeSize(const QString& path);

// When the file was last opened; this system keeps no such record, so always absent.
std::optional<QDateTime> lastUsedDate(const QString& path);
