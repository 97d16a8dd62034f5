/*
 * Fills the ShellServices seam for the real program. The alert members forward to the one
 * HealthWatch, captured by reference. The other members call the scanner, the speed engine, the
 * tools model and the chat link directly. Building the struct runs nothing; each lambda acts only
 * when the shell calls it, and the watch must outlive every copy.
 */
#include "shell/shell_services.h"

#include "health/health_scanner.h"
#include "perf/speed_engine.h"
#include "platform/user_defaults.h"
#include "shell/health_watch.h"
#include "tools/tools_model.h"
#include "valuation/zalo_link.h"

#include <algorithm>
#include <chrono>

namespace {

// How long quitting waits for the test threads: a test stops at its next chunk, well within this.

} // namespace

ShellServices programServices(HealthWatch& watch)
{
    ShellServices s;
    s.scan = [] { return Scanner::scan(); };
    s.heatTick = [&watch](std::optional<double> tempC, const QDateTime& now) { watch.tempTick(tempC, now); };
    s.startAlerts = [&watch](AppState& state) { watch.start(state); };
    s.onAlertsChange = [&watch](std::function<void()> changed) { watch.setOnChange(std::move(changed)); };
    // Texts are made now, in the language of the moment.
    s.alerts = [&watch] {
        QList<StatusAlert> out;
        for (const HealthAlert& a : watch.alerts())
            out.append(StatusAlert{a.level, a.make ? a.make() : QString()});
        return out;
    };
    s.notify = [&watch] { return watch.notify(); };
    s.setNotify = [&watch](bool on) { watch.setNotify(on); };
    s.followAlerts = [&watch](QObject* context, std::function<void()> changed) {
        // Connected with context as receiver, so Qt drops the connection when context is
        // destroyed.
        QObject::connect(&watch, &Observable::changed, context, std::move(changed));
    };
    s.cleanupSpeedTests = [] { SpeedEngine::cleanupLeftovers(SpeedEngine::defaultDir()); };
    s.loginStatus = [] { return StartupTools::selfLoginStatus(); };
    // The application list, then the startup items, always load; the large-file scan starts only
    // when scanFiles is set.
    s.loadTools = [](AppState& state, bool scanFiles) {
        ToolsModel* tools = state.tools();
        tools->loadApps();
        tools->listStartup();
        if (scanFiles)
            tools->scanFiles();
    };
    s.openShopChat = [] { ZaloLink::open(); };
    return s;
}
