#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

// The points of a sparkline in an area of the given size (y grows downwards): values above the
// scale top are drawn at the top, values below 0 fall under the bottom edge.
namespace SparkGeometry {

QList<QPointF> points(const QList<double>& values, std::optional<double> maxValue, QSizeF area);

// The same line with at most four points per pixel column (the first, lowest, highest and last of
// each column, in order), so a long history draws as fast as a short one and looks the same.
QList<QPointF> thinned(const QList<QPointF>& points);

} // namespace SparkGeometry
