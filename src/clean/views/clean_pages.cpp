/*
 * Registers the clean and care screens with the screen registry, each as a factory that builds its
 * view from the shared screen context.
 */
#include "clean/views/clean_pages.h"

#include "clean/views/care_view.h"
#include "clean/views/clean_view.h"
#include "ui/views/screen_registry.h"

void addCleanPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::clean,
                    [](const ScreenContext& c) { return new CleanView(c.navigation, c.junk, c.health); });
    pages.addScreen(Screen::care, [](const ScreenContext& c) {
        return new CareView(c.navigation, c.junk, c.tools, c.health);
    });
}
