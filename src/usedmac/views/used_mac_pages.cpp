/*
 * Registers the used-Mac screen, whose factory builds a UsedMacView from the screen context's
 * models each time it is called.
 */
#include "usedmac/views/used_mac_pages.h"

#include "ui/views/screen_registry.h"
#include "usedmac/views/used_mac_view.h"

void addUsedMacPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::usedmac, [](const ScreenContext& c) {
        return new UsedMacView({c.health, c.navigation, c.usedMac, c.lock, c.monitor, c.defaults});
    });
}
