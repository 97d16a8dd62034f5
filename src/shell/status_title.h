#pragma once

#include "foundation/ink.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One current health alert as the status item shows it.
struct StatusAlert {
    Level level = Level::warn;
    QString text;
};

// None for no alerts, bad when any is bad, else warn.
std::optional<Level> worstLevel(const QList<StatusAlert>& alerts);

// The status item's title: an optional alert dot (red for bad, orange for warn) before the
// monitor's text, and the tooltip of the alert texts, one per line (empty without alerts).
struct StatusTitle {
    std::optional<Level> dot;
    QString text; // " " + the monitor's menu title
    QString toolTip;

    // The whole title as plain text: " ●" when there is a dot, then text.
    QString plain() const;
    QColor dotColor() const; // the level's signal colour, as the popover's alert dots
};

StatusTitle statusTitle(const QList<StatusAlert>& alerts, const QString& monitorTitle);
