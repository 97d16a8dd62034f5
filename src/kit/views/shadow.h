#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// A soft shadow or glow: colour, blur radius (the Gaussian's sigma is half of it) and offset.
struct ShadowSpec {
    QColor color;
    qreal blur = 0;
    QPointF offset;

    bool visible() const { return color.alpha() > 0; }
};

// Shadows of rounded rectangles, painted from cached images: one nine-slice image per radius,
// blur, offset and colour, stretched to any size, so a redraw costs nine image blits. Only the
// part outside the shape is painted, so a translucent surface never darkens its own fill.
namespace Shadow {

void paintRounded(QPainter& p, const QRectF& shape, qreal radius, const ShadowSpec& spec);

// How far a shadow can reach past its shape on each side.
qreal reach(const ShadowSpec& spec);

} // namespace Shadow
