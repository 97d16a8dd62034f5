#pragma once

#include <QString>

namespace Exporter {

// base.ext, else base-2.ext, base-3.ext …: the first name with nothing there (a dangling link counts).
QString uniqueURL(const QString& folder, const QString& base, const QString& ext);

} // namespace Exporter
