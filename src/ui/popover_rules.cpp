/*
 * Builds the menu-bar popover's texts from DashboardFigures and LiveFigures: the verdict, the care
 * line, the live cards, the status lines and the quick-clean title. Each function reads only its
 * arguments. The local count helper shows an absent figure as kDash.
 */
#include "ui/popover_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "kit/kit_math.h"
#include "monitor/monitor_rules.h"

namespace {

QString count(const std::optional<int>& n)
{
    return n ? QString::number(*n) : kDash;
}

} // namespace

namespace PopoverRules {

QString verdict(const std::optional<std::int64_t>& score, const QStringList& todos)
{
    // Without a score, the verdict is an empty string when nothing is to do. With a score, 85 and
    // no to-dos gives the good verdict, while 90 with one to-do still gives needs-care.
    if (!score)
        return todos.isEmpty() ? QString() : L("Máy cần chăm sóc");
    return *score >= 85 && todos.isEmpty() ? L("Máy đang tốt") : L("Máy cần chăm sóc");
}

QString careLine(const std::optional<std::int64_t>& score, bool firstScan, bool batteryPresent,
                 const QString& lastCareText)
{
    // With a score, this defers to the one-argument overload; without one, to noScoreText.
    return score ? careLine(lastCareText) : noScoreText(firstScan, batteryPresent);
}

QString careLine(const QString& lastCareText)
{
    QString out = lastCareText;
    // The guard avoids indexing into an empty string.
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

QString ramText(std::uint64_t used, std::uint64_t total, bool english)
{
    // For example, used at 6.3 GiB gives "6.3", which becomes "6,3" outside English. Then "/" and
    // fmtMemory(total) follow.
    QString usedText = fixedDecimals(double(used) / kGiB, 1);
    if (!english)
        usedText.replace(u'.', u',');
    return usedText + u'/' + fmtMemory(total);
}

QList<Mini> liveCards(const LiveFigures& f)
{
    QList<Mini> cards;
    cards.append({QStringLiteral("CPU"), KitMath::percentText(f.cpu)});
    cards.append({QStringLiteral("RAM"), ramText(f.ramUsed, f.ramTotal, Lang::en())});
    // At most one of temperature and fan is added, so there are three or four cards. The
    // temperature is rounded half away from zero before "°C".
    if (f.tempC)
        cards.append({L("Nhiệt"), QString::number(KitMath::roundHalfAway(*f.tempC)) + QStringLiteral("°C")});
    else if (f.fanRPM)
        cards.append({L("Quạt"), fmtRPM(*f.fanRPM)});
    cards.append({L("Mạng ↓"), fmtRate(f.netDown)});
    return cards;
}

QList<Line> statusLines(const DashboardFigures& d, const LiveFigures& live)
{
    QString junk;
    // A running scan comes first, then a known figure (a positive byte count or a recorded scan
    // time), else the not-scanned text.
    if (d.scanning)
        junk = L("Đang quét…");
    else if (d.knownJunk > 0 || d.junkScannedAt)
        junk = fmtGB(d.knownJunk);
    else
        junk = L("Chưa quét");

    QString files;
    // A finished count is shown even while a new file scan runs.
    if (d.over1GB)
        files = QString::number(*d.over1GB);
    else if (d.fileScanning)
        files = L("Đang quét…");
    else
        files = kDash;

    // Space is low only once diskMeasured accepts the total. For example, 30 GB free of 250 GB is
    // 0.12, below 0.15, so the line warns.
    const bool lowSpace = diskMeasured(live.ssdTotal) && double(live.ssdFree) / double(live.ssdTotal) < 0.15;

    QList<Line> lines = {
        {L("Rác có thể dọn"), junk, false},
        {L("File lớn hơn 1 GB"), files, false},
        {L("App không dùng >90 ngày"), count(d.unusedApps), false},
        {L("Mục khởi động"), count(d.activeStartup), false},
        {L("SSD còn trống"), fmtDiskGB(live.ssdFree, live.ssdTotal), lowSpace},
    };
    // The battery line appears only when a percent exists or a battery is present, so the list has
    // five or six lines. The charging suffix is added only to a known percent.
    if (live.batteryPercent) {
        QString battery = QString::number(*live.batteryPercent) + u'%';
        if (live.batteryCharging)
            battery += L(" · đang sạc");
        lines.append({L("Pin"), battery, false});
    } else if (live.batteryPresent) {
        lines.append({L("Pin"), MonitorRules::batteryLevelUnread(), false});
    }
    return lines;
}

QString quickCleanTitle(bool cleaning, std::int64_t knownJunk)
{
    // Cleaning comes first. With known junk below 1 byte, the button offers a scan followed by a
    // clean.
    if (cleaning)
        return L("Đang dọn…");
    if (knownJunk < 1)
        return L("Quét & dọn nhanh");
    return L("Dọn nhanh %@", fmtGB(knownJunk));
}

QString siteHost(const QUrl& site)
{
    // Only the host part is kept; the scheme and the path are dropped.
    return site.host();
}

} // namespace PopoverRules
