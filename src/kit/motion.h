#pragma once

#include "kit/motion_curve.h"

#include <QObject>

class QVariantAnimation;

// A number that travels to its target along a curve; views read value() when they paint and
// repaint on changed(). Main thread only.
class Motion : public QObject {
    Q_OBJECT
public:
    Motion(MotionCurve curve, double initial, QObject* parent);

    double value() const { return value_; }
    double target() const { return to_; }
    bool running() const;

    // Moves to `target` along the curve from wherever the value is now.
    void setTarget(double target);
    // Moves to `target` at once.
    void jump(double target);
    void setCurve(MotionCurve curve) { curve_ = curve; }

Q_SIGNALS:
    void changed();

private:
    void step(double seconds);

    MotionCurve curve_;
    double value_;
    double from_;
    double to_;
    QVariantAnimation* animation_ = nullptr;
};
