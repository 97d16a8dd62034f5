#pragma once

#include "foundation/job.h"
#include "foundation/shown_text.h"
#include "monitor/monitor.h"
#include "shell/launch_options.h"
#include "shell/shell_services.h"
#include "shell/views/window_contents.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUrl>

#include <functional>
#include <optional>

class AppState;
class PopoverHost;
class Prefs;
class QMenuBar;
class QTimer;
class ShellWindow;
class StatusItem;
class Themed;
class UserDefaults;

// The program's windows: it brings them up in a fixed order over the program's parts and central
// state (see Program), owns the status item, the popover and the windows, installs the menus, and
// runs the quit sequence. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Whether the program shows in the desktop's app switcher and task bar: regular while one of
    // its windows is shown, accessory when only the status item is left.
    enum class Policy { regular, accessory };

    // The periods, in seconds; tests shorten them.
    struct Timing {
        double monitorInterval = 2.0;
        double rescanEvery = 10800;
        double watchdogDelay = 3.0;
        double onboardingDelay = 0.4;
    };

    struct Config {
        LaunchOptions options;
        Timing timing;
        bool trayAvailable = false;
        // The program's parts, owned by Program and outliving the delegate; none may be missing.
        // The preferences are applied and the state is built and wired before the delegate.
        Prefs* prefs = nullptr;
        UserDefaults* defaults = nullptr;
        Monitor* monitor = nullptr;
        AppState* state = nullptr;
        ShellServices services;
        // The content of the windows over the state; placeholders when empty.
        std::function<WindowContents(AppState&, Monitor&, const ShellActions&)> contents;
        std::function<void(const QUrl&)> openUrl;   // the default browser when empty
        std::function<void()> terminate;            // QCoreApplication::quit when empty
        std::function<void(const QString&)> reveal; // shows a written file; FileReveal when empty
        std::function<QString()> desktopFolder;     // the share image's folder; none when empty
    };

    explicit AppDelegate(Config config, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence, once the event loop runs.
    void didFinishLaunching();
    // The quit sequence; runs once, when the application is about to quit.
    void willTerminate();

    // --- Windows
    void showWindow();
    void showSettings();
    void showAbout();
    void showOnboarding();
    void openMainWindow();
    void quitApp();
    void openTalboHome();
    void openTalboApps();
    void localizeAuxWindows();
    // A main, settings or about window is closing.
    void windowClosed();
    // Whether the program is still running without a status item: where there is no tray, closing
    // the last window ends it.
    bool hasStatusItem() const { return statusItem_ != nullptr; }

    // --- Status item and popover
    void setupStatusItem();
    void updateStatusTitle();
    void statusClicked(bool menuWanted);
    void togglePopover();
    void closePopover();

    // --- Read access
    ShellWindow* window() const;
    ShellWindow* auxWindow(const QString& id) const;
    AppState* state() const { return &state_; }
    Monitor& monitor() { return monitor_; }
    StatusItem* statusItem() const { return statusItem_; }
    PopoverHost* popover() const { return popover_; }
    Policy policy() const { return policy_; }
    const StatusTitle& statusTitle() const { return title_; }
    QMenuBar* mainMenu() const;
    const WindowContents& contents() const { return contents_; }
    const QTimer* rescanTimer() const { return rescanTimer_; }
    const QTimer* watchdogTimer() const { return watchdogTimer_; }

private:
    // The start-up steps, in the order didFinishLaunching runs them.
    bool showsWindow() const;
    void followDesktop();
    void deleteSpeedTestLeftovers();
    void followPreferences();
    void buildContents();
    void showFirstWindow();
    void loadTools();
    void startMonitor();
    void startAlerts();
    void startRescanTimer();
    void startWatchdog();
    void offerOnboarding();

    ShellWindow* makeAuxWindow(const QString& id, const QString& title, Themed* content);
    void front(QWidget* window);
    void installMainMenu();
    void shareShortcuts(QWidget* window);
    void watchdog();
    void hideApp();
    ShownText shareImage(const AppState& state);
    ShellActions actions();
    // f, run only while this delegate exists.
    std::function<void()> bound(void (AppDelegate::*f)());

    Config config_;
    QPointer<ShellWindow> window_;
    QPointer<QMenuBar> menu_;
    Monitor& monitor_;
    AppState& state_;
    StatusItem* statusItem_ = nullptr;
    PopoverHost* popover_ = nullptr;
    WindowContents contents_;
    StatusTitle title_;
    QTimer* rescanTimer_ = nullptr;
    QTimer* watchdogTimer_ = nullptr; // once, after launch with a window
    Policy policy_ = Policy::regular;
    bool terminated_ = false;
    Job<void> cleanup_{this, JobAtQuit::drain}; // the left-over speed-test files
};
