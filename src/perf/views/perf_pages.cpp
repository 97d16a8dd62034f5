#include "perf/views/perf_pages.h"

#include "perf/views/perf_view.h"
#include "shell/app_state.h"
#include "ui/views/screen_registry.h"

void addPerfPages(ScreenRegistry& pages)
{
    pages.addHealthTab(HealthTab::perf, [](const ScreenContext& c) {
        return new PerfView(*c.state.speedTest(), *c.state.ramTest(), c.defaults);
    });
}
