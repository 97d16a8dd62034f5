#pragma once

#include "shell/screen.h"
#include "ui/dashboard_figures.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The texts of the home dashboard, as functions of the figures it shows.
namespace HomeRules {

// The line above the greeting: the Mac's name and the last care run in words.
QString infoLine(const QString& marketingName, const QString& lastCareText);

// "Chào An. Máy đang ổn." — with "Xin chào." when the user's given name is empty. Nothing waiting
// says the machine is fine only when its health was read (scoreKnown); else the greeting stops at
// the name.
QString greeting(const QString& givenName, bool hasTodos, bool scoreKnown);

// The caption under the score ring: why there is no score (or that the first scan is reading it),
// else much junk, then the first to-do, else all is well.
QString caption(const std::optional<std::int64_t>& score, bool firstScan, bool batteryPresent,
                const QStringList& todos, std::int64_t knownJunk);

// The care button's title and tooltip.
QString careTitle(bool scanning);
QString careHelp();

// One statistic tile, in reading order: junk, large files, unused applications, startup items.
struct Tile {
    QString icon;
    QColor tint;
    QString value;
    QString label;
    Screen target;

    bool operator==(const Tile&) const = default;
};
std::array<Tile, 4> tiles(const DashboardFigures& f);

// The share-image button: the last message it returned, else its own title; and its tooltip.
QString shareTitle(const QString& message);
// The image's words name the machine a Mac only on a Mac model.
QString shareHelp(const std::optional<std::int64_t>& score, bool firstScan, bool batteryPresent, bool isMac);

} // namespace HomeRules
