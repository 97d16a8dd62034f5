/*
 * Registers the home screen, building each HomeView from the screen context's models and defaults.
 */
#include "home/views/home_pages.h"

#include "home/views/home_view.h"
#include "ui/views/screen_registry.h"

void addHomePages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::home,
                    [](const ScreenContext& c) { return new HomeView(HomeView::Models::of(c), c.defaults); });
}
