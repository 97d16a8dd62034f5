#pragma once

#include "kit/tone.h"

// The inspection's own colours beside the theme's.
namespace UsedColors {

// Icons, links and the selected key.
inline Tone accent()
{
    return Tone::pair(Theme::green(), QColor::fromRgbF(0.31F, 0.86F, 0.48F));
}
// Thin outlines.
inline Tone hairline()
{
    return Tone::pair(QColor(0, 0, 0, 20), QColor(255, 255, 255, 39));
}
// Light green text on dark, the deeper green on light.
inline Tone okText()
{
    return Tone::pair(Theme::green(), Theme::green2());
}

} // namespace UsedColors
