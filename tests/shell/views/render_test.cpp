/*
 * Renders the main window, the popover, the fixed-size panels and the onboarding pages in every
 * look of kLooks, saving each image with renderAndSave and asserting that no text is clipped and,
 * in English, that no Vietnamese text is left. figuresOf feeds the views what the real models
 * give, while busyFigures and busyLive supply very large values so every label needs its widest
 * form. Each test builds fresh models per pass and sets the look back to light Vietnamese at its
 * end so later tests start alike.
 */
#include "test_support.h"
#include "views_support.h"

#include "home/views/home_view.h"
#include "kit/views/scroller.h"
#include "kit/views/text_label.h"
#include "shell/shell_services.h"
#include "shell/views/about_view.h"
#include "shell/views/onboarding_view.h"
#include "shell/views/popover_view.h"
#include "shell/views/root_view.h"
#include "shell/views/settings_panel.h"
#include "shell/views/settings_window_view.h"
#include "shell/views/sidebar.h"
#include "shell/views/toolbar.h"

#include "kit/views/control_look.h"
#include "shell/views/main_menu.h"
#include "shell/views/shell_window.h"
#include "shell/views/themed.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// What the home dashboard and the popover read of the models.
DashboardFigures figuresOf(ViewModels& m)
{
    // Dereferences the state's tools, so the models must provide them.
    return DashboardFigures::read(m.state.health(), m.state.junkModel(), *m.state.tools(), m.state.todos(),
                                  m.defaults);
}

// A dashboard with every figure known and long enough to test the room: much junk, files, apps.
DashboardFigures busyFigures()
{
    // Three-digit score, 123.4 GB of junk and four-digit counts, with the file scan running, so
    // the dashboard shows its longest texts.
    DashboardFigures f;
    f.score = 100;
    f.marketingName = QStringLiteral("MacBook Pro (14-inch, M3 Pro, Nov 2023)");
    f.todos = {QStringLiteral("Pin nên thay")};
    f.junkScannedAt = QDateTime(QDate(2025, 3, 10), QTime(9, 0));
    f.knownJunk = 123'400'000'000;
    f.over1GB = 1234;
    f.fileScanning = true;
    f.unusedApps = 128;
    f.activeStartup = 1024;
    return f;
}

LiveFigures busyLive()
{
    // CPU at 1.0 shows 100%, RAM 127 of 128 GiB, a three-digit temperature, nearly 1 GB/s down, 12
    // GB free of 8 TB and a full battery charging.
    LiveFigures l;
    l.cpu = 1.0;
    l.ramUsed = 127ull << 30;
    l.ramTotal = 128ull << 30;
    l.tempC = 104.4;
    l.netDown = 987'000'000;
    l.ssdFree = 12'000'000'000;
    l.ssdTotal = 8'000'000'000'000;
    l.batteryPercent = 100;
    l.batteryCharging = true;
    return l;
}

} // namespace

TEST(Render, MainWindowAtEverySizeKeepsEveryText)
{
    // Every size in every look, each with its own models and root view, so nothing carries from
    // one pass to the next.
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            ViewModels m;
            RootView root(m.context);
            root.resize(size.width, size.height);
            root.show();
            settle();
            auto* home = qobject_cast<HomeView*>(root.screenView());
            ASSERT_NE(home, nullptr);

            // The screen gets the width less the sidebar and 2 × 24 points: 700 at the minimum size.
            EXPECT_EQ(root.sidebar()->width(), Sidebar::kWidth);
            // The screen's width is the window's less the sidebar and the two 24-point margins.
            EXPECT_EQ(home->width(), size.width - Sidebar::kWidth - 2 * 24);

            // Each pass renders plain and busy figures; busy adds "-busy" to the image name, as in
            // main-<look>-<size>-busy.
            for (const bool busy : {false, true}) {
                home->showFigures(busy ? busyFigures() : figuresOf(m));
                renderAndSave(&root,
                              QStringLiteral("main-%1-%2%3")
                                  .arg(look.name(), size.name(), busy ? QStringLiteral("-busy") : QString()));
                EXPECT_EQ(clippedTexts(&root), QStringList())
                    << look.name().toStdString() << " busy " << busy;
                if (look.english) {
                    // Only in English: any Vietnamese text left there is an untranslated string.
                    EXPECT_EQ(vietnameseTexts(&root), QStringList()) << look.name().toStdString();
                }
            }

            // No health reading: a dash in the ring and the reason under it.
            DashboardFigures unread = figuresOf(m);
            // A score of none is the unread state.
            unread.score.reset();
            home->showFigures(unread);
            renderAndSave(&root, QStringLiteral("main-%1-%2-unread").arg(look.name(), size.name()));
            EXPECT_EQ(clippedTexts(&root), QStringList()) << look.name().toStdString() << " unread";

            // The health screen with its tab picker over the overview, whose content scrolls: the
            // window's frame as placed, the tab's content whole.
            m.state.go(Screen::health);
            m.state.setHealthTab(HealthTab::overview);
            settle();
            renderAndSave(&root, QStringLiteral("main-%1-%2-health").arg(look.name(), size.name()));
            auto* scroller = root.screenView()->findChild<Scroller*>();
            ASSERT_NE(scroller, nullptr);
            EXPECT_EQ(clippedTexts(scroller->area()->widget()), QStringList())
                << look.name().toStdString() << " health";
            EXPECT_EQ(clippedTexts(root.sidebar()), QStringList()) << look.name().toStdString() << " health";
            EXPECT_EQ(clippedTexts(root.toolbar()), QStringList()) << look.name().toStdString() << " health";
        }
    }
    useLook(false, false);
}

TEST(Render, MainWindowGivesItsContentTheLeastSizeBelowTheMenuBar)
{
    // The root view's own minimum is the least content size the window must show.
    const QSize least(RootView::kMinWidth, RootView::kMinHeight);
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        ViewModels m;
        ShellWindow window(QStringLiteral("main"));
        window.setMenuBar(makeMainMenu({}));
        auto* root = new RootView(m.context);
        window.setScrolledContent(root, least);
        window.contentArea()->setPalette(themedPalette(look.dark));

        // A large screen: the window at its least size shows the whole 980 × 640 below the menu bar.
        window.fitLeastSize(QSize(1920, 1080));
        window.resize(window.minimumSize());
        window.show();
        settle();
        EXPECT_EQ(window.contentArea()->viewport()->size(), least) << look.name().toStdString();
        EXPECT_EQ(root->size(), least);
        renderAndSave(&window, QStringLiteral("window-980x640-%1").arg(look.name()));
        EXPECT_EQ(clippedTexts(&window), QStringList()) << look.name().toStdString() << " 980 × 640";

        // A 1024 × 600 screen: the window fits it and the content scrolls down to its bottom.
        window.fitLeastSize(QSize(1024, 600));
        window.resize(1024, 600);
        settle();
        EXPECT_LE(window.height(), 600);
        EXPECT_EQ(root->height(), least.height());
        EXPECT_EQ(root->width(), window.contentArea()->viewport()->width());
        QScrollBar* bar = window.contentArea()->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        settle();
        // Scrolled to the end, the root's bottom edge maps onto the viewport's bottom edge, so
        // nothing is left below.
        const QPoint bottom = root->mapTo(window.contentArea()->viewport(), QPoint(0, root->height()));
        EXPECT_EQ(bottom.y(), window.contentArea()->viewport()->height());
        renderAndSave(&window, QStringLiteral("window-1024x600-%1").arg(look.name()));
        // Checked on the root, not the window, since the shorter window hides part of the root by
        // design.
        EXPECT_EQ(clippedTexts(root), QStringList()) << look.name().toStdString() << " 1024 × 600";
    }
    useLook(false, false);
}

TEST(Render, PopoverKeepsEveryText)
{
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        ViewModels m;
        // No sampler; one popover is shown once and refilled for each case.
        PopoverView popover(m.state, nullptr, m.defaults, {});
        popover.show();
        for (const bool busy : {false, true}) {
            DashboardFigures d = busy ? busyFigures() : figuresOf(m);
            if (busy)
                d.lastMessage = QStringLiteral("Đang quét… sẽ dọn ngay khi quét xong.");
            popover.showFigures(d, busy ? busyLive() : LiveFigures());
            // adjustSize after each refill lets the height follow the content while the width must
            // stay 340.
            popover.adjustSize();
            settle();
            renderAndSave(
                &popover,
                QStringLiteral("popover-%1%2").arg(look.name(), busy ? QStringLiteral("-busy") : QString()));
            EXPECT_EQ(popover.width(), 340);
            EXPECT_EQ(clippedTexts(&popover), QStringList()) << look.name().toStdString() << " busy " << busy;
            // Only for plain figures, since the busy ones carry Vietnamese to-do and message
            // strings set here.
            if (look.english && !busy) {
                EXPECT_EQ(vietnameseTexts(&popover), QStringList()) << look.name().toStdString();
            }
        }
        DashboardFigures unread = figuresOf(m);
        unread.score.reset();
        popover.showFigures(unread, LiveFigures());
        popover.adjustSize();
        settle();
        renderAndSave(&popover, QStringLiteral("popover-%1-unread").arg(look.name()));
        EXPECT_EQ(clippedTexts(&popover), QStringList()) << look.name().toStdString() << " unread";
    }
    useLook(false, false);
}

// The windows and panels of one size, whatever the main window's: laid out as their hosts lay
// them out (their own width, the height their texts need), in both looks and languages.
TEST(Render, FixedSizePanelsKeepEveryText)
{
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        ViewModels m;
        ShellServices services;
        // A fixed status text, so the settings window's rendering does not depend on the machine.
        services.loginStatus = [] { return QStringLiteral("—"); };
        AboutView about([] {});
        SettingsWindowView settings(m.prefs, services, [] {});
        // The same settings window with the extra false argument, rendered as settings-no-tray.
        SettingsWindowView settingsNoTray(
            m.prefs, services, [] {}, false);
        SettingsPanel panel(m.prefs);
        const std::pair<QWidget*, QString> panels[] = {{&about, QStringLiteral("about")},
                                                       {&settings, QStringLiteral("settings")},
                                                       {&settingsNoTray, QStringLiteral("settings-no-tray")},
                                                       {&panel, QStringLiteral("settings-panel")}};
        for (const auto& [w, name] : panels) {
            // Laid out as a host would: its hinted or minimum width, whichever is larger, and the
            // height its texts need at that width (from heightForWidth when it has one), at least
            // its minimum height.
            const int width = std::max(w->sizeHint().width(), w->minimumWidth());
            const int height = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
            w->resize(width, std::max(height, w->minimumHeight()));
            w->show();
            settle();
            const std::string what = name.toStdString() + ' ' + look.name().toStdString();
            renderAndSave(w, name + u'-' + look.name());
            EXPECT_EQ(clippedTexts(w), QStringList()) << what;
            // Panels are also checked for texts that overlap one another.
            EXPECT_EQ(overlappingTexts(w), QStringList()) << what;
            if (look.english) {
                EXPECT_EQ(vietnameseTexts(w), QStringList()) << what;
            }
        }
    }
    useLook(false, false);
}

TEST(Render, OnboardingPagesKeepEveryText)
{
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        OnboardingModel model;
        OnboardingView view(model);
        view.show();
        // Every page is checked for clipping, but images are saved only for the first, the fourth
        // (index 3) and the last; names count pages from 1.
        for (int page = 0; page < model.count(); ++page) {
            model.show(page);
            settle();
            if (page == 0 || page == model.count() - 1 || page == 3)
                renderAndSave(&view, QStringLiteral("onboarding-%1-%2").arg(look.name()).arg(page + 1));
            EXPECT_EQ(clippedTexts(&view), QStringList()) << look.name().toStdString() << " page " << page;
            if (look.english) {
                EXPECT_EQ(vietnameseTexts(&view), QStringList()) << look.name().toStdString();
            }
            // The paragraph takes two lines at most.
            int paragraphs = 0;
            // Visible wrapping labels count as paragraphs; each page must have exactly one, and
            // its height may not pass two lines rounded up, e.g. 34 for a 16.8 line.
            for (const TextLabel* label : view.findChildren<TextLabel*>()) {
                if (!label->style().wrap || !label->isVisible())
                    continue;
                ++paragraphs;
                const qreal line = QFontMetricsF(label->textFont()).height();
                EXPECT_LE(label->contentsRect().height(), std::ceil(2 * line))
                    << look.name().toStdString() << " page " << page + 1 << ": "
                    << label->text().toStdString();
            }
            EXPECT_EQ(paragraphs, 1) << look.name().toStdString() << " page " << page + 1;
        }
    }
    useLook(false, false);
}
