#pragma once

#include "foundation/ink.h"
#include "monitor/alert_engine.h"

#include <QColor>
#include <QList>
#include <QString>

// What the popover's block of current health alerts shows.
namespace AlertLinesRules {

struct Line {
    Level level;
    QString text; // made now, in the current language
};

QList<Line> lines(const QList<HealthAlert>& alerts);
// The dot before a line: green, orange, or red.
QColor dotColor(Level level);
// The block's background follows the worst alert (warn for an empty list, which shows nothing).
Level background(const QList<HealthAlert>& alerts);

} // namespace AlertLinesRules
