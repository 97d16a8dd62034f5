#include "valuation/views/valuation_pages.h"

#include "shell/app_state.h"
#include "ui/views/screen_registry.h"
#include "valuation/valuation_model.h"
#include "valuation/views/valuation_view.h"

void addValuationPages(ScreenRegistry& pages, const PngWriter& png)
{
    pages.addScreen(Screen::valuation, [png](const ScreenContext& c) {
        ValuationModel& vm = *c.state.valuation();
        vm.setSheetWriter(valuationSheetWriter(png));
        return new ValuationView(c.state, vm, *c.state.lock());
    });
}
