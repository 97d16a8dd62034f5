#pragma once

#include "kit/tone.h"

// A figure's text colour: its level's, or the neutral grey when it has none.
inline Tone figureTone(const std::optional<Level>& level)
{
    return level ? Tone::level(*level) : Tone::mutedText();
}
