#pragma once

#include <QPainter>

#include <algorithm>
#include <cmath>

// Device pixels per logical pixel where `p` paints now: the screen's ratio, an export's scale and
// any scaling transform together, so cached images are made at the size they are shown.
inline qreal deviceScale(const QPainter& p)
{
    const QTransform t = p.deviceTransform();
    const qreal s = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    return std::clamp(s, 1.0, 8.0);
}
