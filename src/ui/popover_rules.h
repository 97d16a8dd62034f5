#pragma once

#include "ui/dashboard_figures.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

// The texts of the menu-bar popover, as functions of the figures it shows.
namespace PopoverRules {

// "Máy đang tốt" only for a score of 85 or more with nothing to do; without a score, nothing
// unless there is something to do.
QString verdict(const std::optional<std::int64_t>& score, const QStringList& todos);

// The last-care text with its first character upper-cased; without a score, why there is none (or
// that the first scan is reading it).
QString careLine(const QString& lastCareText);
QString careLine(const std::optional<std::int64_t>& score, bool firstScan, bool batteryPresent,
                 const QString& lastCareText);

// One small figure card of the live row.
struct Mini {
    QString label;
    QString value;

    bool operator==(const Mini&) const = default;
};
// CPU, memory, then temperature (or else the fan speed, or else nothing), then network.
QList<Mini> liveCards(const LiveFigures& f);

// "6,3/16 GB": used GiB with one decimal (a point in English), the whole GiB of the total.
QString ramText(std::uint64_t used, std::uint64_t total, bool english);

// One line of the status list.
struct Line {
    QString label;
    QString value;
    bool warn = false;

    bool operator==(const Line&) const = default;
};
// Junk, large files, unused applications, startup items, free SSD space, and the battery when
// one is installed: its charge, or that its level is unread.
QList<Line> statusLines(const DashboardFigures& d, const LiveFigures& live);

QString quickCleanTitle(bool cleaning, std::int64_t knownJunk);

// The maker's web domain as the footer shows it: the host name alone.
QString siteHost(const QUrl& site);

} // namespace PopoverRules
