/*
 * Turns the current health alerts into the popover's lines, colours each dot by level, and picks
 * the block's background from the worst alert.
 */
#include "shell/alert_lines_rules.h"

#include "kit/theme.h"

namespace AlertLinesRules {

QList<Line> lines(const QList<HealthAlert>& alerts)
{
    QList<Line> out;
    for (const HealthAlert& a : alerts)
        out.append({a.level, a.make ? a.make() : QString()});
    return out;
}

QColor dotColor(Level level)
{
    return Theme::signal(level);
}

Level background(const QList<HealthAlert>& alerts)
{
    // An empty list has no worst level, so the background falls back to warn.
    return AlertEngine::worst(alerts).value_or(Level::warn);
}

} // namespace AlertLinesRules
