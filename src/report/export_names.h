#pragma once

#include <QString>

struct HealthReport;

namespace Exporter {

// How many numbered names uniqueURL tries before it gives up.
inline constexpr long kMaxNumberedName = 9999;

// base.ext, else base-2.ext, base-3.ext … up to kMaxNumberedName: the first name with nothing
// there (a dangling link counts); empty when every one is taken.
QString uniqueURL(const QString& folder, const QString& base, const QString& ext);

// A name that stays one visible file in its folder: path separators and control characters taken
// out, then (with dropExtension) everything from the last dot, then leading dots and spaces;
// `fallback` when nothing is left.
QString safeFileBase(QString name, const QString& fallback, bool dropExtension = false);

// The base name of the report's files: the translated "GiayKhamSucKhoe-Mac-%@" with the scan time
// as yyyyMMdd-HHmm (local time), made safe as a file name.
QString fileBase(const HealthReport& report);

} // namespace Exporter
