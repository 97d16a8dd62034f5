#include "kit/views/pastel_background.h"

#include "kit/pastel_layout.h"
#include "kit/theme.h"
#include "kit/views/device_scale.h"
#include "kit/views/underlay.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

namespace {

void paintPastel(QPainter& p, QSizeF size, bool dark)
{
    p.fillRect(QRectF(QPointF(), size), Pastel::base(dark));
    p.setPen(Qt::NoPen);
    for (const PastelBlob& blob : Pastel::blobs(size, dark)) {
        const qreal r = blob.diameter / 2;
        if (r <= 0)
            continue;
        QRadialGradient g(blob.centre, r);
        g.setColorAt(0, Theme::withAlpha(blob.colour, 0.85 * blob.k));
        g.setColorAt(0.5, Theme::withAlpha(blob.colour, 0.35 * blob.k));
        g.setColorAt(1, Theme::withAlpha(blob.colour, 0));
        p.setBrush(g);
        p.drawEllipse(blob.centre, r, r);
    }
}

} // namespace

PastelBackground::PastelBackground(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Underlay::makePaintingHost(this);
}

void PastelBackground::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const bool dark = Ink::dark();
    const qreal scale = deviceScale(p);
    if (cache_.isNull() || cacheSize_ != size() || cacheDark_ != dark || cacheScale_ != scale) {
        QImage image((QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        {
            QPainter ip(&image);
            ip.setRenderHint(QPainter::Antialiasing);
            paintPastel(ip, QSizeF(size()), dark);
        }
        cache_ = QPixmap::fromImage(std::move(image));
        cacheSize_ = size();
        cacheDark_ = dark;
        cacheScale_ = scale;
    }
    const QRect r = event->rect();
    p.drawPixmap(QRectF(r), cache_, QRectF(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale));
    Underlay::paintHosted(this, p);
}
