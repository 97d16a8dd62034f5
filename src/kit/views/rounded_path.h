#pragma once

#include <QPainterPath>
#include <QRectF>

#include <algorithm>

// A rounded rectangle whose corner radius is held between 0 and half its shorter side.
inline QPainterPath roundedPath(const QRectF& r, qreal radius)
{
    QPainterPath path;
    const qreal rr = std::clamp<qreal>(radius, 0, std::min(r.width(), r.height()) / 2);
    path.addRoundedRect(r, rr, rr);
    return path;
}
