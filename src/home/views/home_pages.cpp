#include "home/views/home_pages.h"

#include "home/views/home_view.h"
#include "shell/app_state.h"
#include "ui/views/screen_registry.h"

void addHomePages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::home, [](const ScreenContext& c) {
        return new HomeView(c.state, c.state.monitor(), c.defaults);
    });
}
