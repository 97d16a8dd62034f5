#pragma once

#include "ui/theme.h"
#include "ui/tone.h"

// The colour of a ring or bar in a band, the same in both looks: ok green, warn orange, bad the
// signal red.
inline Tone bandTone(Level band)
{
    switch (band) {
    case Level::ok:
        return Theme::green2();
    case Level::warn:
        return Theme::orange();
    case Level::bad:
        break;
    }
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
}

// A figure's text colour: its level's, or the neutral grey when it has none.
inline Tone figureTone(const std::optional<Level>& level)
{
    return level ? Tone::level(*level) : Tone::mutedText();
}
