#pragma once

#include "clean/junk_category.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What the clean screen and its detail sheet say, as plain functions of the junk model's values.
namespace CleanRules {

QString subtitle(bool scanning, const std::optional<QDateTime>& scannedAt, std::int64_t weekCleaned);
// The line under a kind's title.
QString sub(JunkKind kind, const JunkCategory* category);
// The ring's figure and the unit under it: the picked size as the clean button writes it, without
// its unit ("3,1" over "MB rác"); "—" over "GB rác" before the first scan.
QString ringFigure(bool scanned, std::int64_t selectedBytes);
QString ringCaption(bool scanned, std::int64_t selectedBytes);
// selectedBytes of totalJunk, 0 when there is nothing.
double ringFraction(std::int64_t selectedBytes, std::int64_t totalJunk);
QString headline(bool scanned, std::int64_t selectedBytes);
// The free share of the disk now and after the Trash is emptied, in whole percent.
QString body(bool scanned, std::int64_t selectedBytes, std::int64_t diskTotal, std::int64_t diskFree,
             std::int64_t weekCleaned);
QString cleanTitle(bool cleaning, std::int64_t selectedBytes);
// The size at a kind's row: "—" before a scan or for a denied kind.
QString kindSize(const JunkCategory* category);
// The access notice naming the denied kinds; empty when none is.
QString accessNotice(const QList<JunkCategory>& junk);

// --- Detail sheet
QString categoryFigure(const JunkCategory& category);
// How many rows a kind shows: every download, at most 60 of the others.
int shownRows(const JunkCategory& category);

} // namespace CleanRules
