/*
 * Checks the sidebar rules: the ordered list of section headers and screen rows, each row's badge
 * text worked out from optional figures, and which row is lit for the screen being shown. Titles
 * and badges are localised, so each test sets the process-wide language first and turns English
 * off again at its end. The helper starts from default figures and sets only the fields a case
 * names.
 */
#include "foundation/lang.h"
#include "shell/sidebar_rules.h"
#include "test_support.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Default figures with a few set.
SidebarFigures with(const std::function<void(SidebarFigures&)>& set)
{
    SidebarFigures f;
    set(f);
    return f;
}

} // namespace

// Headers and rows share one list. Every header but the first asks for space above, and each
// screen appears in at most one row.
TEST(SidebarEntries, EveryScreenOnceInFourSections)
{
    Lang::setEn(false);
    const auto entries = SidebarRules::entries(true);
    QSet<Screen> seen;
    QStringList sections;
    for (const auto& e : entries) {
        if (e.kind == SidebarRules::Entry::section) {
            sections.append(e.title);
            // sections.size() already counts this header, so it is greater than one for every
            // header after the first.
            EXPECT_EQ(e.spaceAbove, sections.size() > 1) << e.title.toStdString();
            continue;
        }
        EXPECT_FALSE(seen.contains(e.screen)) << e.title.toStdString();
        seen.insert(e.screen);
    }
    // The care screen has no row of its own: the clean row stands for it.
    EXPECT_EQ(seen.size(), 15);
    EXPECT_FALSE(seen.contains(Screen::care));
    EXPECT_EQ(sections, (QStringList{u8("Chăm sóc"), u8("Sức khoẻ"), u8("Mua bán máy"), u8("Quenmart")}));
}

// The health row's title depends on whether there is a battery. In English the entry third from
// the end keeps its untranslated name, and the last entry is translated.
TEST(SidebarEntries, HealthTitleByBatteryAndShopNameUntranslated)
{
    const auto healthTitle = [](bool battery) {
        for (const auto& e : SidebarRules::entries(battery))
            if (e.kind == SidebarRules::Entry::item && e.screen == Screen::health)
                return e.title;
        return QString();
    };
    Lang::setEn(false);
    EXPECT_EQ(healthTitle(true), u8("Pin & SSD"));
    EXPECT_EQ(healthTitle(false), u8("SSD & máy"));
    Lang::setEn(true);
    EXPECT_EQ(SidebarRules::entries(true).last().title, u8("Upgrades"));
    EXPECT_EQ(SidebarRules::entries(true)[SidebarRules::entries(true).size() - 3].title, u8("Quenmart"));
    Lang::setEn(false);
}

// A badge shows only when its figure was set, and a zero that was set still shows as "0". The CPU
// badge always shows, as 0% before any sample, and rounds half up: 0.125 gives 13% and 0.124 gives
// 12%. Sizes use decimal units with a comma, so 3,400,000,000 bytes reads "3,4 GB" and one byte
// still reads "0,0 MB". Home and report never get a badge.
TEST(SidebarBadges, ShownOnlyWhenTheirFigureExists)
{
    Lang::setEn(false);
    const SidebarFigures none;
    const struct {
        const char* name;
        Screen screen;
        SidebarFigures f;
        std::optional<QString> badge;
    } cases[] = {
        {"no junk figure", Screen::clean, none, std::nullopt},
        {"one byte of junk", Screen::clean, with([](SidebarFigures& f) { f.knownJunk = 1; }), u8("0,0 MB")},
        {"junk", Screen::clean, with([](SidebarFigures& f) { f.knownJunk = 3'400'000'000; }), u8("3,4 GB")},
        {"before the file scan", Screen::bigfiles, none, std::nullopt},
        {"a file scan with nothing big", Screen::bigfiles, with([](SidebarFigures& f) { f.over1GB = 0; }),
         u8("0")},
        {"apps not loaded", Screen::uninstall, none, std::nullopt},
        {"apps loaded, none unused", Screen::uninstall, with([](SidebarFigures& f) { f.unusedApps = 0; }),
         u8("0")},
        {"startup listed", Screen::startup, with([](SidebarFigures& f) { f.activeStartup = 7; }), u8("7")},
        {"cpu before a sample", Screen::monitor, none, u8("0%")},
        {"cpu half up", Screen::monitor, with([](SidebarFigures& f) { f.cpu = 0.125; }), u8("13%")},
        {"cpu down", Screen::monitor, with([](SidebarFigures& f) { f.cpu = 0.124; }), u8("12%")},
        {"cpu full", Screen::monitor, with([](SidebarFigures& f) { f.cpu = 1.0; }), u8("100%")},
        {"empty history", Screen::history, none, std::nullopt},
        {"history on two days", Screen::history, with([](SidebarFigures& f) { f.historyDays = 2; }),
         u8("2 ngày")},
        {"security ok or unread", Screen::security, none, std::nullopt},
        {"security warns", Screen::security, with([](SidebarFigures& f) { f.securityWarn = true; }), u8("!")},
        {"no step recorded", Screen::usedmac, none, std::nullopt},
        {"one step", Screen::usedmac, with([](SidebarFigures& f) { f.usedMacDone = 1; }), u8("1/15")},
        {"all steps", Screen::usedmac, with([](SidebarFigures& f) { f.usedMacDone = 15; }), u8("15/15")},
        {"sell prep", Screen::sellprep, with([](SidebarFigures& f) { f.sellPrepDone = 7; }), u8("7/7")},
        {"no photos", Screen::valuation, none, std::nullopt},
        {"photos", Screen::valuation, with([](SidebarFigures& f) { f.valuationPhotos = 3; }), u8("3")},
        {"home never", Screen::home, with([](SidebarFigures& f) { f.knownJunk = 9; }), std::nullopt},
        {"report never", Screen::report, none, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SidebarRules::badge(c.screen, c.f), c.badge) << c.name;

    Lang::setEn(true);
    SidebarFigures days;
    days.historyDays = 2;
    // In English the day count takes the English word.
    EXPECT_EQ(SidebarRules::badge(Screen::history, days), u8("2 days"));
    Lang::setEn(false);
}

// A row is lit for its own screen, and the clean row is also lit on the care screen, which has no
// row of its own. The home row is not lit on the care screen.
TEST(SidebarRows, CleanRowAlsoLitOnTheCareScreen)
{
    EXPECT_TRUE(SidebarRules::lit(Screen::clean, Screen::care));
    EXPECT_TRUE(SidebarRules::lit(Screen::clean, Screen::clean));
    EXPECT_FALSE(SidebarRules::lit(Screen::home, Screen::care));
    EXPECT_FALSE(SidebarRules::lit(Screen::clean, Screen::home));
    for (Screen screen : Screens::allCases())
        EXPECT_TRUE(SidebarRules::lit(screen, screen));
}
