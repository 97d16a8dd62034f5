#include "clean/views/clean_pages.h"

#include "clean/views/care_view.h"
#include "clean/views/clean_view.h"
#include "shell/app_state.h"
#include "ui/views/screen_registry.h"

void addCleanPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::clean, [](const ScreenContext& c) { return new CleanView(c.state); });
    pages.addScreen(Screen::care, [](const ScreenContext& c) { return new CareView(c.state); });
}
