/*
 * Registers the monitor and history screens and the battery extra cards; each lambda builds a
 * fresh widget from the ScreenContext whenever the registry invokes it.
 */
#include "monitor/views/monitor_pages.h"

#include "monitor/history_store.h"
#include "monitor/views/battery_plus_cards.h"
#include "monitor/views/history_view.h"
#include "monitor/views/monitor_view.h"
#include "platform/machine_facts.h"
#include "ui/views/screen_registry.h"

void addMonitorPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::monitor, [](const ScreenContext& c) {
        // The processor count is read here, once per view built.
        return new MonitorView(c.monitor, MachineFacts::activeProcessors());
    });
    pages.addScreen(Screen::history, [](const ScreenContext& c) { return new HistoryView(c.history); });
    pages.setBatteryExtraCards([](const ScreenContext& c) { return makeBatteryPlusCards(c); });
}
