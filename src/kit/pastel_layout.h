#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

// The soft colour discs behind the main window, placed for an area of the given size.
struct PastelBlob {
    QPointF centre;
    qreal diameter;
    QColor colour;
    qreal k; // strength: the gradient runs from opacity 0.85 k through 0.35 k to 0
};

namespace Pastel {

QColor base(bool dark);
QList<PastelBlob> blobs(QSizeF area, bool dark);

} // namespace Pastel
