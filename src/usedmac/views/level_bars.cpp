/*
 * Draws the meter's bars for the level shown now and glides that level towards each new target
 * with a 70 ms linear animation. setLevel() restarts the glide from the level currently drawn, so
 * a change in mid-glide continues smoothly. Each animation step stores shown_ and repaints.
 * paintEvent() lays out the bars with the static bars().
 */
#include "usedmac/views/level_bars.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal kPitch = 9;
constexpr qreal kBarSpacing = 3;
constexpr int kMinBars = 8;
constexpr qreal kBarDot = 3;

} // namespace

LevelBars::LevelBars(const Tone& color, const Tone& muted, QWidget* parent)
    : QWidget(parent), color_(color), muted_(muted), glide_(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(44);
    glide_->setDuration(70);
    glide_->setEasingCurve(QEasingCurve::Linear);
    connect(glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toDouble();
        update();
    });
}

void LevelBars::setLevel(float level)
{
    // Setting the same level again leaves a running glide alone.
    if (level == target_)
        return;
    target_ = level;
    glide_->stop();
    glide_->setStartValue(shown_);
    glide_->setEndValue(qreal(level));
    glide_->start();
}

QList<QRectF> LevelBars::bars(const QSizeF& size, qreal level)
{
    // Example: 200 wide gives 22 bars of (200 − 3·21)/22 ≈ 6.2 each. Below 72 wide the eight bars
    // narrow, but never below 1.
    const int n = std::max(kMinBars, int(std::floor(size.width() / kPitch)));
    const qreal w = std::max<qreal>(1, (size.width() - kBarSpacing * (n - 1)) / n);
    QList<QRectF> out;
    for (int i = 0; i < n; ++i) {
        const qreal h = std::max(
            size.height() * (std::abs(std::sin(7 * level + 0.9 * i)) * 0.65 + 0.35) * level, kBarDot);
        const qreal x = i * (w + kBarSpacing);
        out.append(QRectF(x, (size.height() - h) / 2, w, h));
    }
    return out;
}

void LevelBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Near zero the bars take a faded muted tone instead of the colour.
    p.setBrush(shown_ > 0.01 ? color_.now() : muted_.faded(0.3).now());
    for (const QRectF& bar : bars(size(), shown_)) {
        // A radius of half the shorter side rounds each bar into a capsule.
        const qreal r = std::min(bar.width(), bar.height()) / 2;
        p.drawRoundedRect(bar, r, r);
    }
}
