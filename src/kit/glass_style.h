#pragma once

#include <QColor>

// The colours of the frosted surface under cards, tiles and capsules, for a tint opacity.
struct GlassStyle {
    QColor material;  // the translucent fill that stands in for the blurred backdrop
    QColor tint;      // the tint layer over it
    QColor borderTop; // the 1-point inner border's gradient, top to bottom
    QColor borderBottom;
    QColor shadow;
    qreal shadowBlur = 14;
    qreal shadowDown = 6;

    static GlassStyle make(qreal tint, bool dark);
};
