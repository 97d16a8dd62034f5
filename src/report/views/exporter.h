#pragma once

#include "platform/file_write.h"
#include "report/export_names.h"

#include <QString>

class QWidget;

// Renders widgets to files, always in the interface language and, for exports, the light palette.
namespace Exporter {

// PNG at `scale` pixels per point; with noOverwrite an existing file makes it fail. A failure
// says why: the system's reason, or that the view could not be drawn.
WriteResult writePNG(QWidget& view, const QString& path, qreal scale, bool forceLight, bool noOverwrite);

// A one-page vector PDF the size of the view, in points; replaces the file atomically.
WriteResult writePDF(QWidget& view, const QString& path);

} // namespace Exporter
