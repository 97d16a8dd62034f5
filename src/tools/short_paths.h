#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Short texts the tool screens show for a path or a date.
namespace ShortPaths {

// The user's home folder as given and as resolved (links followed), read once.
const QString& homeAsGiven();
const QString& homeResolved();

// A path inside home as "~" and the rest: home itself is "~", a path below home + "/" is "~/…".
// A sibling whose name only begins with home's name stays whole. Home is tried as given and as
// resolved, since the scans report resolved paths.
QString homeRel(const QString& path, const QString& home, const QString& resolvedHome);
QString homeRel(const QString& path);

// When a file was last opened, in words: "chưa rõ lần mở" without a date, "mở hôm nay" below one
// whole day (a date ahead included), "mở %@ ngày trước" up to 59 days, the date after that.
QString openedText(const std::optional<QDateTime>& when, const QDateTime& now);
QString openedText(const std::optional<QDateTime>& when);

} // namespace ShortPaths
