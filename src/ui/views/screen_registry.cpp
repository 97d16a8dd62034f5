#include "ui/views/screen_registry.h"

#include "ui/views/title_screen.h"

#include <utility>

void ScreenRegistry::addScreen(Screen screen, PageFactory make)
{
    screens_[screen] = std::move(make);
}

void ScreenRegistry::addHealthTab(HealthTab tab, PageFactory make)
{
    tabs_[tab] = std::move(make);
}

QWidget* ScreenRegistry::makeScreen(Screen screen, const ScreenContext& context) const
{
    const auto it = screens_.find(screen);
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
    return batteryExtraCards_ ? batteryExtraCards_(context) : nullptr;
}
