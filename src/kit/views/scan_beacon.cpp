/*
 * Draws a scan emblem from the wall clock, so the arc's angle depends on the time and not on how
 * many frames were drawn. A timer at about 30 ticks a second runs only while the widget is shown.
 * Each tick repaints unless reduced motion stays on. Each paint draws the tinted disc, then either
 * a still arc or a turning arc with a gradient tail and a pulsing disc, and finally the symbol.
 */
#include "kit/views/scan_beacon.h"

#include "foundation/lang.h"
#include "kit/theme.h"
#include "kit/views/symbol_image.h"
#include "platform/accessibility.h"

#include <QConicalGradient>
#include <QDateTime>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

constexpr double kTurnSeconds = 1.6;
constexpr qint64 kReferenceDateMs = 978307200000; // 1 January 2001, UTC
// kArc is the arc's share of a full turn: 0.22 * 360 = 79.2 degrees.
constexpr qreal kInset = 4, kBeaconLine = 3, kArc = 0.22;

QColor green(qreal opacity)
{
    QColor c = Theme::green();
    c.setAlphaF(float(opacity));
    return c;
}

} // namespace

ScanBeacon::ScanBeacon(qreal size, const QString& icon, QWidget* parent)
    : QWidget(parent), size_(size), icon_(icon), frames_(new QTimer(this))
{
    setFixedSize(ScanBeacon::sizeHint());
    setAccessibleName(L("Đang quét"));
    // Integer division gives a 33 ms interval.
    frames_->setInterval(1000 / 30);
    connect(frames_, &QTimer::timeout, this, [this] {
        // Standing still there is nothing to redraw, except once when that setting changes.
        const bool still = Accessibility::reduceMotion();
        if (!still || !wasStill_)
            update();
        wasStill_ = still;
    });
}

QSize ScanBeacon::sizeHint() const
{
    // Rounds up so a fractional size fits: 64.5 gives 65 by 65.
    const int side = int(std::ceil(size_));
    return QSize(side, side);
}

bool ScanBeacon::animating() const
{
    return frames_->isActive() && !Accessibility::reduceMotion();
}

double ScanBeacon::angleAt(double seconds)
{
    // The double fmod keeps negative times in range: t = -0.4 gives -0.4 + 1.6 = 1.2, which is 270
    // degrees.
    return std::fmod(std::fmod(seconds, kTurnSeconds) + kTurnSeconds, kTurnSeconds) / kTurnSeconds * 360.0;
}

void ScanBeacon::showEvent(QShowEvent*)
{
    frames_->start();
}
void ScanBeacon::hideEvent(QHideEvent*)
{
    frames_->stop();
}

void ScanBeacon::paintEvent(QPaintEvent*)
{
    const bool dark = Ink::dark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, size_, size_);
    const QPointF c = whole.center();

    p.setPen(Qt::NoPen);
    p.setBrush(dark ? QColor::fromRgbF(52 / 255.f, 199 / 255.f, 89 / 255.f, 0.18f) : QColor(227, 247, 233));
    p.drawEllipse(whole);

    const QRectF ring = whole.adjusted(kInset, kInset, -kInset, -kInset)
                            .adjusted(kBeaconLine / 2, kBeaconLine / 2, -kBeaconLine / 2, -kBeaconLine / 2);
    // 0.22 * 360 * 16 = 1267.2, rounded to 1267 sixteenths and negated so it runs clockwise.
    const int span = -int(std::round(kArc * 360 * 16)); // clockwise from 3 o'clock
    p.save();
    p.translate(c);
    if (Accessibility::reduceMotion()) {
        // Still mode: the arc starts 60 degrees anticlockwise of 3 o'clock, at 0.6 opacity, with
        // no pulse.
        p.rotate(-60);
        p.translate(-c);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(green(0.6), kBeaconLine, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, 0, span);
    } else {
        // Seconds since the reference date, fed to angleAt, so frames that are skipped do not slow
        // the turn.
        const double t = double(QDateTime::currentMSecsSinceEpoch() - kReferenceDateMs) / 1000.0;
        const double theta = angleAt(t);
        const double rad = theta * std::numbers::pi / 180;
        p.rotate(theta);
        // The pulse.
        const qreal pulse = 0.62 + 0.06 * std::sin(2 * rad);
        p.setPen(Qt::NoPen);
        p.setBrush(green(0.10 + 0.08 * std::sin(rad)));
        // For size 64: (32 - 4) * 0.62 = 17.36 at the mean pulse.
        const qreal r = (size_ / 2 - kInset) * pulse;
        p.drawEllipse(QPointF(), r, r);
        // Back to widget coordinates, with the rotation kept, so the gradient and the arc turn
        // together.
        p.translate(-c);
        // The arc fades in from its tail: clockwise angle a sits at 1 - a/360 of the conical sweep.
        QConicalGradient sweep(c, 0);
        // Over the 79.2 degree arc, the alpha rises from 0 at its start to about 79.2 / 80 = 0.99
        // at its clockwise end.
        sweep.setColorAt(0, green(1));
        sweep.setColorAt(1 - 80.0 / 360, green(1));
        sweep.setColorAt(1, green(0));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(sweep), kBeaconLine, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, 0, span);
    }
    p.restore();

    // The symbol is 38% of the side, centred: 24.32 for size 64.
    const qreal glyph = size_ * 0.38;
    SymbolImage::paint(p, QRectF(c - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), icon_,
                       dark ? Theme::green2() : Theme::green());
}
