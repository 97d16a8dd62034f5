/*
 * Draws a rounded gradient square with a white symbol, painted through an Underlay so its shadows
 * and tilt may spill past the widget. The widget follows the nearest HoverRegion around its
 * parent. That region's hoveredChanged drives the tilt Motion, and each motion step repaints the
 * underlay. The tilt's value sets the grow-and-rotate transform and a green glow.
 */
#include "kit/views/icon_square.h"

#include "kit/motion.h"
#include "kit/theme.h"
#include "kit/views/hover.h"
#include "kit/views/shadow.h"
#include "kit/views/symbol_image.h"
#include "kit/views/underlay.h"
#include "platform/accessibility.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QColor scaledAlpha(QColor c, qreal a)
{
    // Unlike setting alpha outright, this scales the colour's own alpha, so a translucent tint
    // stays proportionally translucent.
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0) * c.alphaF()));
    return c;
}

constexpr qreal kTiltDegrees = -7;

} // namespace

IconSquare::IconSquare(const QString& icon, const QColor& tint, qreal size, QWidget* parent)
    : QWidget(parent), icon_(icon), tint_(tint), size_(size), tilt_(new Motion(Motions::iconTilt(), 0, this))
{
    setFixedSize(IconSquare::sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    underlay_ = new Underlay(
        this,
        [this] {
            // Room for the tilt (up to ~1.25 of the side with the spring's swing) and the glows.
            const qreal reach = size_ * 0.2 + 5 * 1.5 + 4;
            // E.g. a 40-point square reaches 8 + 7.5 + 4 = 19.5 points past each side.
            return QRectF(0, 0, size_, size_).adjusted(-reach, -reach, reach, reach);
        },
        [this](QPainter& p) { paintSquare(p); });
    connect(tilt_, &Motion::changed, underlay_, &Underlay::changed);
}

QSize IconSquare::sizeHint() const
{
    // Rounded up so a fractional size is never cut, e.g. 27.5 gives 28.
    const int side = int(std::ceil(size_));
    return QSize(side, side);
}

void IconSquare::setIcon(const QString& icon)
{
    if (icon == icon_)
        return;
    icon_ = icon;
    underlay_->changed();
}

void IconSquare::setTint(const QColor& tint)
{
    if (tint == tint_)
        return;
    tint_ = tint;
    underlay_->changed();
}

qreal IconSquare::hoverProgress() const
{
    return tilt_->value();
}

QTransform IconSquare::hoverTransform() const
{
    const qreal t = tilt_->value();
    if (t == 0 || Accessibility::reduceMotion())
        return {};
    // At full progress the square is scaled by 1.1 and turned 7 degrees counter-clockwise about
    // its centre.
    const qreal scale = 1 + 0.1 * t;
    QTransform m;
    m.translate(size_ / 2, size_ / 2);
    m.scale(scale, scale);
    m.rotate(kTiltDegrees * t);
    m.translate(-size_ / 2, -size_ / 2);
    return m;
}

bool IconSquare::event(QEvent* event)
{
    // A new parent, or being shown, can put the square in a different region, so the link is
    // redone.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        followRegion();
    return QWidget::event(event);
}

void IconSquare::followRegion()
{
    HoverRegion* region = HoverRegion::of(parentWidget());
    if (region == region_)
        return;
    // Drops only the old region's links to this widget.
    if (region_)
        disconnect(region_, nullptr, this, nullptr);
    region_ = region;
    if (region_) {
        connect(region_, &HoverEffect::hoveredChanged, this,
                [this](bool on) { tilt_->setTarget(on ? 1 : 0); });
    }
    // Starts at the region's current state without animating, so a square shown inside an already
    // hovered row is tilted at once.
    tilt_->jump(region_ && region_->hovered() ? 1 : 0);
}

void IconSquare::paintSquare(QPainter& p) const
{
    const qreal s = size_;
    const QRectF square(0, 0, s, s);
    const qreal t = tilt_->value();

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(hoverTransform(), true);
    const qreal radius = 0.3 * s;
    if (t > 0) {
        // The green glow appears only while tilting, its blur rounded to half points: 5 at full
        // progress, 2.5 at half.
        Shadow::paintRounded(p, square, radius,
                             ShadowSpec{scaledAlpha(Theme::green2(), 0.55 * std::min(t, 1.0)),
                                        std::round(5 * std::min(t, 1.0) * 2) / 2, QPointF()});
    }
    Shadow::paintRounded(p, square, radius,
                         ShadowSpec{scaledAlpha(tint_, 0.3), 0.12 * s, QPointF(0, 0.05 * s)});

    QPainterPath path;
    path.addRoundedRect(square, radius, radius);
    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    fill.setColorAt(0, scaledAlpha(tint_, 0.85));
    fill.setColorAt(1, tint_);
    p.fillPath(path, fill);
    QPainterPath border;
    // Inset by half the 0.5 pen width so the white rim sits inside the fill.
    border.addRoundedRect(square.adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25, radius - 0.25);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.3f), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(border);

    const qreal glyph = 0.5 * s;
    SymbolImage::paint(p, QRectF(square.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                       icon_, Qt::white);
}
