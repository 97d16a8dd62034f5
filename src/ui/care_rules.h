#pragma once

#include "clean/cleaner.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the care screen says, as plain functions of the figures it reads.
namespace CareRules {

// The figures the five steps show.
struct Figures {
    std::int64_t cleanableDefault = 0;
    int over1GB = 0;
    std::optional<int> unusedApps; // absent while no last-used date was read
    int activeStartup = 0;
    bool batteryPresent = false;
    std::optional<std::int64_t> batteryPct;
    QString smartStatus;
};

struct Step {
    QString icon;
    QColor tint;
    QString title;
    QString sub;
    QString value;
};

QList<Step> steps(const Figures& f);
// The step the screen shows as running: the first not done (none when all are).
std::optional<int> current(const std::array<bool, 5>& done);
QString progressText(double progress);

// The applications unused for more than 90 days on the results list and the done page's tile;
// without a count none is claimed (the results line's value is its step's).
QString unusedAppsTitle(const std::optional<int>& count);
QString unusedAppsTile(const std::optional<int>& count);

// "Kết quả · Điểm 87/100"; without a score it says none could be made.
QString resultsKicker(const std::optional<std::int64_t>& score);
QString resultsTitle(std::int64_t selectedBytes);
QString cleanTitle(bool cleaning, std::int64_t selectedBytes);
// The old-downloads line's value: "%@ file · %@" of the last scan's downloads, "—" without them.
QString downloadsValue(std::optional<std::pair<int, std::int64_t>> downloads);

QString doneTitle(const std::optional<CleanResult>& last);
QString doneDetail(const std::optional<CleanResult>& last);
// Whether the purge button shows: no outcome yet and items to purge.
bool purgeOffered(const std::optional<CleanResult>& last, const QString& purgeMsg, bool purging);

} // namespace CareRules
