/*
 * Draws a sparkline of stored values in the stored Tone. The setters only store their arguments
 * and schedule a repaint. Each paint asks SparkGeometry to map the values to points for the
 * current size and to thin them. It strokes the line and, when fill is on, first fills the area
 * under it with a vertical fading gradient.
 */
#include "kit/views/spark.h"

#include "kit/spark_geometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

Spark::Spark(const QList<double>& values, std::optional<double> maxValue, const Tone& color, bool fill,
             qreal lineWidth, QWidget* parent)
    : QWidget(parent), values_(values), maxValue_(maxValue), color_(color), fill_(fill), lineWidth_(lineWidth)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void Spark::setValues(const QList<double>& values, std::optional<double> maxValue)
{
    values_ = values;
    maxValue_ = maxValue;
    update();
}

void Spark::setColor(const Tone& color)
{
    // An equal tone skips the repaint.
    if (color == color_)
        return;
    color_ = color;
    update();
}

void Spark::paintEvent(QPaintEvent*)
{
    // Points are rebuilt from the current size at every paint, so a resize needs no extra work.
    const QList<QPointF> pts =
        SparkGeometry::thinned(SparkGeometry::points(values_, maxValue_, QSizeF(size())));
    if (pts.size() < 2)
        return; // a single point draws nothing visible
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour is read at paint time, so it follows the current palette.
    const QColor c = color_.now();
    QPainterPath line(pts.first());
    for (qsizetype i = 1; i < pts.size(); ++i)
        line.lineTo(pts[i]);
    if (fill_) {
        // The area runs from the bottom under the first point, along the line, then down to the
        // bottom under the last point.
        QPainterPath area(QPointF(pts.first().x(), height()));
        for (const QPointF& pt : pts)
            area.lineTo(pt);
        area.lineTo(QPointF(pts.last().x(), height()));
        area.closeSubpath();
        QColor top = c, bottom = c;
        // Example: a fully opaque colour fades from alpha 0.28 at the top edge to 0.02 at the
        // bottom.
        top.setAlphaF(c.alphaF() * 0.28f);
        bottom.setAlphaF(c.alphaF() * 0.02f);
        QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillPath(area, g);
    }
    p.setPen(QPen(c, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
}
