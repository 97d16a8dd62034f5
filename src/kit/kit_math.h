#pragma once

#include <QString>

namespace KitMath {

// The filled share of a bar or ring: limited to 0...1; a value that is not a number fills it all.
double fillFraction(double value);

// The whole number nearest to x, halves away from zero; non-finite values give 0.
long long roundHalfAway(double x);

// "42%": the nearest whole percent of a fraction, halves away from zero.
QString percentText(double fraction);

} // namespace KitMath
