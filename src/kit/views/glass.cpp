/*
 * Paints the kit's glass surface and its shadow. Glass::paint fills a rounded path with the
 * style's material and then its tint, and strokes a one-pixel border graded from top to bottom;
 * the style follows the current Ink::dark() palette. GlassFrame keeps a radius and a tint and
 * paints that surface in its paint event, then the underlays it hosts. It owns an Underlay for its
 * own shadow, whose bounds grow by the shadow's reach on every side.
 */
#include "kit/views/glass.h"

#include "kit/glass_style.h"
#include "kit/theme.h"
#include "kit/views/rounded_path.h"
#include "kit/views/underlay.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Glass {

void paint(QPainter& p, const QRectF& rect, qreal radius, qreal tint)
{
    // An empty rect draws nothing and leaves the painter untouched.
    if (rect.isEmpty())
        return;
    const GlassStyle s = GlassStyle::make(tint, Ink::dark());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedPath(rect, radius);
    p.fillPath(shape, s.material);
    p.fillPath(shape, s.tint);
    QLinearGradient border(rect.topLeft(), rect.bottomLeft());
    border.setColorAt(0, s.borderTop);
    border.setColorAt(1, s.borderBottom);
    p.setPen(QPen(QBrush(border), 1));
    p.setBrush(Qt::NoBrush);
    // The path is inset by half the pen width so the 1-wide stroke falls inside rect, e.g. 0–100
    // becomes 0.5–99.5, and the radius shrinks to match.
    p.drawPath(roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    p.restore();
}

ShadowSpec shadow(bool dark)
{
    const GlassStyle s = GlassStyle::make(0, dark);
    return ShadowSpec{s.shadow, s.shadowBlur, QPointF(0, s.shadowDown)};
}

void paintShadow(QPainter& p, const QRectF& rect, qreal radius)
{
    Shadow::paintRounded(p, rect, radius, shadow(Ink::dark()));
}

} // namespace Glass

GlassFrame::GlassFrame(qreal radius, qreal tint, QWidget* parent)
    : QWidget(parent), radius_(radius), tint_(tint)
{
    Underlay::makePaintingHost(this);
    shadow_ = new Underlay(
        this,
        [this] {
            const qreal reach = Shadow::reach(Glass::shadow(true));
            return QRectF(rect()).adjusted(-reach, -reach, reach, reach);
        },
        [this](QPainter& p) { Glass::paintShadow(p, QRectF(rect()), radius_); });
}

void GlassFrame::setRadius(qreal radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    update();
    // The shadow's shape follows the radius, so its underlay must redraw too; tint changes leave
    // the shadow alone.
    shadow_->changed();
}

void GlassFrame::setTint(qreal tint)
{
    if (tint == tint_)
        return;
    tint_ = tint;
    update();
}

void GlassFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Glass::paint(p, QRectF(rect()), radius_, tint_);
    Underlay::paintHosted(this, p);
}
