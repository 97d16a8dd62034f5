#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Small readers for the text files of /proc and /sys. Every path is built from a root folder
// ("/" on a running machine, a fixture tree in tests).
namespace Sysfs {

// root + an absolute path such as "/proc/stat"; a root of "/" or "" gives the path itself.
QString at(const QString& root, QStringView path);

// The whole file, or its first maxBytes; absent when it cannot be opened or read.
std::optional<QByteArray> read(const QString& path, qsizetype maxBytes = 65536);

// A decimal integer with optional sign and surrounding white space, nothing else.
std::optional<std::int64_t> parseInt(QByteArrayView text);
std::optional<std::uint64_t> parseUInt(QByteArrayView text);
std::optional<std::int64_t> readInt(const QString& path);
std::optional<std::uint64_t> readUInt(const QString& path);

// The lines of a text without their line ends (a last line without one counts too).
QList<QByteArrayView> lines(QByteArrayView text);

// The first line without its line end; absent when the file cannot be read.
std::optional<QString> readLine(const QString& path);

bool exists(const QString& path);

// Entry names of a folder (links included, "." and ".." left out) in natural order, so that
// "hwmon2" comes before "hwmon10"; empty when the folder cannot be listed.
QStringList list(const QString& dir);

// "hwmon10" < "hwmon2" in plain order; this compares digit runs as numbers.
bool naturalLess(const QString& a, const QString& b);

} // namespace Sysfs
