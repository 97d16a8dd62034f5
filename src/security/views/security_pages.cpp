#include "security/views/security_pages.h"

#include "security/views/advisor_view.h"
#include "security/views/lock_view.h"
#include "security/views/security_view.h"
#include "security/views/sell_prep_view.h"
#include "shell/app_state.h"
#include "ui/views/screen_registry.h"

void addSecurityPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::lock,
                    [](const ScreenContext& c) { return new LockView(c.state.health(), *c.state.lock()); });
    pages.addScreen(Screen::security, [](const ScreenContext& c) {
        return new SecurityView(c.state.health(), *c.state.lock(), *c.state.security());
    });
    pages.addScreen(Screen::sellprep, [](const ScreenContext& c) {
        return new SellPrepView(c.state.navigation(), *c.state.sellPrep());
    });
    pages.addScreen(Screen::advisor, [](const ScreenContext& c) {
        return new AdvisorView(c.state.health(), *c.state.ramTest(), c.openShopChat);
    });
}
