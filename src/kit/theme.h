#pragma once

#include "foundation/ink.h"

#include <QColor>

struct Theme {
    bool dark = false;

    static Theme current() { return Theme{Ink::dark()}; }

    static QColor green();     // #0A8F3C
    static QColor green2();    // #34C759
    static QColor orange();    // #FF9F0A
    static QColor red();       // #D70015
    static QColor signalRed(); // #FF3B30

    // A level's signal colour, the same in both looks (rings, bars, dots, status marks): green,
    // orange or the signal red.
    static QColor signal(Level level);

    // The colour with its opacity set to alpha (0...1).
    static QColor withAlpha(QColor c, qreal alpha);

    QColor color(Level level) const;  // foreground of a severity
    QColor pillBg(Level level) const; // background behind a severity's text

    // Neutral roles.
    QColor primaryText() const;
    QColor secondaryText() const;
    QColor mutedText() const;
    QColor track() const;
    QColor divider() const;
};
