/*
 * Paints a thin rounded track at the bottom of the widget with a coloured fill over it, whose
 * width comes from KitMath::fillFraction of the value; colours are resolved against the current
 * look on each paint.
 */
#include "kit/views/bar.h"

#include "kit/kit_math.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kHeight = 8;
constexpr qreal kRadius = 5;

} // namespace

Bar::Bar(double value, const Tone& color, QWidget* parent) : QWidget(parent), value_(value), color_(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Bar::setValue(double value)
{
    // NaN never equals itself, so without this check a repeated NaN would repaint on every call.
    if (value == value_ || (std::isnan(value) && std::isnan(value_)))
        return;
    value_ = value;
    update();
}

void Bar::setColor(const Tone& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void Bar::setTopPadding(int padding)
{
    if (padding == top_)
        return;
    top_ = std::max(0, padding);
    // Both size hints grow with the padding.
    updateGeometry();
    update();
}

QSize Bar::sizeHint() const
{
    return QSize(120, top_ + kHeight);
}
QSize Bar::minimumSizeHint() const
{
    return QSize(0, top_ + kHeight);
}

void Bar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(0, height() - kHeight, width(), kHeight);
    // min(5, 4) = 4, which rounds the ends by half the bar's height.
    const qreal r = std::min(kRadius, kHeight / 2.0);
    p.setBrush(Tone::track().now());
    p.drawRoundedRect(track, r, r);
    const qreal filled = track.width() * KitMath::fillFraction(value_);
    if (filled <= 0)
        return;
    p.setBrush(color_.now());
    const QRectF fill(track.topLeft(), QSizeF(filled, kHeight));
    // The horizontal radius shrinks with the fill: a fill of 3 px gets a radius of 1.5, so its
    // rounding fits within its own width.
    p.drawRoundedRect(fill, std::min(r, filled / 2), r);
}
