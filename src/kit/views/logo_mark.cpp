/*
 * Draws the logo with QPainter in a 904-unit design square scaled to the requested size, so the
 * widget's paintEvent and any other caller of the static paint share one drawing. Layers go back
 * to front: gradient tile, white sheen, an optional shadow, a translucent screen with a white
 * outline, the stand, then the check mark. Below 24 pixels the stand is dropped and the strokes
 * thicken.
 */
#include "kit/views/logo_mark.h"

#include "foundation/lang.h"
#include "kit/views/shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

LogoMark::LogoMark(qreal size, QWidget* parent) : QWidget(parent), size_(size)
{
    // Rounds a fractional size up so the drawing is not clipped: a size of 31.5 gives a 32 by 32
    // widget.
    setFixedSize(LogoMark::sizeHint());
    setAccessibleName(L("{app}"));
}

QSize LogoMark::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return QSize(side, side);
}

void LogoMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, size_);
}

void LogoMark::paint(QPainter& p, qreal size)
{
    // A zero or negative size returns before save, so the painter's save and restore stay paired.
    if (size <= 0)
        return;
    // Maps design units to pixels: at size 90.4, k is 0.1, so the screen rectangle 162, 240, 580,
    // 380 becomes 16.2, 24, 58, 38.
    const qreal k = size / 904;
    const bool small = size < 24;
    // paint is static and may get any painter, so its state is saved here and restored at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Background and sheen.
    const QRectF square(0, 0, size, size);
    QPainterPath tile;
    tile.addRoundedRect(square, 0.26 * size, 0.26 * size);
    QLinearGradient base(square.topLeft(), square.bottomRight());
    base.setColorAt(0, QColor(95, 227, 176));
    base.setColorAt(1, QColor(10, 143, 60));
    p.fillPath(tile, base);
    QRadialGradient sheen(QPointF(0.3 * size, 0.18 * size), 0.75 * size);
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.5f));
    sheen.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.08f));
    sheen.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    p.fillPath(tile, sheen);

    // The screen.
    const QRectF screen(162 * k, 240 * k, 580 * k, 380 * k);
    // Only sizes above 60 get the shadow; at 60, k is about 0.066 and the 22-unit blur would be
    // about 1.5 pixels.
    if (size > 60) {
        Shadow::paintRounded(
            p, screen, 60 * k,
            ShadowSpec{QColor::fromRgbF(0.02f, 0.21f, 0.10f, 0.3f), 22 * k, QPointF(0, 18 * k)});
    }
    QPainterPath glass;
    glass.addRoundedRect(screen, 60 * k, 60 * k);
    QLinearGradient shine(screen.topLeft(), screen.bottomLeft());
    shine.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.62f));
    shine.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.22f));
    p.fillPath(glass, shine);
    // The outline never goes below 1 pixel: at size 20, 16 units is about 0.35 pixels, so it is
    // drawn 1 pixel wide.
    p.setPen(QPen(Qt::white, std::max<qreal>(1, (small ? 16 : 10) * k)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);

    // The stand.
    if (!small) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, 0.6f));
        p.drawRoundedRect(QRectF(340 * k, 640 * k, 224 * k, 40 * k), 20 * k, 20 * k);
    }

    // The check mark.
    QPainterPath check;
    check.moveTo(350 * k, 440 * k);
    check.lineTo(430 * k, 520 * k);
    check.lineTo(560 * k, 350 * k);
    // Small sizes stroke the check at 70 units instead of 54, with round caps and joins.
    p.setPen(QPen(QColor(10, 143, 60), (small ? 70 : 54) * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
    p.restore();
}
