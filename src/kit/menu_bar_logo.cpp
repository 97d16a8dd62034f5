/*
 * Paints the tray logo in black into a transparent square 18 units a side: an outlined rounded
 * rectangle, a short filled bar below it and a round-capped check stroke.
 */
#include "kit/menu_bar_logo.h"

#include <QPainter>
#include <QPainterPath>

QImage menuBarLogo(qreal devicePixelRatio)
{
    const int side = qRound(18 * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // At ratio 2 the image is 36 pixels wide, yet the painter still draws in the 18-unit space.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Qt::black;

    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.75, 2.75, 14.5, 10), 2.2, 2.2);

    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(6, 14.5, 6, 1.6), 0.8, 0.8);

    QPainterPath check;
    check.moveTo(6.2, 7.9);
    check.lineTo(8.3, 10);
    check.lineTo(11.9, 5.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
    return image;
}
