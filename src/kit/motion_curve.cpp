/*
 * Builds ease-out and spring curves with clamped inputs and evaluates their progress and settling
 * time; Motions names the presets the kit shares.
 */
#include "kit/motion_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

MotionCurve MotionCurve::easeOut(double seconds)
{
    return {false, std::max(seconds, 0.0), 1.0};
}

MotionCurve MotionCurve::spring(double response, double damping)
{
    return {true, std::max(response, 0.01), std::clamp(damping, 0.01, 1.0)};
}

double MotionCurve::at(double t) const
{
    if (t <= 0)
        return 0;
    if (!spring_) {
        if (response_ <= 0 || t >= response_)
            return 1;
        // u falls from 1 to 0; halfway u is 0.5, giving 0.875.
        const double u = 1 - t / response_;
        return 1 - u * u * u; // cubic ease-out
    }
    // Angular frequency of the undamped swing; spring(0.25, 0.7) gives about 25.1 rad/s.
    const double w = 2 * std::numbers::pi / response_;
    const double z = damping_;
    // spring clamps damping to at most 1, so only exactly 1 takes this branch.
    if (z >= 1) { // critically damped
        return 1 - std::exp(-w * t) * (1 + w * t);
    }
    const double wd = w * std::sqrt(1 - z * z);
    return 1 - std::exp(-z * w * t) * (std::cos(wd * t) + (z * w / wd) * std::sin(wd * t));
}

double MotionCurve::duration() const
{
    if (!spring_)
        return response_;
    // For spring(0.25, 0.7): ln 1000 / (0.7 × 25.1) ≈ 0.393 s.
    const double w = 2 * std::numbers::pi / response_;
    // exp(-z w t) < 0.001, with a little more for the critically damped tail.
    return std::log(1000.0) / (damping_ * w) * (damping_ >= 1 ? 1.5 : 1.0);
}

namespace Motions {

MotionCurve hover()
{
    return MotionCurve::easeOut(0.15);
}
MotionCurve hoverSpring()
{
    return MotionCurve::spring(0.2, 0.72);
}
MotionCurve press()
{
    return MotionCurve::spring(0.25, 0.7);
}
MotionCurve iconTilt()
{
    return MotionCurve::spring(0.25, 0.5);
}
MotionCurve bigRing()
{
    return MotionCurve::spring(0.7, 0.85);
}
MotionCurve toggle()
{
    return MotionCurve::spring(0.25, 0.8);
}
MotionCurve digits()
{
    return MotionCurve::easeOut(0.35);
}

} // namespace Motions
