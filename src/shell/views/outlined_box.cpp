/*
 * Paints the settings and about windows' rounded or capsule surfaces and the flat window fills;
 * both widgets keep Tone values and resolve them with now() at each paint.
 */
#include "shell/views/outlined_box.h"

#include <QPainter>
#include <QPainterPath>

OutlinedBox::OutlinedBox(qreal radius, const Tone& fill, const Tone& border, QWidget* parent)
    : QWidget(parent), radius_(radius), fill_(fill), border_(border)
{
}

void paintOutlined(QWidget* widget, qreal radius, const QColor& fill, const std::optional<QColor>& border)
{
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a point so the 1-point stroke, centred on the path, lands inside the widget
    // rather than half clipped at its edge.
    const QRectF r = QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A 30-high widget gives a 29-high path, so a negative radius becomes 14.5: a capsule.
    const qreal corner = radius < 0 ? r.height() / 2 : radius;
    p.setPen(border ? QPen(*border, 1) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(r, corner, corner);
}

void OutlinedBox::paintEvent(QPaintEvent*)
{
    paintOutlined(this, radius_, fill_.now(), border_.now());
}

FilledBackground::FilledBackground(const Tone& fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void FilledBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fill_.now());
}
