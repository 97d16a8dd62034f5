#pragma once

#include "monitor/monitor.h"
#include "platform/desktop_notifications.h"
#include "platform/xdg_dirs.h"
#include "shell/app_state.h"
#include "shell/health_watch.h"
#include "shell/launch_options.h"
#include "shell/prefs.h"
#include "shell/shell_services.h"
#include "shell/views/app_delegate.h"
#include "ui/views/screen_registry.h"

#include <memory>

class QObject;
class UserDefaults;

// The program's parts, built once by main and handed to what needs them: the user's store,
// preferences and places, the page registry, the health watch and the desktop notices it posts,
// the monitor, the shell's services over them, and the central state with its models and the
// hooks between them. It outlives the delegate that shows them. Main thread only.
class Program {
public:
    // app owns the desktop's appearance and language watchers. Applies the preferences, then builds
    // the state.
    explicit Program(QObject* app);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // What the delegate is built from: these parts, the launch options and whether a tray exists.
    AppDelegate::Config delegateConfig(LaunchOptions options, bool trayAvailable);

private:
    void buildState();

    UserDefaults& store_;
    Prefs prefs_;
    XdgDirs places_;
    ScreenRegistry pages_;
    DesktopNotifications notices_;
    HealthWatch watch_;
    Monitor monitor_;
    ShellServices services_;
    std::unique_ptr<AppState> state_; // over the parts above, and gone before them
};
