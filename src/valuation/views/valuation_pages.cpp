/*
 * Registers the valuation screen: its factory puts writeValuationSheet into the valuation model,
 * then builds the view from the screen context's parts.
 */
#include "valuation/views/valuation_pages.h"

#include "ui/views/screen_registry.h"
#include "valuation/valuation_model.h"
#include "valuation/views/valuation_sheet.h"
#include "valuation/views/valuation_view.h"

void addValuationPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::valuation, [](const ScreenContext& c) {
        c.valuation.setSheetWriter(writeValuationSheet);
        return new ValuationView(c.health, c.navigation, c.usedMac, c.valuation, c.lock);
    });
}
