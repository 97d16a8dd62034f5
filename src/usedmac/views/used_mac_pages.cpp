#include "usedmac/views/used_mac_pages.h"

#include "shell/app_state.h"
#include "ui/views/screen_registry.h"
#include "usedmac/views/used_mac_view.h"

void addUsedMacPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::usedmac, [](const ScreenContext& c) {
        return new UsedMacView(c.state, *c.state.usedMac(), c.defaults);
    });
}
