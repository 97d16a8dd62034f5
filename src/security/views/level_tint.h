#pragma once

#include "kit/theme.h"

#include <QColor>

// The tint of a card's icon square for a level: its signal colour, with the deeper red for bad.
inline QColor levelTint(Level level)
{
    return level == Level::bad ? Theme::red() : Theme::signal(level);
}
