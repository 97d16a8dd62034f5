/*
 * Renders named SVG symbols from the compiled-in icon resources as single-colour pixmaps, caching
 * each one in QPixmapCache under its path, pixel size and colour. The resources are registered
 * lazily, before the first lookup. paint sizes its request from the box's shorter side and the
 * painter's device scale, then draws the cached pixmap centred in the box.
 */
#include "kit/views/symbol_image.h"

#include "kit/symbols.h"
#include "kit/views/device_scale.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-level helper.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

void ensureResources()
{
    // A function-local static runs its initialiser only on the first call, so the resources are
    // registered once.
    static const bool done = (initIconResources(), true);
    Q_UNUSED(done);
}

} // namespace

namespace SymbolImage {

bool exists(const QString& name)
{
    ensureResources();
    const QString path = Symbols::resourcePath(name);
    return !path.isEmpty() && QFile::exists(path);
}

QPixmap pixmap(const QString& name, qreal side, const QColor& color, qreal dpr)
{
    ensureResources();
    const QString path = Symbols::resourcePath(name);
    // Side 13 at dpr 1.5 gives ceil(19.5) = 20 device pixels. Sizes of zero or less, or above
    // 4096, are refused.
    const int px = int(std::ceil(side * dpr));
    if (path.isEmpty() || px <= 0 || px > 4096)
        return {};
    // The colour enters the key as hex ARGB, so the same symbol in two tints is cached twice.
    const QString key = QStringLiteral("kv-symbol:%1:%2:%3").arg(path).arg(px).arg(color.rgba(), 0, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QSizeF size = svg.defaultSize();
        // A symbol with no default size is treated as square.
        if (size.isEmpty())
            size = QSizeF(1, 1);
        // The drawing keeps its proportions. A 20×10 symbol at 20 px scales by 1 and is centred
        // with 5 px above and below.
        const qreal scale = std::min(px / size.width(), px / size.height());
        const QSizeF drawn = size * scale;
        svg.render(&p, QRectF(QPointF((px - drawn.width()) / 2, (px - drawn.height()) / 2), drawn));
        // Tint: keep the drawing's coverage, replace its colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    QPixmap out = QPixmap::fromImage(std::move(image));
    // Setting the ratio makes the pixmap's logical size about `side` again.
    out.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, out);
    return out;
}

void paint(QPainter& p, const QRectF& box, const QString& name, const QColor& color)
{
    const qreal side = std::min(box.width(), box.height());
    // An empty box or a fully transparent colour returns without touching the cache.
    if (side <= 0 || color.alpha() == 0)
        return;
    const QPixmap pm = pixmap(name, side, color, deviceScale(p));
    if (pm.isNull())
        return;
    // The target is a square of the shorter side, centred in the box.
    const QRectF target(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, pm, QRectF(pm.rect()));
    p.restore();
}

} // namespace SymbolImage
