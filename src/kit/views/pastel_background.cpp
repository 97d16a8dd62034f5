#include "kit/views/pastel_background.h"

#include "kit/pastel_layout.h"
#include "kit/theme.h"
#include "kit/views/device_scale.h"
#include "kit/views/underlay.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <QTimer>

#include <algorithm>
#include <list>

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

QPixmap renderPastel(QSize size, bool dark, qreal scale)
{
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintPastel(p, QSizeF(size), dark);
    }
    return QPixmap::fromImage(std::move(image));
}

// Backgrounds drawn lately, the latest first, shared by every window: a window made again at a
// size and in a theme seen before (or the theme switched back) paints without drawing anew.
struct RecentPastel {
    QSize size;
    bool dark;
    qreal scale;
    QPixmap pixmap;
};
constexpr qint64 kRecentPastelBytes = 24LL << 20; // three window sizes in both themes at scale 1
constexpr int kUnshownKeptMs = 10000;

// A while after the last drawing, the backgrounds no window holds any more are let go, so a
// resize or a theme switched once does not keep its drawings for the rest of the run.
void forgetUnshownLater(std::list<RecentPastel>& recent)
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(kUnshownKeptMs);
        QObject::connect(timer, &QTimer::timeout, [&recent] {
            recent.remove_if([](const RecentPastel& r) { return r.pixmap.isDetached(); });
        });
    }
    timer->start();
}

QPixmap sharedPastel(QSize size, bool dark, qreal scale)
{
    static std::list<RecentPastel> recent;
    forgetUnshownLater(recent);
    const auto found = std::find_if(recent.begin(), recent.end(), [&](const RecentPastel& r) {
        return r.size == size && r.dark == dark && r.scale == scale;
    });
    if (found != recent.end()) {
        recent.splice(recent.begin(), recent, found);
        return found->pixmap;
    }
    recent.push_front({size, dark, scale, renderPastel(size, dark, scale)});
    const auto bytes = [](const QPixmap& pm) { return qint64(pm.width()) * pm.height() * pm.depth() / 8; };
    qint64 total = 0;
    for (auto it = recent.begin(); it != recent.end();) {
        total += bytes(it->pixmap);
        it = total > kRecentPastelBytes && it != recent.begin() ? recent.erase(it) : std::next(it);
    }
    return recent.front().pixmap;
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
        cache_ = sharedPastel(size(), dark, scale);
        cacheSize_ = size();
        cacheDark_ = dark;
        cacheScale_ = scale;
    }
    const QRect r = event->rect();
    p.drawPixmap(QRectF(r), cache_, QRectF(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale));
    Underlay::paintHosted(this, p);
}
