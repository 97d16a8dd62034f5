#include "kit/glass_style.h"

#include <algorithm>

namespace {

QColor white(qreal alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

GlassStyle GlassStyle::make(qreal tint, bool dark)
{
    GlassStyle s;
    // What lies behind a surface is the static pastel background, whose gradients are already
    // softer than any blur would make them, so the material is its translucent fill alone.
    s.material = dark ? QColor::fromRgbF(0.16f, 0.15f, 0.14f, 0.55f) : white(0.45);
    s.tint = dark ? QColor::fromRgbF(0.2f, 0.185f, 0.17f, float(std::min(tint * 1.15, 0.92))) : white(tint);
    s.borderTop = dark ? white(0.152) : white(0.95);
    s.borderBottom = dark ? white(0.056) : white(0.35);
    s.shadow = QColor::fromRgbF(0, 0, 0, dark ? 0.3f : 0.055f);
    return s;
}
