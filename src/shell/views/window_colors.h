#pragma once

#include "kit/tone.h"

// The colours of the settings and about windows.
namespace WindowColors {

inline Tone title()
{
    return Tone::pair(QColor(29, 29, 31), QColor::fromRgbF(0.95f, 0.95f, 0.95f));
}
inline Tone secondary()
{
    return Tone::pair(QColor(110, 110, 115), QColor::fromRgbF(0.70f, 0.70f, 0.70f));
}
inline Tone faint()
{
    return Tone::pair(QColor(142, 142, 147), QColor::fromRgbF(0.62f, 0.62f, 0.62f));
}
inline Tone background()
{
    return Tone::pair(QColor(251, 251, 253), QColor::fromRgbF(0.11f, 0.11f, 0.11f));
}
// A card's fill and its 1-point border.
inline Tone cardFill()
{
    return Tone::pair(Qt::white, QColor::fromRgbF(0.17f, 0.17f, 0.17f));
}
inline Tone cardBorder()
{
    return Tone::pair(QColor(236, 236, 240), QColor::fromRgbF(0.26f, 0.26f, 0.26f));
}
// Theme.green, Theme.green2 while dark.
inline Tone green()
{
    return Tone::pair(Theme::green(), Theme::green2());
}

} // namespace WindowColors
