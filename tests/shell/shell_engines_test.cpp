/*
 * Checks small shell helpers with fixed cases: parsing command-line switches, the dash shown for a
 * blank version, keeping a window frame on a screen, the least window size, rectangle text, the
 * status title's dot and tooltip, and the maker links with their campaign query.
 */
#include "foundation/maker_links.h"
#include "kit/theme.h"
#include "shell/app_info.h"
#include "shell/launch_options.h"
#include "shell/status_title.h"
#include "shell/window_frame.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

// Switches match whole, case-sensitive arguments anywhere in the list. A value suffix, other
// letter case, missing dashes and unknown switches set nothing.
TEST(LaunchOptions, SwitchesAnywhereOthersIgnored)
{
    struct Case {
        QStringList args;
        bool menubarOnly, noFileScan;
    };
    const std::vector<Case> cases = {
        {{"kelvaro"}, false, false},
        {{"kelvaro", "--menubar-only"}, true, false},
        {{"kelvaro", "--no-file-scan", "-x", "--menubar-only"}, true, true},
        {{"kelvaro", "--menubar-only=1", "--NO-FILE-SCAN", "menubar-only"}, false, false},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = LaunchOptions::parse(c.args);
        EXPECT_EQ(o.menubarOnly, c.menubarOnly) << c.args.join(u' ').toStdString();
        EXPECT_EQ(o.noFileScan, c.noFileScan) << c.args.join(u' ').toStdString();
    }
}

TEST(AppInfo, MissingVersionTextsReadAsDash)
{
    // Both an empty text and one of only spaces read as a dash.
    EXPECT_EQ(AppInfo::orDash(QString()), QStringLiteral("—"));
    EXPECT_EQ(AppInfo::orDash(QStringLiteral("  ")), QStringLiteral("—"));
    EXPECT_EQ(AppInfo::orDash(QStringLiteral("0.7.3")), QStringLiteral("0.7.3"));
    EXPECT_FALSE(AppInfo::version().isEmpty());
}

// A frame stays where it is only while at least 200 × 120 points of it lie on a screen. At x 1241
// it shows 199 points, so it is centred on the main screen's area: x = 0 + (1440 − 400) / 2 = 520
// and y = 25 + (875 − 300) / 2 = 312.5. On the detached display it is centred on the main screen:
// −1920 + (1920 − 1120) / 2 = −1520. With no screen the result is empty.
TEST(WindowFrame, StaysShrinksOrCentres)
{
    const QList<QRectF> one{QRectF(0, 25, 1440, 875)}; // below a 25-point panel
    struct Case {
        const char* name;
        QRectF frame;
        QList<QRectF> screens;
        std::optional<QRectF> expected;
    };
    const std::vector<Case> cases = {
        {"inside: unchanged", QRectF(100, 100, 1120, 700), one, std::nullopt},
        {"199 visible points: centred", QRectF(1241, 100, 400, 300), one, QRectF(520, 312.5, 400, 300)},
        {"200 wide and 120 high inside: kept", QRectF(1240, 755, 400, 120), one, std::nullopt},
        {"above the top: centred", QRectF(100, 20, 400, 300), one, QRectF(520, 312.5, 400, 300)},
        {"larger than the screen: shrunk and centred", QRectF(0, 0, 2000, 1200), one,
         QRectF(0, 25, 1440, 875)},
        {"on a detached display: main screen",
         QRectF(3000, 100, 1120, 700),
         {QRectF(0, 0, 1000, 800), QRectF(-1920, 0, 1920, 1080)},
         QRectF(-1520, 190, 1120, 700)},
        {"no screen", QRectF(0, 0, 100, 100), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The second screen of the detached case is the main one.
        const auto main = c.screens.size() > 1 ? std::optional<qsizetype>(1) : std::optional<qsizetype>(0);
        // An empty result means the frame is left unchanged.
        EXPECT_EQ(onScreenFrame(c.frame, c.screens, main), c.expected) << c.name;
    }
}

// The least size is the content plus the menu bar height, each side capped by the visible screen.
// 640 + 24 = 664 fits in 1080, but on a 600-point screen the height is cut to 600, and on an
// 800-point screen the width is cut to 800.
TEST(WindowFrame, LeastSizeIsTheContentsBelowTheMenuBarWithinTheScreen)
{
    const QSize content(980, 640);
    const struct {
        int menuBar;
        QSize visible;
        QSize least;
    } cases[] = {
        {24, {1920, 1080}, {980, 664}}, // the content area gets the whole 980 × 640
        {0, {1920, 1080}, {980, 640}},  // a menu bar outside the window (a global menu)
        {24, {1024, 600}, {980, 600}},  // a small screen: the window fits and the content scrolls
        {24, {800, 560}, {800, 560}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leastWindowSize(content, c.menuBar, c.visible), c.least)
            << c.visible.width() << "x" << c.visible.height();
}

// Coordinates print without trailing zeros, in an origin-then-size form.
TEST(WindowFrame, RectangleTextHasShortestNumbers)
{
    EXPECT_EQ(rectText(QRectF(400, 250, 1120, 700)), QStringLiteral("{{400, 250}, {1120, 700}}"));
    EXPECT_EQ(rectText(QRectF(-0.5, 12.25, 980, 640)), QStringLiteral("{{-0.5, 12.25}, {980, 640}}"));
}

// The dot takes the worst alert level, and no alerts means no dot. The plain title starts with a
// space and puts a dot glyph before the text only when there is a dot. The tooltip joins the alert
// texts with newlines, in the order given.
TEST(StatusTitle, DotFollowsTheWorstAlertAndTheTooltipListsThem)
{
    const StatusTitle quiet = statusTitle({}, QStringLiteral("CPU 0%"));
    EXPECT_FALSE(quiet.dot);
    EXPECT_EQ(quiet.plain(), QStringLiteral(" CPU 0%"));
    EXPECT_TRUE(quiet.toolTip.isEmpty());

    const StatusTitle warn =
        statusTitle({{Level::warn, QStringLiteral("a")}}, QStringLiteral("CPU 7% · 41°"));
    EXPECT_EQ(warn.dot, Level::warn);
    EXPECT_EQ(warn.plain(), QStringLiteral(" ● CPU 7% · 41°"));
    EXPECT_EQ(warn.dotColor(), Theme::signal(Level::warn));

    const StatusTitle bad =
        statusTitle({{Level::warn, QStringLiteral("disk")}, {Level::bad, QStringLiteral("heat")}},
                    QStringLiteral("CPU 7%"));
    EXPECT_EQ(bad.dot, Level::bad);
    EXPECT_EQ(bad.dotColor(), Theme::signal(Level::bad));
    EXPECT_EQ(bad.toolTip, QStringLiteral("disk\nheat"));
}

// Both pages use https on the site domain and carry the same query. The apps address is built on a
// separate catalog domain.
TEST(MakerLinks, PagesCarryTheCampaignQuery)
{
    for (const QUrl& url : {MakerLinks::homePage(), MakerLinks::appsPage()}) {
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.query(), QStringLiteral("utm_source=kelvaro&utm_medium=app"));
        EXPECT_EQ(url.host(), MakerLinks::siteDomain());
    }
    EXPECT_EQ(MakerLinks::homePage().path(), QStringLiteral("/"));
    EXPECT_EQ(MakerLinks::appsPage().path(), QStringLiteral("/apps"));
    EXPECT_EQ(MakerLinks::appsAddress(), MakerLinks::catalogDomain() + QStringLiteral("/apps"));
}
