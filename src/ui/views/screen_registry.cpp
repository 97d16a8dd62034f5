/*
 * Builds the ScreenContext that pages receive, and keeps the factories that turn a screen, a
 * health tab or the battery's extra cards into a widget. makeScreen and makeHealthTab look up a
 * factory. They fall back to a TitleScreen when none is registered, when it is empty, or when it
 * returns null. makeBatteryExtraCards returns null instead when nothing is registered.
 */
#include "ui/views/screen_registry.h"

#include "kit/views/title_screen.h"
#include "shell/app_state.h"

#include <utility>

ScreenContext screenContext(AppState& state, Prefs& prefs, const UserDefaults& defaults, HealthWatch& watch,
                            const ScreenRegistry& pages, std::function<void()> openShopChat)
{
    return ScreenContext{state,
                         prefs,
                         defaults,
                         pages,
                         std::move(openShopChat),
                         watch,
                         state.health(),
                         state.navigation(),
                         state.junkModel(),
                         state.careFlow(),
                         *state.tools(),
                         state.monitor(),
                         *state.history(),
                         *state.usedMac(),
                         *state.lock(),
                         *state.security(),
                         *state.sellPrep(),
                         *state.valuation(),
                         *state.speedTest(),
                         *state.ramTest(),
                         [&state] { return state.todos(); },
                         [&state] { return state.shareImage(); }};
}

void ScreenRegistry::addScreen(Screen screen, PageFactory make)
{
    // operator[] replaces any earlier factory for the same screen.
    screens_[screen] = std::move(make);
}

void ScreenRegistry::addHealthTab(HealthTab tab, PageFactory make)
{
    tabs_[tab] = std::move(make);
}

QWidget* ScreenRegistry::makeScreen(Screen screen, const ScreenContext& context) const
{
    const auto it = screens_.find(screen);
    // An empty factory counts as unregistered here, although hasScreen still reports it because
    // the key exists.
    if (it != screens_.end() && it->second)
        if (QWidget* page = it->second(context))
            return page;
    return new TitleScreen(Screens::title(screen));
}

QWidget* ScreenRegistry::makeHealthTab(HealthTab tab, const ScreenContext& context) const
{
    const auto it = tabs_.find(tab);
    if (it != tabs_.end() && it->second)
        if (QWidget* page = it->second(context))
            return page;
    return new TitleScreen(HealthTabs::title(tab));
}

void ScreenRegistry::setBatteryExtraCards(PageFactory make)
{
    batteryExtraCards_ = std::move(make);
}

QWidget* ScreenRegistry::makeBatteryExtraCards(const ScreenContext& context) const
{
    // Unlike the page makers, this returns null rather than a placeholder when nothing is
    // registered.
    return batteryExtraCards_ ? batteryExtraCards_(context) : nullptr;
}
