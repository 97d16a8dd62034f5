#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class HealthModel;
struct MachineInfo;
class JunkModel;
class Monitor;
class ToolsModel;
class UserDefaults;

// What the home dashboard and the popover show of the application state, read at one refresh.
// A figure that its model does not know yet is absent and is shown as "—".
struct DashboardFigures {
    std::optional<std::int64_t> score = 0; // overall health score, 0...100; absent when nothing could be read
    bool firstScan = false;      // the launch placeholder is shown: the first health scan has not ended
    bool batteryPresent = false; // the scan found a battery installed (its health may be unread)
    bool isMac = false;          // the scanned model identifier is a Mac's
    QString marketingName;       // as dashboardName gives it
    std::optional<QDateTime> lastCare;
    QStringList todos;
    bool scanning = false; // a junk scan runs
    std::optional<QDateTime> junkScannedAt;
    std::int64_t knownJunk = 0; // bytes of junk the user could clean
    bool cleaning = false;
    QString lastMessage;
    bool lastMessageRefuses = false; // shown as a warning
    std::optional<int> over1GB;      // once a large-file scan has finished
    bool fileScanning = false;
    std::optional<int> unusedApps;    // once the application list is loaded with a last-used date
    std::optional<int> activeStartup; // once the startup items are listed

    bool operator==(const DashboardFigures&) const = default;

    // todos: the things to do now; defaults holds the day of the last care run.
    static DashboardFigures read(const HealthModel& health, const JunkModel& junk, const ToolsModel& tools,
                                 QStringList todos, const UserDefaults& defaults);
};

// The machine's name on the dashboard: the neutral word until the first scan ends (the launch
// placeholder's name was never read), then the name the machine gave.
QString dashboardName(const MachineInfo& machine, bool firstScan);

// Why the health score is absent: the line under the ring in place of a score.
QString unreadHealthText(bool batteryPresent);
// In place of an absent score: "Đang đọc…" until the first scan ends, then why there is none.
QString noScoreText(bool firstScan, bool batteryPresent);
// The score inside the ring: its number, or "—" when absent.
QString scoreText(const std::optional<std::int64_t>& score);

// The score ring of the home dashboard and the popover: the arc's share of the circle and the
// figure inside. Without a score (before the first scan ends, or after one that read nothing to
// score) there is no arc and the figure is "—".
struct ScoreRing {
    double fill = 0;
    QString figure;

    bool operator==(const ScoreRing&) const = default;
};
ScoreRing scoreRing(const std::optional<std::int64_t>& score);

// The live sampler's figures at one tick.
struct LiveFigures {
    double cpu = 0; // busy fraction 0...1
    std::uint64_t ramUsed = 0;
    std::uint64_t ramTotal = 0;
    std::optional<double> tempC;
    std::optional<int> fanRPM;
    double netDown = 0; // bytes per second
    std::int64_t ssdFree = 0;
    std::int64_t ssdTotal = 0;
    bool batteryPresent = false; // installed, with or without a level
    std::optional<int> batteryPercent;
    bool batteryCharging = false;

    bool operator==(const LiveFigures&) const = default;

    static LiveFigures read(const Monitor& monitor);
};
