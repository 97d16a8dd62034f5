#pragma once

#include "foundation/shown_text.h"

#include <QString>

#include <cstdint>
#include <functional>

struct HealthReport;
struct XdgDirs;

namespace ShareImage {

// The base name of the share image for a score: the translated "Kelvaro-%@-diem.png" without its
// extension.
QString baseName(std::int64_t score);
// A file name without its extension, with path separators, control characters and leading dots
// taken out so it stays one visible file in the folder; "Kelvaro" when nothing is left.
QString baseNameFrom(QString fileName);

// The Desktop folder among the user's places; empty when there is none.
QString desktopFolder(const XdgDirs& places);

// Renders the share card of report, light, at scale 2 to a new PNG file in folder (never over an
// existing one: the next numbered name is used), then reveals it. Returns "Đã lưu ảnh ra Desktop",
// "Không tạo được ảnh", an empty text when folder is empty, or the unread reason (and no file) when
// the report has no score; each made when read, so it follows a switch of language.
ShownText save(const HealthReport& report, const QString& folder,
               const std::function<void(const QString& path)>& reveal);

} // namespace ShareImage
