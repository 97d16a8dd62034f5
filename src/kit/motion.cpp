/*
 * Drives one number toward a target: setTarget starts a 0-to-1 QVariantAnimation lasting the
 * curve's duration, each frame turns the animation's value back into elapsed seconds, and step
 * maps them through the curve between from_ and to_. changed is emitted only when the value
 * actually moves.
 */
#include "kit/motion.h"

#include <QVariantAnimation>

#include <cmath>

Motion::Motion(MotionCurve curve, double initial, QObject* parent)
    : QObject(parent), curve_(curve), value_(initial), from_(initial), to_(initial)
{
}

bool Motion::running() const
{
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void Motion::setTarget(double target)
{
    if (target == to_ && (running() || value_ == target))
        return;
    // spring(0.25, 0.7) lasts about 0.393 s, so 393 ms; a zero-length ease-out gives 0 and jumps.
    const int ms = int(std::ceil(curve_.duration() * 1000));
    if (ms <= 0) {
        jump(target);
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        // A new length set while stopped moves the animation's value too: only a running one counts.
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            if (running())
                step(v.toDouble() * animation_->duration() / 1000.0);
        });
        connect(animation_, &QVariantAnimation::finished, this, [this] {
            // The last frame may stop short of the curve's end, so the value lands exactly on the
            // target.
            value_ = to_;
            Q_EMIT changed();
        });
    }
    animation_->stop();
    // Starting from the current value keeps a retarget mid-flight continuous.
    from_ = value_;
    to_ = target;
    animation_->setDuration(ms);
    animation_->start();
}

void Motion::jump(double target)
{
    if (animation_)
        animation_->stop();
    from_ = to_ = target;
    if (value_ == target)
        return;
    value_ = target;
    Q_EMIT changed();
}

void Motion::step(double seconds)
{
    const double next = from_ + (to_ - from_) * curve_.at(seconds);
    if (next == value_)
        return;
    value_ = next;
    Q_EMIT changed();
}
