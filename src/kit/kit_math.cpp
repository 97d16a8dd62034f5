/*
 * Clamps fractions for bars, rounds halves away from zero within a bounded range, and formats
 * whole percents.
 */
#include "kit/kit_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KitMath {

double fillFraction(double value)
{
    if (std::isnan(value))
        return 1.0;
    if (value < 0)
        return 0.0;
    return value > 1 ? 1.0 : value;
}

long long roundHalfAway(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double r = std::round(x); // std::round rounds halves away from zero
    // Half the maximum stays below 2^63, which double(max) itself rounds up to and long long
    // cannot hold.
    constexpr double limit = double(std::numeric_limits<long long>::max()) / 2;
    return static_cast<long long>(std::clamp(r, -limit, limit));
}

QString percentText(double fraction)
{
    // 0.125 gives 12.5, rounded to "13%".
    return QString::number(roundHalfAway(fraction * 100)) + u'%';
}

} // namespace KitMath
