/*
 * Builds the status item's title from the current alerts. worstLevel picks the dot, and
 * statusTitle prefixes the monitor text and joins the alert texts into the tooltip. plain() and
 * dotColor() render the result.
 */
#include "shell/status_title.h"

#include "kit/theme.h"

#include <algorithm>

std::optional<Level> worstLevel(const QList<StatusAlert>& alerts)
{
    if (alerts.isEmpty())
        return std::nullopt;
    // Any bad alert wins; every other non-empty list gives warn, whatever the levels in it.
    const bool bad =
        std::any_of(alerts.begin(), alerts.end(), [](const StatusAlert& a) { return a.level == Level::bad; });
    return bad ? Level::bad : Level::warn;
}

QString StatusTitle::plain() const
{
    // With a dot, a text of " 42%" becomes " ● 42%"; without one, the text is returned unchanged.
    return (dot ? QStringLiteral(" \u25CF") : QString()) + text;
}

QColor StatusTitle::dotColor() const
{
    // With no dot, the warn colour is returned.
    return Theme::signal(dot.value_or(Level::warn));
}

StatusTitle statusTitle(const QList<StatusAlert>& alerts, const QString& monitorTitle)
{
    StatusTitle t;
    t.dot = worstLevel(alerts);
    t.text = QStringLiteral(" ") + monitorTitle;
    QStringList lines;
    for (const StatusAlert& a : alerts)
        lines << a.text;
    t.toolTip = lines.join(u'\n');
    return t;
}
