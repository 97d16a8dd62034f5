/*
 * Supplies the pastel backdrop's base colour and its blobs, each centred by shares of the area's
 * width and height and sized by a share of its larger side, in the light or dark colour and
 * weight.
 */
#include "kit/pastel_layout.h"

#include <algorithm>

namespace {

QColor pastelRGB(float r, float g, float b)
{
    return QColor::fromRgbF(r, g, b);
}

struct BlobRow {
    QColor light, dark;
    qreal d; // share of the larger side
    qreal kLight, kDark;
    qreal x, y; // share of the width and the height
};

} // namespace

namespace Pastel {

QColor base(bool dark)
{
    return dark ? pastelRGB(0.085f, 0.08f, 0.075f) : pastelRGB(0.955f, 0.963f, 0.972f);
}

QList<PastelBlob> blobs(QSizeF area, bool dark)
{
    // Static, so the table is built once and shared by every call.
    static const BlobRow rows[] = {
        {pastelRGB(0.72f, 0.93f, 0.78f), pastelRGB(0.08f, 0.36f, 0.20f), 0.75, 1, 0.55, 0.10, 0.76},
        {pastelRGB(0.78f, 0.86f, 1.00f), pastelRGB(0.12f, 0.20f, 0.42f), 0.70, 1, 0.55, 0.89, 0.10},
        {pastelRGB(1.00f, 0.88f, 0.76f), pastelRGB(0.42f, 0.24f, 0.10f), 0.60, 1, 0.50, 0.70, 1.03},
    };
    const qreal w = area.width(), h = area.height();
    const qreal big = std::max(w, h);
    QList<PastelBlob> out;
    for (const BlobRow& r : rows) {
        // For a 400 by 300 area, the first row centres at (40, 228) with a size of 300; dark picks
        // the dark colour and kDark.
        out.append(PastelBlob{QPointF(r.x * w, r.y * h), r.d * big, dark ? r.dark : r.light,
                              dark ? r.kDark : r.kLight});
    }
    return out;
}

} // namespace Pastel
