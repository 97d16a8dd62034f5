#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// Symbol images drawn in one colour. The images are cached per name, pixel size and colour.
namespace SymbolImage {

// The symbol fitted into `box` (keeping its proportions, centred) in `color`; an unknown name
// draws nothing.
void paint(QPainter& p, const QRectF& box, const QString& name, const QColor& color);

// The same as a pixmap of `side` logical pixels at a device pixel ratio; null for an unknown name.
QPixmap pixmap(const QString& name, qreal side, const QColor& color, qreal dpr);

bool exists(const QString& name);

} // namespace SymbolImage
