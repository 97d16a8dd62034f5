#pragma once

#include "report/export_names.h"

#include <QString>

class QWidget;

// Renders widgets to files, always in the interface language and, for exports, the light palette.
namespace Exporter {

// PNG at `scale` pixels per point; with noOverwrite an existing file makes it fail.
bool writePNG(QWidget& view, const QString& path, qreal scale, bool forceLight, bool noOverwrite);

// A one-page vector PDF the size of the view, in points; replaces the file atomically.
bool writePDF(QWidget& view, const QString& path);

} // namespace Exporter
