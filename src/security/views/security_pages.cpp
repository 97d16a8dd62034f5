/*
 * Registers four screens with the registry, each as a factory that builds its view from the shared
 * screen context. Each view receives only the models and callbacks it draws or drives, such as the
 * lock and health models for the lock screen.
 */
#include "security/views/security_pages.h"

#include "security/views/advisor_view.h"
#include "security/views/lock_view.h"
#include "security/views/security_view.h"
#include "security/views/sell_prep_view.h"
#include "ui/views/screen_registry.h"

void addSecurityPages(ScreenRegistry& pages)
{
    pages.addScreen(Screen::lock, [](const ScreenContext& c) { return new LockView(c.health, c.lock); });
    pages.addScreen(Screen::security,
                    [](const ScreenContext& c) { return new SecurityView(c.health, c.lock, c.security); });
    pages.addScreen(Screen::sellprep,
                    [](const ScreenContext& c) { return new SellPrepView(c.navigation, c.sellPrep); });
    pages.addScreen(Screen::advisor, [](const ScreenContext& c) {
        return new AdvisorView(c.health, c.ramTest, c.openShopChat);
    });
}
