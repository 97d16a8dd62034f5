/*
 * Tests how the root view follows the app state's navigation: one screen view built at a time, the
 * toolbar's back and forward history, the health screen's remembered tab, the sidebar's lit row,
 * badges and sliding highlight, the settings popover tied to the showSettings preference, and the
 * share button's line across a rebuild in another language. The fixture builds models with a
 * scored report and a shown, settled root view at the least size; tests that need a new window
 * replace the root pointer. The sidebar badge test builds its own state over a sampler reading a
 * temporary proc/stat.
 */
#include "test_support.h"
#include "views_support.h"

#include "health/views/battery_view.h"
#include "health/views/health_screen.h"
#include "home/views/home_view.h"
#include "kit/views/segmented.h"
#include "kit/views/stat_tile.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "kit/views/title_screen.h"
#include "monitor/monitor.h"
#include "platform/accessibility.h"
#include "shell/views/root_view.h"
#include "shell/views/settings_panel.h"
#include "shell/views/sidebar.h"
#include "shell/views/toolbar.h"
#include "ui/screen_route.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RootViewTest : public ::testing::Test {
protected:
    // Light Vietnamese look, least size, and shown and settled so the home screen is built before
    // each test starts.
    void SetUp() override
    {
        useLook(false, false);
        root = std::make_unique<RootView>(m.context);
        root->resize(RootView::kMinWidth, RootView::kMinHeight);
        root->show();
        settle();
    }

    QAbstractButton* toolbarButton(Toolbar::Button b) const { return root->toolbar()->button(b); }
    QString toolbarTitle() const { return root->toolbar()->titleLabel()->text(); }
    // The screen's title as a title-only screen shows it; empty for the screens that have views.
    QString shownTitle() const
    {
        auto* t = qobject_cast<TitleScreen*>(root->screenView());
        return t ? t->titleLabel()->text() : QString();
    }

    // Declared before root, so root, which holds the models' context, is destroyed first.
    ViewModels m{scoredReport()}; // a score, for the share button
    std::unique_ptr<RootView> root;
};

} // namespace

TEST_F(RootViewTest, EveryScreenIsReachableAndBuiltAlone)
{
    // For each screen: it is the one built, registered pages get their own view and others a title
    // screen with its title, its parent holds only this child, and the care screen lights the
    // clean row.
    for (Screen screen : Screens::allCases()) {
        m.state.go(screen);
        settle();
        ASSERT_EQ(root->builtScreen(), screen) << Screens::rawValue(screen).toStdString();
        QWidget* view = root->screenView();
        ASSERT_NE(view, nullptr);
        // The registered page, or the title alone.
        if (m.pages.hasScreen(screen))
            EXPECT_EQ(qobject_cast<TitleScreen*>(view), nullptr);
        else
            EXPECT_EQ(shownTitle(), Screens::title(screen));
        if (screen == Screen::home) {
            EXPECT_NE(qobject_cast<HomeView*>(view), nullptr);
        }
        if (screen == Screen::health) {
            EXPECT_NE(qobject_cast<HealthScreen*>(view), nullptr);
        }
        // Only the current screen's view exists.
        EXPECT_EQ(view->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
        EXPECT_EQ(root->findChildren<HomeView*>().size(), screen == Screen::home ? 1 : 0);
        EXPECT_EQ(root->findChildren<HealthScreen*>().size(), screen == Screen::health ? 1 : 0);
        EXPECT_TRUE(root->sidebar()->isLit(screen == Screen::care ? Screen::clean : screen));
    }
}

TEST_F(RootViewTest, BackAndForwardThroughTheToolbar)
{
    // A fresh root has no history in either direction.
    EXPECT_FALSE(toolbarButton(Toolbar::back)->isEnabled());
    EXPECT_FALSE(toolbarButton(Toolbar::forward)->isEnabled());

    m.state.go(Screen::clean);
    m.state.go(Screen::bigfiles);
    settle();
    EXPECT_EQ(toolbarTitle(), Screens::title(Screen::bigfiles));
    // Two steps back from bigfiles pass clean and land on home.
    toolbarButton(Toolbar::back)->click();
    settle();
    toolbarButton(Toolbar::back)->click();
    settle();
    EXPECT_EQ(root->builtScreen(), Screen::home);
    EXPECT_NE(qobject_cast<HomeView*>(root->screenView()), nullptr);
    EXPECT_FALSE(toolbarButton(Toolbar::back)->isEnabled());
    EXPECT_TRUE(toolbarButton(Toolbar::forward)->isEnabled());
    // The forward list keeps the next step last: forward goes to clean first, then bigfiles.
    EXPECT_EQ(m.state.fwd(), (QList<Screen>{Screen::bigfiles, Screen::clean}));

    toolbarButton(Toolbar::forward)->click();
    settle();
    EXPECT_EQ(root->builtScreen(), Screen::clean);
    EXPECT_EQ(toolbarTitle(), Screens::title(Screen::clean));
    toolbarButton(Toolbar::forward)->click();
    settle();
    EXPECT_EQ(root->builtScreen(), Screen::bigfiles);
    EXPECT_FALSE(toolbarButton(Toolbar::forward)->isEnabled());
    // After both steps forward the back list ends with clean, the last screen left.
    EXPECT_EQ(m.state.back(), (QList<Screen>{Screen::home, Screen::clean}));

    // A step back, then a sidebar choice: the forward history is gone.
    toolbarButton(Toolbar::back)->click();
    settle();
    root->sidebar()->row(Screen::report)->click();
    settle();
    EXPECT_EQ(root->builtScreen(), Screen::report);
    EXPECT_FALSE(toolbarButton(Toolbar::forward)->isEnabled());

    // The monitor button on the monitor screen changes nothing.
    toolbarButton(Toolbar::monitor)->click();
    settle();
    const qsizetype backDepth = m.state.back().size();
    toolbarButton(Toolbar::monitor)->click();
    settle();
    EXPECT_EQ(root->builtScreen(), Screen::monitor);
    EXPECT_EQ(m.state.back().size(), backDepth);
}

TEST_F(RootViewTest, HealthTabSurvivesLeavingButTheSidebarReturnsToTheOverview)
{
    root->sidebar()->row(Screen::health)->click();
    settle();
    auto* health = qobject_cast<HealthScreen*>(root->screenView());
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(toolbarTitle(), QStringLiteral("Pin & SSD"));
    // Segment 1 is the battery tab; the screen and picker stay and the toolbar title follows the
    // tab.
    health->picker()->segment(1)->click();
    settle();
    EXPECT_EQ(m.state.healthTab(), HealthTab::battery);
    EXPECT_EQ(root->screenView(), health); // a tab change keeps the screen and its picker
    EXPECT_EQ(toolbarTitle(), QStringLiteral("Pin"));
    EXPECT_NE(qobject_cast<BatteryView*>(health->tabContent()), nullptr);

    // Leaving and coming back by the back button builds the screen anew, yet it opens on the
    // battery tab.
    m.state.go(Screen::clean);
    settle();
    toolbarButton(Toolbar::back)->click();
    settle();
    health = qobject_cast<HealthScreen*>(root->screenView());
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->picker()->selected(), 1);
    EXPECT_EQ(health->shownTab(), HealthTab::battery);

    // The health row while the health screen is shown: back to the overview, no new history.
    const qsizetype backDepth = m.state.back().size();
    // The health row on the health screen resets the tab to the overview instead of adding
    // history.
    root->sidebar()->row(Screen::health)->click();
    settle();
    EXPECT_EQ(m.state.healthTab(), HealthTab::overview);
    EXPECT_EQ(health->picker()->selected(), 0);
    EXPECT_EQ(m.state.back().size(), backDepth);
}

TEST_F(RootViewTest, ScreensStartAfreshAndClicksThatNavigateAreSafe)
{
    int shares = 0;
    // The hook counts its calls and hands back a text to show under the button.
    m.state.setShareImageHook([&](AppState&) {
        ++shares;
        return ShownText([] { return QStringLiteral("Đã lưu ảnh ra Desktop"); });
    });
    auto* home = qobject_cast<HomeView*>(root->screenView());
    ASSERT_NE(home, nullptr);
    home->shareButton()->click();
    EXPECT_EQ(shares, 1);
    EXPECT_EQ(home->shareMessage(), QStringLiteral("Đã lưu ảnh ra Desktop"));

    // A tile navigates from inside its own click; the home view goes on the next turn.
    home->tiles()[1]->click();
    EXPECT_EQ(m.state.screen(), Screen::bigfiles);
    settle();
    EXPECT_EQ(root->builtScreen(), Screen::bigfiles);

    // Back on home, a new view: no share message and the button's one label shows its default
    // title.
    toolbarButton(Toolbar::back)->click();
    settle();
    home = qobject_cast<HomeView*>(root->screenView());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->shareMessage().isEmpty());
    const auto labels = home->shareButton()->findChildren<TextLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Tạo ảnh điểm"));
}

TEST_F(RootViewTest, SidebarLightsTheCleanRowOnTheCareScreen)
{
    m.state.go(Screen::care);
    settle();
    EXPECT_TRUE(root->sidebar()->isLit(Screen::clean));
    EXPECT_FALSE(root->sidebar()->isLit(Screen::home));
    // The lit row's title is drawn in DemiBold.
    EXPECT_EQ(root->sidebar()->title(Screen::clean)->style().weight, QFont::DemiBold);
    EXPECT_EQ(toolbarTitle(), QStringLiteral("Chăm sóc máy"));

    // Pressing the lit clean row on the care screen goes to the clean screen.
    root->sidebar()->row(Screen::clean)->click();
    settle();
    EXPECT_EQ(root->builtScreen(), Screen::clean);
    // The highlight sits on the clean row; the monitor badge shows 0% and the clean row has none.
    EXPECT_EQ(root->sidebar()->highlightGeometry(), root->sidebar()->row(Screen::clean)->geometry());
    EXPECT_EQ(root->sidebar()->badge(Screen::monitor), QStringLiteral("0%"));
    EXPECT_EQ(root->sidebar()->badge(Screen::clean), QString());
}

TEST(Sidebar, TheMonitorBadgeFollowsTheSampler)
{
    useLook(false, false);
    TempTree machine;
    // CPU times of user, nice, system and idle; the first tick shows 0%.
    machine.write(QStringLiteral("proc/stat"), "cpu  100 0 100 800 0 0 0 0 0 0\n");
    Monitor monitor(Monitor::Sources{machine.root(), machine.root(), nullptr, [] { return 0.0; }});
    MemoryDefaults defaults;
    // A state over the sampler, with placeholder health reports and a cleaner laid out for a
    // made-up home folder.
    AppState state(
        HealthReport::placeholder(), &monitor,
        Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
        [] { return HealthReport::placeholder(); }, defaults);
    Sidebar sidebar(state);
    sidebar.show();
    monitor.tick();
    settle();
    EXPECT_EQ(sidebar.badge(Screen::monitor), QStringLiteral("0%"));
    // User and system time each rise by 200 while idle stays at 800, so all time since the last
    // tick was busy: 100%.
    machine.write(QStringLiteral("proc/stat"), "cpu  300 0 300 800 0 0 0 0 0 0\n"); // busy since
    monitor.tick();
    settle();
    EXPECT_EQ(sidebar.badge(Screen::monitor), QStringLiteral("100%"));
}

TEST_F(RootViewTest, GearOpensTheSettingsBelowItAndClosingClearsThePreference)
{
    Toolbar* toolbar = root->toolbar();
    // No popover until the gear is pressed; then the preference turns on and the popover holds the
    // settings panel.
    EXPECT_EQ(toolbar->settingsPopover(), nullptr);
    toolbarButton(Toolbar::settings)->click();
    settle();
    EXPECT_TRUE(m.prefs.showSettings());
    QWidget* popover = toolbar->settingsPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_NE(popover->findChild<SettingsPanel*>(), nullptr);
    // The point 15, 30 in the gear's own coordinates; the popover's top must be at or below it and
    // its span must cover its x.
    const QPoint gearBottom = toolbarButton(Toolbar::settings)->mapToGlobal(QPoint(15, 30));
    EXPECT_GE(popover->geometry().top(), gearBottom.y());
    // Inside the window, under the gear.
    const QRect window(root->mapToGlobal(QPoint(0, 0)), root->size());
    EXPECT_TRUE(window.contains(popover->geometry())) << popover->geometry().right() << " " << window.right();
    EXPECT_LE(popover->geometry().left(), gearBottom.x());
    EXPECT_GE(popover->geometry().right(), gearBottom.x());

    // The gear again: closed.
    toolbarButton(Toolbar::settings)->click();
    settle();
    EXPECT_FALSE(m.prefs.showSettings());
    EXPECT_EQ(toolbar->settingsPopover(), nullptr);

    // Dismissed by a click outside: the preference follows.
    toolbarButton(Toolbar::settings)->click();
    settle();
    ASSERT_NE(toolbar->settingsPopover(), nullptr);
    // Hiding it, as a click outside does, turns the preference off and drops the popover.
    toolbar->settingsPopover()->hide();
    settle();
    EXPECT_FALSE(m.prefs.showSettings());
    EXPECT_EQ(toolbar->settingsPopover(), nullptr);

    // A rebuilt main window opens it again while the preference asks for it.
    m.prefs.setShowSettings(true);
    // The old root goes before the new one is built.
    root.reset();
    root = std::make_unique<RootView>(m.context);
    root->show();
    settle();
    ASSERT_NE(root->toolbar()->settingsPopover(), nullptr);
    EXPECT_TRUE(m.prefs.showSettings());
}

TEST_F(RootViewTest, SelectionHighlightSlidesToTheNewRow)
{
    // Motion on: after one settle the highlight is still on its way, lower than home but not yet
    // on the lock row; it must arrive within 3000 ms.
    Accessibility::setReduceMotionOverride(false);
    Sidebar* sidebar = root->sidebar();
    const QRect from = sidebar->row(Screen::home)->geometry();
    const QRect to = sidebar->row(Screen::lock)->geometry();
    EXPECT_EQ(sidebar->highlightGeometry(), from);
    m.state.go(Screen::lock);
    settle();
    const QRect moving = sidebar->highlightGeometry();
    EXPECT_NE(moving, to);
    EXPECT_GE(moving.top(), from.top());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar->highlightGeometry() == to; }, 3000));
    // With reduced motion the highlight jumps straight back to home.
    Accessibility::setReduceMotionOverride(true);
    m.state.go(Screen::home);
    settle();
    EXPECT_EQ(sidebar->highlightGeometry(), from); // less motion: it jumps
}

// The share button's line, a failure's above all, is still there when a switch of language makes
// the window anew, in the new language; it goes when the screen is left.
TEST_F(RootViewTest, TheShareLineFollowsASwitchOfLanguageUntilTheScreenIsLeft)
{
    // The hook returns a function for the text, not a string; the test expects the line in English
    // after the rebuild.
    m.state.setShareImageHook([](AppState&) { return ShownText([] { return L("Không tạo được ảnh"); }); });
    // The text of the home share button's only label, or empty when home is not shown or the label
    // count is not one.
    const auto shareLine = [this] {
        auto* home = qobject_cast<HomeView*>(root->screenView());
        const auto labels = home ? home->shareButton()->findChildren<TextLabel*>() : QList<TextLabel*>();
        return labels.size() == 1 ? labels[0]->text() : QString();
    };
    auto* home = qobject_cast<HomeView*>(root->screenView());
    ASSERT_NE(home, nullptr);
    home->shareButton()->click();
    EXPECT_EQ(shareLine(), u8("Không tạo được ảnh"));

    // Switch to English and build a new root; the new one is made before the old one it replaces
    // is destroyed.
    Lang::setEn(true);
    root = std::make_unique<RootView>(m.context);
    root->show();
    settle();
    EXPECT_EQ(shareLine(), u8("Couldn't create the image"));

    m.state.go(Screen::clean);
    settle();
    m.state.go(Screen::home);
    settle();
    // Leaving home and coming back drops the failure line, leaving the default English title.
    EXPECT_EQ(shareLine(), u8("Make score image"));
    // Back to Vietnamese so later tests start in the same language.
    Lang::setEn(false);
}
