#pragma once

#include "foundation/ink.h"
#include "security/sell_checks.h"
#include "security/sell_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the preparation checklist makes of a reading and what its screen shows. Pure; texts in the
// interface language of the moment.
namespace SellRules {

// A backup younger than this ticks its item; an older one is shown as a warning.
inline constexpr qint64 kFreshBackupSeconds = 604800;

// The items a reading shows done at `now`.
QList<SellItem> doneByFacts(const SellChecks& checks, const QDateTime& now);

// The automatic finding beside an item.
struct Finding {
    QString text;
    Level level = Level::ok;
    bool operator==(const Finding&) const = default;
};
// None for an item whose fact is unknown, and always for Messages, the App Store and erasing.
std::optional<Finding> finding(SellItem item, const std::optional<SellChecks>& checks, const QDateTime& now);

// The screen's texts.
QString recheckTitle(bool reading);
QString progressText(int done, int total);
QString tickToolTip(bool ticked);

// Where an item's button leads: a system settings pane, or an application by its bundle identifier.
struct Action {
    enum Kind { pane, app };
    QString title;
    Kind kind = pane;
    QString id;
    bool operator==(const Action&) const = default;
};
Action action(SellItem item);

} // namespace SellRules
