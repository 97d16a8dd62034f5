#include "ui/dashboard_figures.h"

#include "clean/clean_log.h"
#include "foundation/lang.h"
#include "health/health_report.h"
#include "monitor/monitor.h"
#include "shell/app_state.h"
#include "tools/tools_model.h"

DashboardFigures DashboardFigures::read(const AppState& state, const UserDefaults& defaults)
{
    DashboardFigures f;
    const HealthReport& report = state.report();
    f.score = state.score();
    f.marketingName = report.machine.marketingName;
    f.lastCare = CleanLog::lastCare(defaults);
    f.todos = state.todos();
    f.scanning = state.scanning();
    f.junkScannedAt = state.junkScannedAt();
    // The figure stored by the last finished scan; the junk operations refine it once they run.
    f.knownJunk = state.lastJunk();
    f.cleaning = state.cleaning();
    f.lastMessage = state.lastMessage();
    f.lastMessageRefuses = state.junkModel().lastMessageRefuses();
    // Each tools figure is unknown until its first scan or listing has ended.
    if (const ToolsModel* t = state.tools()) {
        if (t->fileScan())
            f.over1GB = t->over1GB();
        f.fileScanning = t->fileScanning();
        if (t->appList())
            f.unusedApps = int(t->unusedApps().size());
        if (t->startupItems())
            f.activeStartup = int(t->activeStartup().size());
    }
    return f;
}

QString unreadHealthText()
{
    return HealthReport::unreadScoreText();
}

QString scoreText(const std::optional<std::int64_t>& score)
{
    return score ? QString::number(*score) : QStringLiteral("—");
}

LiveFigures LiveFigures::read(const Monitor& m)
{
    LiveFigures f;
    f.cpu = m.cpu();
    f.ramUsed = m.ramUsed();
    f.ramTotal = m.ramTotal();
    f.tempC = m.tempC();
    f.fanRPM = m.fanRPM();
    f.netDown = m.netDown();
    f.ssdFree = m.ssdFree();
    f.ssdTotal = m.ssdTotal();
    f.batteryPercent = m.batteryPercent();
    f.batteryCharging = m.batteryCharging();
    return f;
}
