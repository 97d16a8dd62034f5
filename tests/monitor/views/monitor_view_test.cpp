/*
 * Tests MonitorView alone and inside the main window. busy() fills every figure with its widest
 * value and 150-sample histories, while bare() leaves everything but the thread count and RAM
 * total at their defaults. The first test feeds figures by hand to switch the temperature card
 * between its chart and no-reading forms. The second lets a Monitor read proc files from a
 * TempTree and tick, showing that widgets are updated rather than rebuilt. The render test shows
 * each figure set at every size and look and checks fit, scrollbars and text.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/rows.h"
#include "kit/views/spark.h"
#include "kit/views/text_label.h"
#include "monitor/monitor.h"
#include "monitor/views/monitor_view.h"
#include "shell/views/root_view.h"
#include "shell/views/shell_window.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t GiB = 1ull << 30;

// A laptop under load, with every reading at its widest.
MonitorFigures busy()
{
    // Histories cycle with periods 7, 5, 30, 11 and 3, so each spark gets a varied shape; the
    // values are the widest each card must fit, e.g. 127.5 of 128 GiB used and 1439 minutes, one
    // short of a day.
    MonitorFigures f;
    f.cpu = 1.0;
    f.processors = 128;
    for (int i = 0; i < 150; ++i) {
        f.cpuHistory << (i % 7) / 7.0;
        f.ramHistory << 0.5 + (i % 5) / 10.0;
        f.tempHistory << 70 + i % 30;
        f.downHistory << (i % 11) * 9e7;
        f.upHistory << (i % 3) * 2e7;
    }
    f.ramUsed = 127 * GiB + GiB / 2;
    f.ramApp = 100 * GiB + GiB / 3;
    f.ramWired = 20 * GiB;
    f.ramCompressed = 7 * GiB;
    f.ramTotal = 128 * GiB;
    f.tempC = 104.4;
    f.tempSource = QStringLiteral("SMC TC0P");
    f.fanRPM = 12345;
    f.netDown = 987'600'000;
    f.netUp = 123'400'000;
    f.netIface = QStringLiteral("enx00e04c680001");
    f.batteryPercent = 100;
    f.batteryCharging = true;
    f.batteryMinutesLeft = 1439;
    f.ssdFree = 1'234'000'000'000;
    f.ssdTotal = 8'000'000'000'000;
    return f;
}

// A desktop in a virtual machine: no sensor, no fan, no battery, no traffic, no disk total.
MonitorFigures bare()
{
    MonitorFigures f;
    f.processors = 2;
    f.ramTotal = 4 * GiB;
    return f;
}

} // namespace

TEST(MonitorView, TheTemperatureCardHasTwoForms)
{
    useLook(false, false);
    MonitorView v(nullptr, 8);
    v.resize(700, 900);
    v.show();

    // With no temperature the no-reading card takes the chart's place, without a fan line, and the
    // readings list has three rows.
    MonitorFigures f = bare();
    v.showFigures(f);
    settle();
    EXPECT_FALSE(v.tempCard().card->isVisible());
    EXPECT_TRUE(v.noTempCard()->isVisible());
    EXPECT_FALSE(v.noTempFan()->isVisible()); // no fan either
    EXPECT_EQ(v.readings()->count(), 3);
    EXPECT_EQ(v.downLabel()->text(), QStringLiteral("↓ 0 B/s"));
    EXPECT_EQ(v.downSpark()->values(), QList<double>());
    EXPECT_EQ(v.cpuCard().value->text(), QStringLiteral("0%"));

    // A fan speed alone shows on the no-reading card, grouped with a dot.
    f.fanRPM = 1850;
    v.showFigures(f);
    settle();
    EXPECT_TRUE(v.noTempFan()->isVisible());
    EXPECT_EQ(v.noTempFan()->text(), QStringLiteral("Quạt 1.850 vòng/phút"));

    // A reading: the chart, orange from 85 °C.
    f.tempC = 85.0;
    f.tempHistory = {80, 85};
    v.showFigures(f);
    settle();
    EXPECT_TRUE(v.tempCard().card->isVisible());
    EXPECT_FALSE(v.noTempCard()->isVisible());
    EXPECT_EQ(v.tempCard().value->text(), QStringLiteral("85°C"));
    EXPECT_EQ(v.tempCard().spark->color(), Tone(Theme::orange()));
    f.tempC = 84.9;
    v.showFigures(f);
    EXPECT_EQ(v.tempCard().spark->color(), Tone(Theme::green2()));
}

TEST(MonitorView, EachTickRefreshesInPlace)
{
    useLook(false, false);
    TempTree tree;
    // Minimal proc files under the tree root, and an empty sys/class/net, so no interfaces are
    // listed.
    tree.write(QStringLiteral("proc/stat"), "cpu  100 0 100 800 0 0 0 0 0 0\n");
    tree.write(QStringLiteral("proc/meminfo"), "MemTotal: 16000000 kB\nAnonPages: 4000000 kB\n");
    tree.mkdir(QStringLiteral("sys/class/net"));
    Monitor::Sources sources;
    sources.root = tree.root();
    Monitor monitor(sources);
    // The 4 passed here appears as the thread count in the CPU card's subtitle.
    MonitorView v(&monitor, 4);
    v.show();
    settle();

    // The child widget list and readings pointer are kept to compare after the ticks.
    const QList<QWidget*> before = v.findChildren<QWidget*>();
    const Rows* rows = v.readings();
    tree.write(QStringLiteral("proc/stat"), "cpu  300 0 100 1000 0 0 0 0 0 0\n");
    monitor.tick();
    monitor.tick();
    settle();
    EXPECT_EQ(v.findChildren<QWidget*>(), before); // nothing rebuilt, so hover stays where it is
    EXPECT_EQ(v.readings(), rows);
    // The shown value must equal the rules' formatting of whatever the monitor computed, so the
    // test needs no CPU figure of its own.
    EXPECT_EQ(v.cpuCard().value->text(), MonitorRules::cpuValue(monitor.cpu()));
    EXPECT_EQ(v.cpuCard().sub->text(), QStringLiteral("4 luồng xử lý"));
    EXPECT_TRUE(v.ramCard().value->text().endsWith(QStringLiteral(" / 16 GB"))); // installed, not MemTotal
}

// In the main window at every size: the screen fits, the window itself never scrolls.
TEST(Render, MonitorScreenAtEverySize)
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            ViewModels m;
            ShellWindow window(QStringLiteral("main"));
            auto* root = new RootView(m.context);
            // The root goes in as scrolled content with RootView's minimum size; the checks below
            // require the root to match the window and no scrollbar to show.
            window.setScrolledContent(root, QSize(RootView::kMinWidth, RootView::kMinHeight));
            window.resize(size.width, size.height);
            window.show();
            m.state.go(Screen::monitor);
            settle();
            auto* view = qobject_cast<MonitorView*>(root->screenView());
            ASSERT_NE(view, nullptr);
            // bare() with batteryPresent set gives a battery that reports no level.
            MonitorFigures unread = bare(); // a battery installed that gives no level
            unread.batteryPresent = true;
            for (const auto& [name, figures] :
                 {std::pair{QStringLiteral("busy"), busy()}, std::pair{QStringLiteral("bare"), bare()},
                  std::pair{QStringLiteral("unread-battery"), unread}}) {
                view->showFigures(figures);
                settle();
                renderAndSave(&window,
                              QStringLiteral("monitor-%1-%2-%3").arg(look.name(), name, size.name()));
                const std::string what =
                    look.name().toStdString() + " " + name.toStdString() + " " + size.name().toStdString();
                EXPECT_EQ(root->size(), QSize(size.width, size.height)) << what;
                EXPECT_FALSE(window.contentArea()->verticalScrollBar()->isVisible()) << what;
                EXPECT_FALSE(window.contentArea()->horizontalScrollBar()->isVisible()) << what;
                EXPECT_EQ(clippedTexts(&window), QStringList()) << what;
                EXPECT_EQ(overlappingTexts(view), QStringList()) << what;
                if (look.english) {
                    EXPECT_EQ(vietnameseTexts(view), QStringList()) << what;
                }
            }
        }
    }
    // Restores the default look for later tests.
    useLook(false, false);
}
