/*
 * Checks the screen catalogue and the colour theme. Each screen's raw value must round-trip
 * through fromRawValue, titles change with Lang, and screen tints stay fixed across Ink's global
 * dark switch. Theme is checked for its per-level colours in light and dark, and Ink::LightScope
 * for putting the dark switch back when it ends. The maker site address must be an https root, and
 * the menu bar logo must draw opaque strokes on a transparent background.
 */
#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "kit/menu_bar_logo.h"
#include "kit/theme.h"
#include "shell/screen.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(ScreenCatalogue, RawValuesRoundTripExactly)
{
    QSet<QString> raws;
    for (Screen s : Screens::allCases()) {
        const QString raw = Screens::rawValue(s);
        raws.insert(raw);
        EXPECT_EQ(Screens::fromRawValue(raw), s);
        EXPECT_FALSE(Screens::title(s).isEmpty());
        EXPECT_FALSE(Screens::icon(s).isEmpty());
    }
    // Sixteen distinct raw values means each screen has its own; fromRawValue is exact, so a
    // capitalised 'Home' and the empty string give nothing.
    EXPECT_EQ(raws.size(), 16);
    EXPECT_EQ(Screens::allCases().front(), Screen::home);
    EXPECT_EQ(Screens::allCases().back(), Screen::advisor);
    EXPECT_EQ(Screens::fromRawValue(QStringLiteral("Home")), std::nullopt);
    EXPECT_EQ(Screens::fromRawValue(QString()), std::nullopt);
}

TEST(ScreenCatalogue, TitlesFollowTheLanguageAndTintsDoNotFollowTheTheme)
{
    Lang::setEn(false);
    EXPECT_EQ(Screens::title(Screen::health), QStringLiteral("Pin & SSD"));
    Lang::setEn(true);
    EXPECT_EQ(Screens::title(Screen::health), QStringLiteral("Battery & SSD"));
    Lang::setEn(false);

    // The tint is read while dark is on and compared after switching back, so a tint that followed
    // the theme would fail to equal the light green.
    Ink::setDark(true);
    const QColor darkCare = Screens::tint(Screen::care);
    Ink::setDark(false);
    EXPECT_EQ(darkCare, Theme::green());
    EXPECT_EQ(Screens::tint(Screen::care), Theme::green());
}

TEST(Theme, SeverityColours)
{
    const Theme light{false}, dark{true};
    EXPECT_EQ(dark.color(Level::ok), Theme::green2());
    EXPECT_EQ(light.color(Level::ok), Theme::green());
    EXPECT_EQ(light.color(Level::bad), Theme::red());
    EXPECT_EQ(light.color(Level::warn), QColor(199, 119, 0));
    EXPECT_EQ(dark.color(Level::bad), QColor(255, 122, 115));
    // In dark mode the pill background for a bad level differs from plain red in its RGB and has
    // about 20% alpha, so it is translucent.
    EXPECT_NE(dark.pillBg(Level::bad).rgb(), Theme::red().rgb());
    EXPECT_NEAR(dark.pillBg(Level::bad).alphaF(), 0.2, 0.01);
    EXPECT_EQ(light.pillBg(Level::warn), QColor(255, 243, 220));
    EXPECT_EQ(light.primaryText(), QColor(0x1D, 0x1D, 0x1F));
    EXPECT_EQ(dark.primaryText().red(), dark.primaryText().blue()); // greys are equal components
}

TEST(Theme, LightScopeRestoresTheDarkSwitch)
{
    Ink::setDark(true);
    {
        // LightScope forces light mode while it lives and, when the block ends, puts back the dark
        // setting it found.
        Ink::LightScope light;
        EXPECT_FALSE(Ink::dark());
        EXPECT_FALSE(Theme::current().dark);
    }
    EXPECT_TRUE(Ink::dark());
    Ink::setDark(false);
}

TEST(Theme, MakerSiteIsAnHttpsRoot)
{
    EXPECT_EQ(makerSiteURL().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(makerSiteURL().path().isEmpty());
    EXPECT_TRUE(makerSiteURL().query().isEmpty());
}

TEST(MenuBarLogo, DrawsOpaqueStrokesOnTransparency)
{
    // At a scale of 2.0 the logo is 36 pixels square; its corner stays fully transparent while the
    // pixel at (18, 30) lies on a stroke.
    const QImage img = menuBarLogo(2.0);
    EXPECT_EQ(img.size(), QSize(36, 36));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(img.pixel(18, 30)), 200); // the stand
}
