#pragma once

#include "shell/app_state.h"
#include "shell/status_title.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class HealthWatch;
class QObject;

// What the shell calls in the other subsystems at start-up, on its timers, in its windows and at
// quit: one seam, filled for the program by programServices() and by tests with fakes. A member
// left empty is skipped.
struct ShellServices {
    // Scans the machine into a report (on a pool thread, for seconds to minutes).
    AppState::Scan scan;
    // Deletes the speed-test files an earlier run left; runs as a background job that the quit
    // waits for, at most 3 s.
    std::function<void()> cleanupSpeedTests;
    // Loads the application list and the startup items and, when scanFiles, starts the large-file
    // scan. It runs while the first window is appearing: whatever can block goes to the background.
    std::function<void(AppState& state, bool scanFiles)> loadTools;

    // The alert engine: heat tracking on every monitor tick, its start with the state (first
    // evaluation 20 s later, then hourly), the hook it calls after every evaluation, its current
    // alerts, and whether it posts desktop notifications.
    std::function<void(std::optional<double> tempC, const QDateTime& now)> heatTick;
    std::function<void(AppState& state)> startAlerts;
    std::function<void(std::function<void()> changed)> onAlertsChange;
    std::function<QList<StatusAlert>()> alerts;
    std::function<bool()> notify;
    std::function<void(bool on)> setNotify;
    // Calls changed, while context lives, whenever the alerts or the switch change.
    std::function<void(QObject* context, std::function<void()> changed)> followAlerts;

    // The program's own login item, in words, read afresh.
    std::function<QString()> loginStatus;
    // Opens the chat with the shop.
    std::function<void()> openShopChat;
};

// The program's services over the health watch (which outlives them): what exists of the other
// subsystems, stand-ins for the rest.
ShellServices programServices(HealthWatch& watch);
