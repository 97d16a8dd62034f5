/*
 * Registers the performance tab on the health screen, building its view from the screen context.
 */
#include "perf/views/perf_pages.h"

#include "perf/views/perf_view.h"
#include "ui/views/screen_registry.h"

void addPerfPages(ScreenRegistry& pages)
{
    // The factory receives the screen context and hands the tab a new PerfView over the context's
    // speed test, RAM test and defaults store.
    pages.addHealthTab(HealthTab::perf, [](const ScreenContext& c) {
        return new PerfView(c.speedTest, c.ramTest, c.defaults);
    });
}
