#pragma once

#include "shell/health_tab.h"
#include "shell/screen.h"

#include <functional>
#include <map>

class AppState;
class HealthWatch;
class Prefs;
class QWidget;
class ScreenRegistry;
class UserDefaults;

// What every page of the main window is built from: the program's models, owned by the
// composition root and outliving every page. A page takes the models it shows and nothing else.
struct ScreenContext {
    AppState& state;
    Prefs& prefs;
    const UserDefaults& defaults;
    const ScreenRegistry& pages;        // the health screen's tabs
    std::function<void()> openShopChat; // what a ZaloCard without its own action does
    HealthWatch* watch = nullptr;       // the battery tab's notification switch
};

// Builds a fresh page; the caller takes ownership (a page gets its parent when it is laid out).
using PageFactory = std::function<QWidget*(const ScreenContext& context)>;

// The pages of the main window: one factory per screen and per health tab, filled once by each
// subsystem's views folder (add<Subsystem>Pages) in the composition root. A screen or tab with
// nothing registered shows its title alone. The catalogues (`Screens`, `HealthTabs`) stay the one
// list of ids, titles, symbols and tints; this only says how each page is built.
class ScreenRegistry {
public:
    // A second registration for one id replaces the first.
    void addScreen(Screen screen, PageFactory make);
    void addHealthTab(HealthTab tab, PageFactory make);

    bool hasScreen(Screen screen) const { return screens_.count(screen) != 0; }
    bool hasHealthTab(HealthTab tab) const { return tabs_.count(tab) != 0; }

    // The page registered for the id, or a TitleScreen with its title.
    QWidget* makeScreen(Screen screen, const ScreenContext& context) const;
    QWidget* makeHealthTab(HealthTab tab, const ScreenContext& context) const;

    // The battery tab's last block, the battery's extra cards, built by another subsystem's views:
    // the widget follows the state's report itself. Null while none is registered.
    void setBatteryExtraCards(PageFactory make);
    QWidget* makeBatteryExtraCards(const ScreenContext& context) const;

private:
    std::map<Screen, PageFactory> screens_;
    std::map<HealthTab, PageFactory> tabs_;
    PageFactory batteryExtraCards_;
};
