#pragma once

#include "shell/screen.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class AppState;

// What the sidebar's badges show, read from the models at one redraw. A list that is not loaded
// yet, or a reading not taken yet, is absent.
struct SidebarFigures {
    bool batteryPresent = true;
    std::int64_t knownJunk = 0;
    std::optional<int> over1GB;       // once a large-file scan has finished
    std::optional<int> unusedApps;    // once the application list is loaded with a last-used date
    std::optional<int> activeStartup; // once the startup items are listed
    double cpu = 0;
    std::optional<int> historyDays; // distinct days, once there is a sample
    bool securityWarn = false;      // a security reading that is not ok
    int usedMacDone = 0;
    int sellPrepDone = 0;
    int valuationPhotos = 0;

    bool operator==(const SidebarFigures&) const = default;

    static SidebarFigures read(const AppState& state);
};

// The sidebar's rows from top to bottom, their badges and which row is lit.
namespace SidebarRules {

struct Entry {
    enum Kind { section, item };
    Kind kind;
    QString title;                // shown as is (already translated where it is translated)
    Screen screen = Screen::home; // items only
    bool spaceAbove = false;      // sections after the first

    bool operator==(const Entry&) const = default;
};
QList<Entry> entries(bool batteryPresent);

// The small figure at the end of a row, when there is one.
std::optional<QString> badge(Screen screen, const SidebarFigures& f);

// The row of `row` is lit while `current` is shown; the clean row also on the care screen.
bool lit(Screen row, Screen current);

inline constexpr int kUsedMacSteps = 15;
inline constexpr int kSellPrepItems = 7;

} // namespace SidebarRules
