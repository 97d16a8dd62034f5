/*
 * Tests the screen registry that turns Screens and HealthTabs catalogue ids into widgets. Every id
 * of both catalogues must yield a page: a registered one, or a TitleScreen showing the catalogue
 * title. A second test builds its own registry to show three things. Factories receive the context
 * passed to makeScreen or makeHealthTab. A later registration for an id replaces the earlier one.
 * A factory that returns null falls back to the title page.
 */
#include "views_support.h"

#include "kit/views/text_label.h"
#include "kit/views/title_screen.h"
#include "ui/views/screen_registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the title label's text when the page is a TitleScreen, or an empty QString otherwise, so
// a non-title page never matches a nonempty catalogue title.
QString titleOf(QWidget* page)
{
    // qobject_cast yields null for pages of any other type, so the ternary below never
    // dereferences a non-title page.
    auto* t = qobject_cast<TitleScreen*>(page);
    return t ? t->titleLabel()->text() : QString();
}

} // namespace

// Every id of both catalogues reaches a page: its registered one, or its title alone.
TEST(ScreenRegistry, EveryCatalogueIdReachesItsPageOrTheTitleScreen)
{
    useLook(false, false);
    ViewModels m;
    for (Screen screen : Screens::allCases()) {
        // The test takes ownership of each page, so it is deleted at the end of its iteration.
        std::unique_ptr<QWidget> page(m.pages.makeScreen(screen, m.context));
        ASSERT_NE(page, nullptr) << Screens::rawValue(screen).toStdString();
        // A registered id must build a real page, so its factory must not return a TitleScreen; an
        // unregistered id must produce exactly the catalogue title.
        if (m.pages.hasScreen(screen))
            EXPECT_EQ(qobject_cast<TitleScreen*>(page.get()), nullptr)
                << Screens::rawValue(screen).toStdString();
        else
            EXPECT_EQ(titleOf(page.get()), Screens::title(screen));
    }
    // Guards that the registered branch of the loop is exercised at least for these two ids, not
    // only the fallback.
    EXPECT_TRUE(m.pages.hasScreen(Screen::home));
    EXPECT_TRUE(m.pages.hasScreen(Screen::health));
    for (HealthTab tab : HealthTabs::allCases()) {
        std::unique_ptr<QWidget> page(m.pages.makeHealthTab(tab, m.context));
        ASSERT_NE(page, nullptr) << HealthTabs::rawValue(tab).toStdString();
        if (m.pages.hasHealthTab(tab))
            EXPECT_EQ(qobject_cast<TitleScreen*>(page.get()), nullptr)
                << HealthTabs::rawValue(tab).toStdString();
        else
            EXPECT_EQ(titleOf(page.get()), HealthTabs::title(tab));
    }
}

TEST(ScreenRegistry, FactoriesGetTheContextAndALaterRegistrationReplaces)
{
    useLook(false, false);
    ViewModels m;
    // A fresh registry, separate from m.pages, so the registrations below start from nothing and
    // leave m untouched.
    ScreenRegistry pages;
    const ScreenContext context = screenContext(m.state, m.prefs, m.defaults, m.watch, pages);
    const AppState* seen = nullptr;
    pages.addScreen(Screen::lock,
                    [](const ScreenContext&) { return new TitleScreen(QStringLiteral("first")); });
    // Registered after the "first" factory for the same id; the expected "second" title shows the
    // later one replaces it. It also records the state address it was handed.
    pages.addScreen(Screen::lock, [&seen](const ScreenContext& c) {
        seen = &c.state;
        return new TitleScreen(QStringLiteral("second"));
    });
    pages.addHealthTab(HealthTab::ssd,
                       [](const ScreenContext&) { return new TitleScreen(QStringLiteral("tab")); });
    // A factory that gives nothing falls back to the title.
    pages.addScreen(Screen::advisor, [](const ScreenContext&) { return nullptr; });

    std::unique_ptr<QWidget> lock(pages.makeScreen(Screen::lock, context));
    EXPECT_EQ(titleOf(lock.get()), QStringLiteral("second"));
    // Passes only if the context given to the factory refers to m.state itself, the object passed
    // to screenContext.
    EXPECT_EQ(seen, &m.state);
    std::unique_ptr<QWidget> ssd(pages.makeHealthTab(HealthTab::ssd, context));
    EXPECT_EQ(titleOf(ssd.get()), QStringLiteral("tab"));
    std::unique_ptr<QWidget> advisor(pages.makeScreen(Screen::advisor, context));
    EXPECT_EQ(titleOf(advisor.get()), Screens::title(Screen::advisor));
    // Battery was never registered on this registry, so it must fall back to its catalogue title.
    std::unique_ptr<QWidget> battery(pages.makeHealthTab(HealthTab::battery, context));
    EXPECT_EQ(titleOf(battery.get()), HealthTabs::title(HealthTab::battery));
}
