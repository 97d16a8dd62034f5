#include "valuation/views/valuation_pages.h"

#include "shell/app_state.h"
#include "ui/views/screen_registry.h"
#include "valuation/valuation_model.h"
#include "valuation/views/valuation_sheet.h"
#include "valuation/views/valuation_view.h"

void addValuationPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::valuation, [](const ScreenContext& c) {
        ValuationModel& vm = *c.state.valuation();
        vm.setSheetWriter(writeValuationSheet);
        return new ValuationView(c.state, vm, *c.state.lock());
    });
}
