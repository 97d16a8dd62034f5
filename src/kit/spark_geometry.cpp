/*
 * Maps values to sparkline points spread evenly across the width, then can reduce them to a few
 * per pixel column; thinned groups only neighbouring points, so it relies on the ascending x order
 * that points produces.
 */
#include "kit/spark_geometry.h"

#include <algorithm>
#include <cmath>

namespace SparkGeometry {

QList<QPointF> points(const QList<double>& values, std::optional<double> maxValue, QSizeF area)
{
    // With no values, the line is one point at the bottom-left.
    const QList<double> vs = values.isEmpty() ? QList<double>{0.0} : values;
    double top = 0;
    if (maxValue && !std::isnan(*maxValue)) {
        top = *maxValue;
    } else {
        for (double v : vs) {
            if (!std::isnan(v))
                top = std::max(top, v);
        }
    }
    // Keeps the divisor positive when every value is zero or negative, or when maxValue is.
    top = std::max(top, 1e-6);
    const qsizetype n = vs.size();
    // A single point would otherwise divide by n − 1 = 0.
    const double divisor = n >= 3 ? double(n - 1) : 1.0;
    const double w = area.width(), h = area.height();
    QList<QPointF> out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double v = std::isnan(vs[i]) ? 0.0 : vs[i];
        // Far-below values are held at a finite depth so the path stays drawable.
        const double ratio = v / top;
        const double share = std::isnan(ratio) ? 1.0 : std::clamp(ratio, -1000.0, 1.0);
        // With top 10 and height 40, a value of 5 lands at y 20, 20 at y 0, and −10 at y 80, below
        // the edge.
        out.append(QPointF(double(i) * w / divisor, h * (1 - share)));
    }
    return out;
}

QList<QPointF> thinned(const QList<QPointF>& points)
{
    QList<QPointF> out;
    qsizetype i = 0;
    while (i < points.size()) {
        const double column = std::floor(points[i].x());
        qsizetype end = i;
        qsizetype low = i, high = i;
        while (end < points.size() && std::floor(points[end].x()) == column) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        const qsizetype last = end - 1;
        // The four indices are already in ascending order, so comparing neighbours drops every
        // repeat, for example a column whose first point is also its lowest.
        qsizetype keep[] = {i, std::min(low, high), std::max(low, high), last};
        for (int k = 0; k < 4; ++k) {
            if (k == 0 || keep[k] != keep[k - 1])
                out.append(points[keep[k]]);
        }
        i = end;
    }
    return out;
}

} // namespace SparkGeometry
