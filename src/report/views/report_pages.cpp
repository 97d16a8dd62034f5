/*
 * Registers the report screen, whose factory builds a ReportScreen from the context's health
 * model, navigation and defaults.
 */
#include "report/views/report_pages.h"

#include "report/views/report_screen.h"
#include "ui/views/screen_registry.h"

void addReportPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::report, [](const ScreenContext& c) {
        return new ReportScreen(c.health, c.navigation, c.defaults);
    });
}
