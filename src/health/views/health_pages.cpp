#include "health/views/health_pages.h"

#include "health/views/health_screen.h"
#include "ui/views/screen_registry.h"

void addHealthPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::health, [](const ScreenContext& c) { return new HealthScreen(c); });
}
