#pragma once

#include "foundation/shown_text.h"
#include "shell/health_tab.h"
#include "shell/screen.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class AppState;
class CareFlow;
class HealthModel;
class HealthWatch;
class HistoryStore;
class JunkModel;
class LockModel;
class Monitor;
class Navigation;
class Prefs;
class QWidget;
class RAMTestModel;
class ScreenRegistry;
class SecurityModel;
class SellPrepModel;
class SpeedTestModel;
class ToolsModel;
class UsedMacModel;
class UserDefaults;
class ValuationModel;

// What every page of the main window is built from: the program's models, owned by the
// composition root and outliving every page. A page takes the models it shows and nothing else;
// the main window's own parts (router, sidebar, toolbar) read the state. Made by screenContext.
struct ScreenContext {
    AppState& state;
    Prefs& prefs;
    const UserDefaults& defaults;
    const ScreenRegistry& pages;        // the health screen's tabs
    std::function<void()> openShopChat; // what a ZaloCard without its own action does
    HealthWatch& watch;
    HealthModel& health;
    Navigation& navigation;
    JunkModel& junk;
    CareFlow& care;
    ToolsModel& tools;
    Monitor* monitor; // null without the live sampler
    HistoryStore& history;
    UsedMacModel& usedMac;
    LockModel& lock;
    SecurityModel& security;
    SellPrepModel& sellPrep;
    ValuationModel& valuation;
    SpeedTestModel& speedTest;
    RAMTestModel& ramTest;
    std::function<QStringList()> todos;    // the things to do now
    std::function<ShownText()> shareImage; // writes the share image; the status line for the user
};

// The context over the state's models and the composition root's services.
ScreenContext screenContext(AppState& state, Prefs& prefs, const UserDefaults& defaults, HealthWatch& watch,
                            const ScreenRegistry& pages, std::function<void()> openShopChat = {});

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
    // the widget follows the health model's report itself. Null while none is registered.
    void setBatteryExtraCards(PageFactory make);
    QWidget* makeBatteryExtraCards(const ScreenContext& context) const;

private:
    std::map<Screen, PageFactory> screens_;
    std::map<HealthTab, PageFactory> tabs_;
    PageFactory batteryExtraCards_;
};
