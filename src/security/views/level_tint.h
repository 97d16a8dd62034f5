#pragma once

#include "ui/theme.h"

#include <QColor>

// The tint of a card's icon square for a level: green, orange or red.
inline QColor levelTint(Level level)
{
    switch (level) {
    case Level::ok:
        return Theme::green2();
    case Level::warn:
        return Theme::orange();
    case Level::bad:
        break;
    }
    return Theme::red();
}
