/*
 * Registers the health screen and three of its tabs with the registry; each builder takes the
 * screen context and returns a new widget, the overview getting only the health model and
 * navigation, the SSD tab only the health model.
 */
#include "health/views/health_pages.h"

#include "health/views/battery_view.h"
#include "health/views/health_screen.h"
#include "health/views/overview_view.h"
#include "health/views/ssd_view.h"
#include "ui/views/screen_registry.h"

void addHealthPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::health, [](const ScreenContext& c) { return new HealthScreen(c); });
    pages.addHealthTab(HealthTab::overview,
                       [](const ScreenContext& c) { return new OverviewView(c.health, c.navigation); });
    pages.addHealthTab(HealthTab::battery, [](const ScreenContext& c) { return new BatteryView(c); });
    pages.addHealthTab(HealthTab::ssd, [](const ScreenContext& c) { return new SSDView(c.health); });
}
