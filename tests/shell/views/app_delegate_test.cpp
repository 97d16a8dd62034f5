/*
 * Tests the application delegate's launch, quit, window, menu, status-title and share-image
 * behaviour, with every outside service replaced by fixture hooks. AppDelegateTest::make fills an
 * AppDelegate::Config with short timings, in-memory Vietnamese preferences, a temporary home and
 * hooks that write into Calls, then builds the AppState and the delegate. Tests then call
 * didFinishLaunching or willTerminate and check three things: the recorded calls, the widgets, and
 * the lines written to the launch log in a temporary folder. Log reading drops time stamps, and
 * withoutFrames drops window geometry, so the expected lines do not depend on the clock or the
 * screen.
 */
#include "foundation/job.h"
#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "foundation/maker_links.h"
#include "kit/theme.h"
#include "kit/views/aux_windows.h"
#include "kit/views/control_look.h"
#include "platform/file_write.h"
#include "platform/latest_writer.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"
#include "shell/prefs.h"
#include "shell/views/app_delegate.h"
#include "shell/views/settings_window_view.h"
#include "shell/views/shell_window.h"
#include "shell/views/status_item.h"
#include "shell/views/themed.h"
#include "test_support.h"
#include "usedmac/color_test_window.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Vietnamese, whatever the machine's languages.
struct VietnameseStore : MemoryDefaults {
    VietnameseStore() { setValue(Prefs::kLanguage.key(), QStringLiteral("vi")); }
};

// What the delegate asked of the other subsystems, in order.
struct Calls {
    QStringList order;
    // This stays empty until loadTools runs, so a test can tell "never called" apart from a false
    // flag.
    std::optional<bool> scanFiles;
    // Counts the requests to quit, so tests can check that quitting happened exactly once, or not
    // at all.
    int terminate = 0;
    QList<QUrl> opened;
    QStringList revealed;
    // The callback the delegate registered through onAlertsChange; tests call it to act as if the
    // alerts had changed.
    std::function<void()> alertsChanged;
};

class AppDelegateTest : public ::testing::Test {
protected:
    // The log is started in the temporary folder before each test, which is what logLines and
    // waitForLine read.
    void SetUp() override { LaunchLog::start(logs.root()); }

    void TearDown() override
    {
        // The delegate is given a raw pointer to appState, so the delegate must be destroyed
        // first.
        delegate.reset();
        appState.reset();
        // A rescan still running calls this fixture's scan: let it end before the fixture goes.
        Jobs::pool()->waitForDone(10000);
        // The onboarding widget is created without a parent in the showOnboarding hook, so the
        // fixture has to delete it.
        delete onboarding;
        // The log, the look and the language are global, so each is reset for the next test.
        LaunchLog::stopForTesting();
        Ink::setDark(false);
        Lang::setEn(false);
    }

    // What each rescan reads: nothing to score unless a test says otherwise.
    std::function<HealthReport()> scan = [] { return HealthReport::placeholder(); };

    // Builds the delegate and keeps ownership of it in the fixture. Calling make again replaces
    // both the state and the delegate.
    AppDelegate& make(LaunchOptions options = {}, bool tray = false)
    {
        AppDelegate::Config c;
        c.options = options;
        c.trayAvailable = tray;
        // Delays are in seconds: 0.15 here becomes the 150 ms watchdog interval that the launch
        // test checks.
        c.timing.watchdogDelay = 0.15;
        c.timing.onboardingDelay = 0.02;
        c.prefs = &prefs;
        c.defaults = &store;
        c.monitor = &monitor;
        // As the program does: the preferences applied, then the state built.
        prefs.apply();
        // The scan lambda calls the scan member through this, so a test that reassigns scan,
        // before or after make, changes what rescans return.
        appState = std::make_unique<AppState>(
            HealthReport::placeholder(), &monitor, Cleaner{JunkLayout::forMacHome(home.root()), false},
            [this] { return scan(); }, store);
        c.state = appState.get();
        ShellServices& s = c.services;
        // Does nothing unless a test has set cleanup.
        s.cleanupSpeedTests = [this] {
            if (cleanup)
                cleanup();
        };
        // Records the call and its scanFiles flag, so tests can check the start order and that a
        // no-file-scan option reaches this hook.
        s.loadTools = [this](AppState&, bool scanFiles) {
            calls.order << QStringLiteral("loadTools");
            calls.scanFiles = scanFiles;
        };
        s.onAlertsChange = [this](std::function<void()> changed) {
            calls.order << QStringLiteral("onAlertsChange");
            calls.alertsChanged = std::move(changed);
        };
        s.startAlerts = [this](AppState&) { calls.order << QStringLiteral("startAlerts"); };
        // Returns the fixture's alerts as they are when called, so a test can change alerts and
        // then fire alertsChanged.
        s.alerts = [this] { return alerts; };
        s.notify = [] { return false; };
        s.loginStatus = [] { return QStringLiteral("Đang bật"); };
        c.contents = [this](AppState&, Monitor&, const ShellActions&) {
            WindowContents w = placeholderContents();
            w.onboardingNeeded = [this] { return onboardingNeeded; };
            // The 720 × 500 onboarding widget is created and registered under "onboarding" only on
            // the first call; later calls just show it again. Each call is logged, so tests can
            // count them.
            w.showOnboarding = [this] {
                calls.order << QStringLiteral("showOnboarding");
                if (!onboarding) {
                    onboarding = new QWidget;
                    onboarding->resize(720, 500);
                    AuxWindows::insert(QStringLiteral("onboarding"), onboarding);
                }
                onboarding->show();
            };
            return w;
        };
        c.openUrl = [this](const QUrl& url) { calls.opened << url; };
        c.terminate = [this] { ++calls.terminate; };
        c.reveal = [this](const QString& path) { calls.revealed << path; };
        // Returns whatever desktop holds at the time of the call, so the share test can point it
        // at a folder, at a file, or at nothing.
        c.desktopFolder = [this] { return desktop; };
        delegate = std::make_unique<AppDelegate>(std::move(c));
        return *delegate;
    }

    // The log's lines after the two start lines, without their time stamps.
    QStringList logLines() const
    {
        QStringList out;
        const QStringList lines =
            QString::fromUtf8(readAll(logs.path(QStringLiteral("launch.log")))).split(u'\n');
        // Empty lines are skipped, among them the last piece that split leaves after the final
        // newline.
        for (qsizetype i = 2; i < lines.size(); ++i)
            if (!lines[i].isEmpty())
                out << lines[i].mid(25);
        return out;
    }

    // Re-reads the whole log on each poll, while qWaitFor keeps handling events, until some line
    // starts with prefix. It returns false on timeout, so the ASSERT_TRUE around it fails.
    bool waitForLine(const QString& prefix, int ms = 3000) const
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = logLines();
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const QString& l) { return l.startsWith(prefix); });
            },
            ms);
    }

    TempTree logs;
    TempTree home;
    VietnameseStore store;
    Prefs prefs{store, nullptr, nullptr};
    Monitor monitor;
    Calls calls;
    std::function<void()> cleanup; // the left-over speed-test files, on a pool thread
    QList<StatusAlert> alerts;
    bool onboardingNeeded = false;
    QWidget* onboarding = nullptr;
    QString desktop;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<AppDelegate> delegate;
};

// Cuts each line at ", frame " or at "frame {{", whichever it meets, so geometry that depends on
// the screen drops out of the comparison. For example, a line ending ", frame {{0, 0}, {980,
// 640}}" compares as the text before it.
QStringList withoutFrames(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l.section(QStringLiteral(", frame "), 0, 0).section(QStringLiteral("frame {{"), 0, 0);
    return out;
}

} // namespace

// A part the program forgot to hand in stops it at once with a message, in every build.
TEST(AppDelegateDeathTest, AMissingPartStopsTheProgram)
{
    // The threadsafe style runs each death check in a fresh run of the test binary, which is
    // needed once threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MemoryDefaults store;
    Prefs prefs{store, nullptr, nullptr};
    Monitor monitor;
    AppState state{HealthReport::placeholder(), &monitor,
                   Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                   [] { return HealthReport::placeholder(); }, store};
    const std::function<void(AppDelegate::Config&)> drops[] = {
        [](AppDelegate::Config& c) { c.prefs = nullptr; },
        [](AppDelegate::Config& c) { c.defaults = nullptr; },
        [](AppDelegate::Config& c) { c.monitor = nullptr; },
        [](AppDelegate::Config& c) { c.state = nullptr; },
    };
    // Each pass builds a complete config and then nulls just one pointer, so each death is caused
    // by that one missing part.
    for (const auto& drop : drops) {
        AppDelegate::Config c;
        c.prefs = &prefs;
        c.defaults = &store;
        c.monitor = &monitor;
        c.state = &state;
        drop(c);
        EXPECT_DEATH(AppDelegate{std::move(c)}, "a part of the program is missing");
    }
}

TEST_F(AppDelegateTest, ANormalStartLogsItsLinesInOrderAndStartsEverything)
{
    AppDelegate& d = make();
    d.didFinishLaunching();
    // The sequence has returned: the monitor has not started yet, the window stands.
    ASSERT_NE(d.window(), nullptr);
    EXPECT_TRUE(d.window()->isVisible());
    EXPECT_EQ(d.window()->objectName(), QStringLiteral("kelvaro.main"));
    // The content area below the menu bar keeps 980 × 640; the window fits the screen (the test
    // screen is smaller, so the content scrolls there).
    ASSERT_NE(d.window()->contentArea(), nullptr);
    EXPECT_EQ(d.window()->contentArea()->widget()->minimumSize(), QSize(980, 640));
    const QSize screen = d.window()->screen()->availableGeometry().size();
    EXPECT_LE(d.window()->minimumWidth(), screen.width());
    EXPECT_LE(d.window()->minimumHeight(), screen.height());
    EXPECT_LE(d.window()->height(), screen.height());
    EXPECT_EQ(d.policy(), AppDelegate::Policy::regular);
    // No monitor tick yet when didFinishLaunching returns. The monitor starts later, and the test
    // sees at least one tick once the log reports "ok".
    EXPECT_EQ(d.monitor().tickCount(), 0);
    EXPECT_EQ(calls.order, QStringList({"loadTools", "onAlertsChange", "startAlerts"}));
    EXPECT_EQ(calls.scanFiles, true);
    ASSERT_NE(d.rescanTimer(), nullptr);
    // 10800 s is three hours between rescans.
    EXPECT_EQ(d.rescanTimer()->interval(), 10800 * 1000);
    EXPECT_TRUE(d.rescanTimer()->isActive());
    // Both run on exact times, not on a coarse timer that may fire 5 % early.
    EXPECT_EQ(d.rescanTimer()->timerType(), Qt::PreciseTimer);
    ASSERT_NE(d.watchdogTimer(), nullptr);
    EXPECT_EQ(d.watchdogTimer()->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(d.watchdogTimer()->isSingleShot());
    // 150 ms is the 0.15 s watchdogDelay set in make.
    EXPECT_EQ(d.watchdogTimer()->interval(), 150);

    ASSERT_TRUE(waitForLine(QStringLiteral("ok: ")));
    const QString noTray = QStringLiteral("no system tray here: no status item, popover or live figures; "
                                          "closing the main window quits");
    // "window shown" is expected twice, in that place between the tray notice and the monitor
    // start.
    EXPECT_EQ(withoutFrames(logLines()),
              QStringList({"did finish launching", noTray, "window shown (visible=true",
                           "window shown (visible=true", "monitor started", "ok: window visible after 3 s"}));
    // The final "ok" line must end with a frame whose origin may be negative, as on a second
    // screen left of the main one.
    EXPECT_TRUE(logLines().last().contains(
        QRegularExpression(QStringLiteral(R"(frame \{\{-?\d+, -?\d+\}, \{\d+, \d+\}\}$)"))));
    EXPECT_GE(d.monitor().tickCount(), 1);

    d.willTerminate();
    d.willTerminate(); // the quit sequence runs once
    EXPECT_EQ(logLines().last(), QStringLiteral("quit"));
    EXPECT_EQ(logLines().count(QStringLiteral("quit")), 1);
}

TEST_F(AppDelegateTest, TheQuitWaitsForTheSpeedTestCleanUp)
{
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    cleanup = [&] {
        // started shows the clean-up was launched during start-up. The loop then holds the thread
        // for up to 500 × 10 ms = 5 s, until release is set.
        started = true;
        for (int i = 0; i < 500 && !release; ++i)
            QThread::msleep(10);
        finished = true;
    };
    AppDelegate& d = make();
    d.didFinishLaunching();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    EXPECT_FALSE(finished);
    // The clean-up ends only after the quit has begun waiting for it.
    std::thread releaser([&] {
        QThread::msleep(200);
        release = true;
    });
    d.willTerminate();
    EXPECT_TRUE(finished);
    releaser.join();
}

TEST_F(AppDelegateTest, TheQuitWaitsForTheStoresLastWrite)
{
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    QByteArray written;
    // The writer function blocks the same way as the clean-up above. The write is queued after the
    // delegate is made, and only the bytes it finally receives are checked.
    LatestWriter file(QStringLiteral("preferences"), home.path(QStringLiteral("preferences.json")),
                      "test quit writes", [&](const QString&, const QByteArray& bytes) {
                          started = true;
                          for (int i = 0; i < 500 && !release; ++i)
                              QThread::msleep(10);
                          written = bytes;
                          return WriteResult();
                      });
    AppDelegate& d = make();
    file.write("dark");
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    // The write ends only after the quit has begun waiting for it.
    std::thread releaser([&] {
        QThread::msleep(200);
        release = true;
    });
    d.willTerminate();
    EXPECT_EQ(written, "dark");
    releaser.join();
}

TEST_F(AppDelegateTest, MenubarOnlyWithoutATraySaysSoAndShowsTheWindow)
{
    // With noFileScan, the loadTools hook must receive false.
    AppDelegate& d = make({.menubarOnly = true, .noFileScan = true});
    d.didFinishLaunching();
    EXPECT_EQ(calls.scanFiles, false);
    ASSERT_NE(d.window(), nullptr);
    EXPECT_TRUE(d.window()->isVisible());
    ASSERT_TRUE(waitForLine(QStringLiteral("ok: ")));
    const QStringList lines = withoutFrames(logLines());
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("did finish launching"));
    EXPECT_EQ(
        lines[1],
        QStringLiteral("--menubar-only: no system tray here, showing the main window; closing it quits"));
    // The missing tray is reported once, in the menubar-only wording rather than the general one.
    EXPECT_EQ(lines.filter(QStringLiteral("no system tray")).size(), 1); // said once
    EXPECT_EQ(lines.count(QStringLiteral("window shown (visible=true")), 2);
}

// A delegate gone before the loop ran never started its monitor, and the log does not say so.
TEST_F(AppDelegateTest, ADelegateGoneBeforeTheLoopRanLogsNoMonitorStart)
{
    make().didFinishLaunching();
    delegate.reset();
    // Events run after the delegate is gone must not log a monitor start.
    runEventsFor(50);
    EXPECT_FALSE(logLines().contains(QStringLiteral("monitor started")));
}

TEST_F(AppDelegateTest, MenubarOnlyWithATrayShowsNoWindowUntilAsked)
{
    AppDelegate& d = make({.menubarOnly = true}, true);
    d.didFinishLaunching();
    EXPECT_EQ(d.window(), nullptr);
    EXPECT_EQ(d.policy(), AppDelegate::Policy::accessory);
    EXPECT_TRUE(d.hasStatusItem());
    EXPECT_EQ(calls.scanFiles, true);
    // With a tray and menubarOnly, the log has only these two lines. The short extra wait gives
    // any later line time to appear before the comparison.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logLines().size() >= 2; }, 10000));
    QTest::qWait(50);
    const QStringList lines = logLines();
    EXPECT_EQ(lines, QStringList({"did finish launching", "monitor started"}));

    d.openMainWindow();
    ASSERT_NE(d.window(), nullptr);
    EXPECT_TRUE(d.window()->isVisible());
    EXPECT_EQ(d.policy(), AppDelegate::Policy::regular);

    // With a status item, closing the last window keeps the program running, without a window.
    d.window()->close();
    // Closing the window switches the policy back to accessory, and the program is not asked to
    // quit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.policy() == AppDelegate::Policy::accessory; }, 10000));
    EXPECT_EQ(calls.terminate, 0);
}

TEST_F(AppDelegateTest, TheWatchdogShowsAHiddenWindowAgainOnce)
{
    AppDelegate& d = make();
    d.didFinishLaunching();
    // The window is hidden before the 150 ms watchdog fires, so the watchdog has to show it again,
    // and the "ok" line never appears.
    d.window()->hide();
    ASSERT_TRUE(waitForLine(QStringLiteral("watchdog: ")));
    EXPECT_TRUE(d.window()->isVisible());
    const QStringList lines = withoutFrames(logLines());
    EXPECT_EQ(
        lines.mid(lines.indexOf(QStringLiteral("watchdog: main window not visible → showing again"))),
        QStringList({"watchdog: main window not visible → showing again", "window shown (visible=true"}));
    EXPECT_FALSE(lines.contains(QStringLiteral("ok: window visible after 3 s")));
}

TEST_F(AppDelegateTest, AnOpenOnboardingWindowSatisfiesTheWatchdog)
{
    onboardingNeeded = true;
    AppDelegate& d = make();
    d.didFinishLaunching();
    // Onboarding is visible before the main window is hidden; its visibility alone must satisfy
    // the watchdog, so the main window stays hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return onboarding && onboarding->isVisible(); }, 10000));
    d.window()->hide();
    ASSERT_TRUE(waitForLine(QStringLiteral("ok: "))) << logLines().join(u'\n').toStdString();
    EXPECT_FALSE(d.window()->isVisible());
    EXPECT_EQ(calls.order.count(QStringLiteral("showOnboarding")), 1);
}

TEST_F(AppDelegateTest, WithoutATrayClosingTheLastWindowEndsTheProgram)
{
    AppDelegate& d = make();
    d.didFinishLaunching();
    d.showSettings();
    QWidget* settings = AuxWindows::find(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());

    int closedColourTests = 0;
    // The counter is bumped when the colour test window's current job is stopped, which closing
    // the main window must do exactly once.
    d.state()->colorTestWindow().setCurrent([&] { ++closedColourTests; });
    d.window()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedColourTests == 1; },
                                10000)); // closing a window stops the checklist's work
    QTest::qWait(20);
    EXPECT_EQ(calls.terminate, 0); // the settings window is still open
    EXPECT_EQ(d.policy(), AppDelegate::Policy::regular);

    settings->close();
    // Only when the last window, the settings window, closes is quitting requested.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.terminate == 1; }, 10000));
}

TEST_F(AppDelegateTest, SettingsAndAboutOpenOnceAndFollowTheLanguage)
{
    AppDelegate& d = make();
    d.didFinishLaunching();
    prefs.setShowSettings(true);
    d.showSettings();
    EXPECT_FALSE(prefs.showSettings()); // the toolbar's panel closes
    QWidget* settings = AuxWindows::find(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    d.showSettings();
    // A second showSettings returns the same window rather than a new one.
    EXPECT_EQ(AuxWindows::find(QStringLiteral("settings")), settings);
    EXPECT_EQ(settings->objectName(), QStringLiteral("kelvaro.settings"));
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Cài đặt Kelvaro"));
    // The whole settings view shows, at its own height.
    EXPECT_GE(settings->height(), SettingsWindowView::kHeight);
    EXPECT_NE(settings->findChild<SettingsWindowView*>(), nullptr);

    d.showAbout();
    QWidget* about = AuxWindows::find(QStringLiteral("about"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Giới thiệu Kelvaro"));

    // Switching the language retitles the windows and menus already open, without reopening them.
    prefs.setLang(AppLang::en);
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Kelvaro Settings"));
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Kelvaro"));
    EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Kelvaro"));
    ASSERT_NE(d.mainMenu(), nullptr);
    // Index 1 is the second top-level menu, after the application menu.
    EXPECT_EQ(d.mainMenu()->actions().at(1)->text(), QStringLiteral("File"));

    // Rebuilt in English, the settings view still shows whole.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return settings->findChild<SettingsWindowView*>() != nullptr &&
                   settings->findChild<SettingsWindowView*>()->isVisible();
        },
        1000));
    QTest::qWait(10);
    auto* view = settings->findChild<SettingsWindowView*>();
    EXPECT_GE(settings->height(), view->heightForWidth(SettingsWindowView::kWidth));
}

TEST_F(AppDelegateTest, TheMenuBarAndItsMenusFollowTheLook)
{
    AppDelegate& d = make();
    d.didFinishLaunching();
    // Both directions are checked, dark then light, so the palette follows a change rather than
    // only the start-up look.
    for (const AppLook look : {AppLook::dark, AppLook::light}) {
        prefs.setLook(look);
        const QColor window = themedPalette(look == AppLook::dark).color(QPalette::Window);
        const QColor text = themedPalette(look == AppLook::dark).color(QPalette::WindowText);
        QMenuBar* bar = d.mainMenu();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->palette().color(QPalette::Window), window);
        EXPECT_EQ(bar->palette().color(QPalette::WindowText), text);
        const QList<QMenu*> menus = bar->findChildren<QMenu*>();
        ASSERT_FALSE(menus.isEmpty());
        for (QMenu* m : menus)
            EXPECT_EQ(m->palette().color(QPalette::Active, QPalette::Window), window)
                << m->title().toStdString();
    }
}

TEST_F(AppDelegateTest, StartedDarkTheMenuBarAndItsMenusAreDarkFromTheFirstFrame)
{
    prefs.setLook(AppLook::dark); // the stored look at launch
    AppDelegate& d = make();
    d.didFinishLaunching();
    QMenuBar* bar = d.window()->menuBar();
    ASSERT_EQ(bar, d.mainMenu());
    const QPalette dark = themedPalette(true);
    // What is drawn, not only what is set: the bar's empty end and each menu's body.
    const auto drawnDark = [](QWidget& w) {
        const QImage image = w.grab().toImage();
        // Samples one pixel 3 px from the right edge at half height. QColor lightness runs from 0
        // to 255, so under 80 means a dark colour was actually drawn.
        return !image.isNull() && image.pixelColor(image.width() - 3, image.height() / 2).lightness() < 80;
    };
    EXPECT_EQ(bar->palette().color(QPalette::Window), dark.color(QPalette::Window));
    EXPECT_TRUE(drawnDark(*bar));
    const QList<QMenu*> menus = bar->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (QMenu* m : menus) {
        EXPECT_EQ(m->palette().color(QPalette::Window), dark.color(QPalette::Window))
            << m->title().toStdString();
        EXPECT_TRUE(drawnDark(*m)) << m->title().toStdString();
    }
}

TEST_F(AppDelegateTest, TheMainMenuHasEveryItemKeyAndTarget)
{
    AppDelegate& d = make();
    d.didFinishLaunching();
    QMenuBar* bar = d.mainMenu();
    ASSERT_NE(bar, nullptr);
    QStringList shown;
    for (QAction* top : bar->actions()) {
        QStringList items;
        for (QAction* a : top->menu()->actions()) {
            if (a->isSeparator()) {
                items << QStringLiteral("—");
                continue;
            }
            // A shortcut comes from the action's key sequence. When the text holds a tab, the part
            // after the tab is shown in brackets instead; for example, the File menu's quit item
            // shows as "Thoát (Ctrl+Q)".
            QString key = a->shortcut().toString(QKeySequence::PortableText);
            const QString title = a->text().section(u'\t', 0, 0);
            if (a->text().contains(u'\t'))
                key = QStringLiteral("(") + a->text().section(u'\t', 1) + u')';
            items << (key.isEmpty() ? title : title + u' ' + key);
        }
        shown << top->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | "));
    }
    // Only the host of the maker's site is used, so the expected titles do not depend on the rest
    // of the address.
    const QString site = makerSiteURL().host();
    EXPECT_EQ(
        shown,
        QStringList({
            QStringLiteral("Kelvaro: Giới thiệu Kelvaro | — | Trang chủ %1 | Ứng dụng khác từ %1… | — | "
                           "Cài đặt… Ctrl+, | — | Ẩn Kelvaro Ctrl+H | — | Thoát Kelvaro Ctrl+Q")
                .arg(site),
            QStringLiteral("Tệp: Mở cửa sổ Kelvaro Ctrl+0 | — | Đóng cửa sổ Ctrl+W | — | Thoát (Ctrl+Q)"),
            QStringLiteral("Sửa: Hoàn tác Ctrl+Z | Làm lại Ctrl+Shift+Z | — | Cắt Ctrl+X | Sao chép "
                           "Ctrl+C | Dán Ctrl+V | Chọn tất cả Ctrl+A"),
            QStringLiteral("Cửa sổ: Thu nhỏ Ctrl+M | Phóng to | — | Đưa tất cả ra trước"),
            QStringLiteral("Trợ giúp: Giới thiệu tính năng | — | Trang chủ %1 | Ứng dụng khác từ %1…")
                .arg(site),
        }));

    // The delegate's items reach it.
    auto find = [&](const QString& title) -> QAction* {
        for (QMenu* m : bar->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->text().section(u'\t', 0, 0) == title)
                    return a;
        return nullptr;
    };
    find(QStringLiteral("Trang chủ ") + site)->trigger();
    find(QStringLiteral("Ứng dụng khác từ ") + site + QStringLiteral("…"))->trigger();
    ASSERT_EQ(calls.opened.size(), 2);
    // Each link carries the query that tags where it was opened from; the second link points at
    // the site's apps page.
    EXPECT_EQ(calls.opened[0].toString(),
              QStringLiteral("https://%1/?utm_source=kelvaro&utm_medium=app").arg(site));
    EXPECT_EQ(calls.opened[1].toString(),
              QStringLiteral("https://%1/apps?utm_source=kelvaro&utm_medium=app").arg(site));
    find(QStringLiteral("Giới thiệu tính năng"))->trigger();
    EXPECT_TRUE(calls.order.contains(QStringLiteral("showOnboarding")));
    // Only the File menu's item has exactly this title before its tab, so this triggers the quit
    // item there, which must request quitting once.
    find(QStringLiteral("Thoát"))->trigger();
    EXPECT_EQ(calls.terminate, 1);
}

// Hiding leaves a way back: the status item where there is a tray, else the task list, where the
// windows stay minimised.
TEST_F(AppDelegateTest, HidingTheProgramLeavesAWayBack)
{
    for (const bool tray : {false, true}) {
        AppDelegate& d = make({}, tray);
        d.didFinishLaunching();
        d.showSettings();
        QWidget* settings = AuxWindows::find(QStringLiteral("settings"));
        ASSERT_NE(settings, nullptr);
        QAction* hide = nullptr;
        // The hide item is looked for in the first top-level menu only, by its exact text.
        for (QAction* a : d.mainMenu()->actions().first()->menu()->actions())
            if (a->text() == QStringLiteral("Ẩn Kelvaro"))
                hide = a;
        ASSERT_NE(hide, nullptr);
        hide->trigger();
        for (QWidget* w : {static_cast<QWidget*>(d.window()), settings}) {
            // With a tray, both windows are hidden outright. Without one they are minimised but
            // still count as visible, so the task list still lists them.
            EXPECT_EQ(w->isVisible(), !tray) << tray;
            EXPECT_EQ(w->isMinimized(), !tray) << tray;
        }
        ASSERT_EQ(d.hasStatusItem(), tray);
        if (tray) {
            QMenu* menu = d.statusItem()->menu();
            // The status menu is filled when it is about to show, so the signal is emitted before
            // its items are read.
            Q_EMIT menu->aboutToShow();
            ASSERT_FALSE(menu->actions().isEmpty());
            EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Mở Kelvaro"));
            menu->actions().first()->trigger();
        } else {
            d.openMainWindow();
        }
        EXPECT_TRUE(d.window()->isVisible()) << tray;
        EXPECT_FALSE(d.window()->isMinimized()) << tray;
        QTest::qWait(20);
        EXPECT_EQ(calls.terminate, 0) << tray;
        settings->close();
        // The delegate and state are dropped at the end of each pass, in the same order as
        // TearDown, so the next pass's make starts from nothing.
        delegate.reset();
        appState.reset();
    }
}

TEST_F(AppDelegateTest, TheStatusTitleFollowsTheAlerts)
{
    AppDelegate& d = make();
    d.didFinishLaunching();
    d.updateStatusTitle();
    EXPECT_FALSE(d.statusTitle().dot);
    // With no alerts, the title carries no dot and only the CPU reading.
    EXPECT_EQ(d.statusTitle().plain(), QStringLiteral(" CPU 0%"));

    alerts = {{Level::warn, QStringLiteral("Ổ gần đầy")}, {Level::bad, QStringLiteral("Máy nóng")}};
    ASSERT_TRUE(calls.alertsChanged);
    calls.alertsChanged();
    // Given one warning and one bad alert, the dot takes the more severe level, and the tooltip
    // joins the alert texts with newlines.
    EXPECT_EQ(d.statusTitle().dot, Level::bad);
    EXPECT_EQ(d.statusTitle().toolTip, QStringLiteral("Ổ gần đầy\nMáy nóng"));
}

TEST_F(AppDelegateTest, TheShareImageIsANewLightFileEveryTime)
{
    TempTree folder;
    desktop = folder.root();
    // The scan is replaced so that the first rescan ends the placeholder and yields a known score.
    scan = [] {
        HealthReport r = HealthReport::placeholder();
        r.ssd.smartStatus = QStringLiteral("Verified");
        return r;
    };
    AppDelegate& d = make();
    d.didFinishLaunching();
    AppState& state = *d.state();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state.reportIsPlaceholder(); }, 5000));
    const QString score = QString::number(*state.report().knownScore());

    // The interface is dark, but the saved image is light, as its white corner pixel at (4, 4)
    // shows.
    Ink::setDark(true);
    EXPECT_EQ(state.shareImage().text(), QStringLiteral("Đã lưu ảnh ra Desktop"));
    EXPECT_TRUE(Ink::dark()); // the interface stays dark
    EXPECT_EQ(state.shareImage().text(), QStringLiteral("Đã lưu ảnh ra Desktop"));
    const QString first = folder.path(QStringLiteral("Kelvaro-%1-diem.png").arg(score));
    // The second save of the same score gets a "-2" suffix instead of overwriting the first file;
    // both are revealed in order.
    const QString second = folder.path(QStringLiteral("Kelvaro-%1-diem-2.png").arg(score));
    EXPECT_EQ(calls.revealed, QStringList({first, second}));
    const QImage image(first);
    EXPECT_EQ(image.width(), 1040);
    EXPECT_GT(image.height(), 400);
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white));

    // Without a desktop folder, no text comes back.
    desktop.clear();
    EXPECT_TRUE(state.shareImage().isEmpty());

    // A folder that cannot take the file: failure, and nothing left behind.
    desktop = folder.write(QStringLiteral("not-a-folder"), "x");
    const ShownText failed = state.shareImage();
    EXPECT_EQ(failed.text(), u8("Không tạo được ảnh: một phần của đường dẫn không phải thư mục"));
    Lang::setEn(true);
    EXPECT_EQ(failed.text(), u8("Couldn't create the image: part of the path is not a folder"));
    Lang::setEn(false);
    // Only the two images and the blocking file remain. Hidden files are counted too, so a
    // leftover temporary file would show up here.
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_EQ(calls.revealed.size(), 2);
}
