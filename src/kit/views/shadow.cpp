/*
 * Paints soft shadows of rounded rectangles from images kept in QPixmapCache. render() draws the
 * offset shape into an 8-bit alpha mask and blurs it with three box-blur passes per axis. It then
 * tints the mask with the premultiplied shadow colour and clears the area of the unshifted shape.
 * paintRounded uses one image of the exact size for shapes too small to slice. Otherwise it uses
 * one square image whose corners are drawn as they are and whose middle row and column are
 * stretched along the sides. Cache keys hold the kind, radius, blur, offset, colour, scale and,
 * for exact images, the size, all rounded to hundredths.
 */
#include "kit/views/shadow.h"

#include "kit/views/device_scale.h"
#include "kit/views/rounded_path.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Three box blurs along one line approximate a Gaussian of the given sigma.
void boxBlurLine(uchar* data, int count, qsizetype stride, int radius, std::vector<int>& scratch)
{
    // The line is copied first so the sliding sum reads original values, not ones already blurred.
    if (radius <= 0 || count <= 1)
        return;
    scratch.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = data[i * stride];
    // Pixels outside the line count as zero, so edges fade. Example, radius 1 on [0, 255, 0]: each
    // output is 255 / 3 = 85.
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? scratch[size_t(i)] : 0;
    for (int i = 0; i < count; ++i) {
        // Integer division truncates, so each pass can only lose brightness, never exceed 255.
        data[i * stride] = uchar(sum / window);
        const int out = i - radius, in = i + radius + 1;
        sum += (in < count ? scratch[size_t(in)] : 0) - (out >= 0 ? scratch[size_t(out)] : 0);
    }
}

void gaussianBlur(QImage& alpha, qreal sigma)
{
    if (sigma <= 0.1)
        return;
    // Box width for three passes: sqrt(12 sigma^2 / 3 + 1).
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxBlurLine(alpha.scanLine(y), alpha.width(), 1, radius, scratch);
        for (int x = 0; x < alpha.width(); ++x)
            boxBlurLine(alpha.bits() + x, alpha.height(), alpha.bytesPerLine(), radius, scratch);
    }
}

// The shadow of `shape` within an image of `size` device pixels, shape coordinates in device
// pixels, the shape itself cut out.
QPixmap render(QSize size, const QRectF& shape, qreal radius, const ShadowSpec& spec, qreal scale)
{
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        // The offset is given in logical units and scaled here; only the coverage matters in an
        // alpha-only image.
        p.fillPath(roundedPath(shape.translated(spec.offset * scale), radius * scale), Qt::black);
    }
    // The Gaussian sigma is half the blur, converted to device pixels.
    gaussianBlur(alpha, spec.blur / 2 * scale);

    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // Each mask value k scales all four premultiplied channels: k 255 gives the full colour, k 0
    // full transparency.
    const QRgb premul = qPremultiply(spec.color.rgba());
    for (int y = 0; y < size.height(); ++y) {
        const uchar* a = alpha.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const uint k = a[x];
            row[x] = qRgba(qRed(premul) * k / 255, qGreen(premul) * k / 255, qBlue(premul) * k / 255,
                           qAlpha(premul) * k / 255);
        }
    }
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        // Clear mode erases the unshifted shape, so a translucent surface drawn there later shows
        // no shadow through it.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(roundedPath(shape, radius * scale), Qt::black);
    }
    QPixmap pm = QPixmap::fromImage(std::move(out));
    // With the ratio set, the pixmap is drawn in logical coordinates.
    pm.setDevicePixelRatio(scale);
    return pm;
}

QString key(const char* kind, qreal radius, const ShadowSpec& spec, qreal scale, QSizeF extra = {})
{
    // Values are stored as hundredths, so specs that differ by less than that share one image.
    return QStringLiteral("kv-shadow:%1:%2:%3:%4:%5:%6:%7:%8:%9")
        .arg(QLatin1StringView(kind))
        .arg(qRound(radius * 100))
        .arg(qRound(spec.blur * 100))
        .arg(qRound(spec.offset.x() * 100))
        .arg(qRound(spec.offset.y() * 100))
        .arg(spec.color.rgba(), 0, 16)
        .arg(qRound(scale * 100))
        .arg(qRound(extra.width() * 100))
        .arg(qRound(extra.height() * 100));
}

} // namespace

namespace Shadow {

qreal reach(const ShadowSpec& spec)
{
    // Example: blur 8 and offset (0, 4) give 12 + 4 + 1 = 17 logical units on each side.
    return std::ceil(spec.blur * 1.5) +
           std::ceil(std::max(std::abs(spec.offset.x()), std::abs(spec.offset.y()))) + 1;
}

void paintRounded(QPainter& p, const QRectF& shape, qreal radius, const ShadowSpec& spec)
{
    if (!spec.visible() || shape.isEmpty())
        return;
    const qreal scale = deviceScale(p);
    // The radius is capped at half the shorter side, so corners can never overlap.
    const qreal r = std::min(radius, std::min(shape.width(), shape.height()) / 2);
    const qreal pad = reach(spec);
    const qreal flat = std::ceil(spec.blur * 1.5) + 1; // straight edge a blur needs to be uniform
    const qreal corner = std::ceil(r) + flat;          // slice margin inside the shape
    const qreal margin = pad + corner;                 // slice margin of the image

    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Example: blur 8, radius 12, offset (0, 4) give pad 17, flat 13, corner 25, margin 42. Shapes
    // narrower or shorter than 51 take the exact path.
    if (shape.width() < 2 * corner + 1 || shape.height() < 2 * corner + 1) {
        // Too small to slice: one image of this exact size.
        const QString k = key("exact", r, spec, scale, shape.size());
        QPixmap pm;
        if (!QPixmapCache::find(k, &pm)) {
            const QSizeF logical = shape.size() + QSizeF(2 * pad, 2 * pad);
            const QSize px(int(std::ceil(logical.width() * scale)), int(std::ceil(logical.height() * scale)));
            // The shape sits `pad` in from each edge so the whole blur fits in the image.
            pm = render(px, QRectF(QPointF(pad, pad) * scale, shape.size() * scale), r, spec, scale);
            QPixmapCache::insert(k, pm);
        }
        // The image is drawn at its logical size, starting `pad` above and left of the shape.
        p.drawPixmap(QRectF(shape.topLeft() - QPointF(pad, pad), QSizeF(pm.size()) / scale), pm,
                     QRectF(pm.rect()));
        p.restore();
        return;
    }

    const QString k = key("slice", r, spec, scale);
    QPixmap pm;
    // The sliced image holds a shape of side 2 × corner + 1, i.e. one uniform logical pixel
    // between the two corner regions.
    const qreal side = 2 * margin + 1;
    if (!QPixmapCache::find(k, &pm)) {
        const int px = int(std::ceil(side * scale));
        pm = render(QSize(px, px),
                    QRectF(QPointF(pad, pad) * scale, QSizeF(side - 2 * pad, side - 2 * pad) * scale), r,
                    spec, scale);
        QPixmapCache::insert(k, pm);
    }
    // Nine slices: corners as they are, edges and middle stretched.
    const QRectF outer = shape.adjusted(-pad, -pad, pad, pad);
    const qreal xs[4] = {outer.left(), outer.left() + margin, outer.right() - margin, outer.right()};
    const qreal ys[4] = {outer.top(), outer.top() + margin, outer.bottom() - margin, outer.bottom()};
    // The image is square, so one set of source stops serves both axes; the single middle pixel is
    // what gets stretched.
    const qreal sx[4] = {0, margin * scale, (margin + 1) * scale, side * scale};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue; // the middle lies inside the shape: nothing to paint
            const QRectF target(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            const QRectF source(QPointF(sx[i], sx[j]), QPointF(sx[i + 1], sx[j + 1]));
            // Targets can be empty when the shape is exactly 2 × corner wide or tall.
            if (!target.isEmpty())
                p.drawPixmap(target, pm, source);
        }
    }
    p.restore();
}

} // namespace Shadow
