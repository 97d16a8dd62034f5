#pragma once

#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QWidget>

#include <functional>

// Lays a widget out at its own ideal size (or the given width) and renders it at scale 2.
inline QImage renderWidget(QWidget& w, int width = 0, qreal scale = 2)
{
    w.show();
    if (w.layout())
        w.layout()->activate();
    QSize size = w.sizeHint().expandedTo(w.minimumSizeHint()).expandedTo(QSize(1, 1));
    if (width > 0)
        size.setWidth(width);
    if (w.hasHeightForWidth())
        size.setHeight(std::max(1, w.heightForWidth(size.width())));
    w.resize(size);
    if (w.layout())
        w.layout()->activate();
    if (w.size().isEmpty())
        return {};
    QImage image(w.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return image;
}

// Pixels that something was painted on.
inline int paintedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(line[x]) > 0 ? 1 : 0;
    }
    return n;
}
