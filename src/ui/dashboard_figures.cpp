/*
 * Gathers, at one refresh, the dashboard and popover figures from the health, junk and tools
 * models and the saved defaults. It also reads one tick of live figures from the monitor. Both go
 * into value structs comparable with ==. Small helpers here choose the machine name and the texts
 * shown in place of a score.
 */
#include "ui/dashboard_figures.h"

#include "clean/clean_log.h"
#include "clean/junk_model.h"
#include "foundation/lang.h"
#include "health/health_model.h"
#include "health/health_report.h"
#include "monitor/monitor.h"
#include "tools/tools_model.h"

DashboardFigures DashboardFigures::read(const HealthModel& health, const JunkModel& junk,
                                        const ToolsModel& tools, QStringList todos,
                                        const UserDefaults& defaults)
{
    DashboardFigures f;
    f.score = health.score();
    // firstScan must be set before the name and isMac, which both read it. On the placeholder
    // report, isMac stays false.
    f.firstScan = health.isPlaceholder();
    f.batteryPresent = health.report().battery.present;
    f.marketingName = dashboardName(health.report().machine, f.firstScan);
    f.isMac = !f.firstScan && health.report().machine.isMac();
    f.lastCare = CleanLog::lastCare(defaults);
    f.todos = std::move(todos);
    f.scanning = junk.scanning();
    f.junkScannedAt = junk.junkScannedAt();
    // The figure stored by the last finished scan; the junk operations refine it once they run.
    f.knownJunk = junk.lastJunk();
    f.cleaning = junk.cleaning();
    f.lastMessage = junk.lastMessage();
    f.lastMessageRefuses = junk.lastMessageRefuses();
    // Each tools figure is unknown until its first scan or listing has ended.
    if (tools.fileScan())
        f.over1GB = tools.over1GB();
    f.fileScanning = tools.fileScanning();
    f.unusedApps = tools.unusedAppCount();
    // A listed but empty startup list gives 0, which is shown as a number. An unlisted one stays
    // absent and shows a dash.
    if (tools.startupItems())
        f.activeStartup = int(tools.activeStartup().size());
    return f;
}

QString dashboardName(const MachineInfo& machine, bool firstScan)
{
    // Until the first scan ends, the name comes from placeholderName called with an empty string,
    // not from the report.
    return firstScan ? MachineInfo::placeholderName(QString()) : machine.marketingName();
}

QString unreadHealthText(bool batteryPresent)
{
    return HealthReport::unreadScoreText(batteryPresent);
}

QString noScoreText(bool firstScan, bool batteryPresent)
{
    // firstScan is checked first, so the reading text wins over the battery-dependent unread text.
    return firstScan ? HealthReport::readingTitle() : unreadHealthText(batteryPresent);
}

QString scoreText(const std::optional<std::int64_t>& score)
{
    return score ? QString::number(*score) : QStringLiteral("—");
}

ScoreRing scoreRing(const std::optional<std::int64_t>& score)
{
    // For example, a score of 87 gives fill 0.87 and figure "87". An absent score gives fill 0 and
    // "—".
    return {score ? double(*score) / 100.0 : 0.0, scoreText(score)};
}

LiveFigures LiveFigures::read(const Monitor& m)
{
    // Calls each monitor getter once, copying its value into the matching field.
    LiveFigures f;
    f.cpu = m.cpu();
    f.ramUsed = m.ramUsed();
    f.ramTotal = m.ramTotal();
    f.tempC = m.tempC();
    f.fanRPM = m.fanRPM();
    f.netDown = m.netDown();
    f.ssdFree = m.ssdFree();
    f.ssdTotal = m.ssdTotal();
    f.batteryPresent = m.batteryPresent();
    f.batteryPercent = m.batteryPercent();
    f.batteryCharging = m.batteryCharging();
    return f;
}
