/*
 * Starts the desktop program. It refuses to run without a display, sets up the application, and
 * exits at once if another copy is running. It then builds the shared services once (preferences,
 * user places, the screen registry, desktop notifications and the health watch) and hands them to
 * the app delegate through its config. The delegate's launch work is queued to run after the event
 * loop starts, and quitting goes through the delegate.
 */
#include "foundation/app_bundle.h"
#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "monitor/history_store.h"
#include "platform/desktop_notifications.h"
#include "platform/quit_signals.h"
#include "platform/single_instance.h"
#include "platform/system_appearance.h"
#include "platform/system_language.h"
#include "platform/user_defaults.h"
#include "platform/xdg_dirs.h"
#include "shell/first_window_probe.h"
#include "shell/health_watch.h"
#include "shell/launch_options.h"
#include "shell/prefs.h"
#include "shell/shell_services.h"
#include "shell/views/app_delegate.h"
#include "shell/views/program_pages.h"
#include "shell/views/share_image.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

namespace {

bool displayAvailable()
{
    // A set QT_QPA_PLATFORM counts as a display, so a platform chosen explicitly, such as
    // offscreen, starts even with neither display variable set.
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    LaunchLog::start();
    // Checked before QApplication is created, so a missing display ends with a message and exit
    // code 1.
    if (!displayAvailable()) {
        std::fputs("Kelvaro needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    QApplication::setDesktopFileName(QLatin1String(AppBundle::kId));
    // Closing windows never ends the program by itself: the delegate decides.
    QApplication::setQuitOnLastWindowClosed(false);
    // The set-up check's start: report what the first window needed, then quit.
    FirstWindowProbe::armFromEnvironment(app);

    // A second launch brings the running program forward instead.
    SingleInstance instance(SingleInstance::defaultName());
    if (!instance.claim()) {
        LaunchLog::write(QStringLiteral("already running: asked it to show its window"));
        return 0;
    }

    // The composition root: the user's store, preferences and places, resolved once here and handed
    // to what needs them.
    UserDefaults& defaults = UserDefaults::standard();
    Prefs prefs(defaults, SystemAppearance::create(&app), SystemLanguage::create(&app));
    // prefs lives on main's stack, so the shared pointer stays valid until exec() returns.
    Prefs::setShared(&prefs);
    const XdgDirs places = XdgDirs::forThisUser();
    const ScreenRegistry pages = programPages();
    // The health alerts, posted as desktop notifications, one notice per kind.
    DesktopNotifications notices(DesktopNotifications::sessionBus());
    // The notice id is built from the kind's raw name; an alert with no text maker posts an empty
    // body.
    HealthWatch watch(defaults, [&notices](const HealthAlert& alert) {
        notices.post(QStringLiteral("kelvaro.") + AlertKinds::raw(alert.kind), L("{app}"),
                     alert.make ? alert.make() : QString());
    });
    HealthWatch::setShared(&watch);

    AppDelegate::Config config;
    config.options = LaunchOptions::parse(QApplication::arguments());
    config.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    config.prefs = &prefs;
    config.defaults = &defaults;
    config.junkLayout = JunkLayout::forXdg(places);
    config.historyFile = HistoryStore::fileInDataHome(places.dataHome);
    config.desktopFolder = [places] { return ShareImage::desktopFolder(places); };
    config.services = programServices(watch);
    // The locals are captured by reference, which holds because the delegate is declared after
    // them and so is destroyed first. The chat opener is copied out of the services before config
    // is moved.
    config.contents = [&prefs, &defaults, &pages, &watch, chat = config.services.openShopChat](
                          AppState& state, Monitor& monitor, const ShellActions& actions) {
        return programContents(state, monitor, actions, ContentParts{prefs, defaults, pages, chat, watch});
    };

    AppDelegate delegate(std::move(config));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::willTerminate);
    QuitSignals::install(&delegate, [&delegate] { delegate.quitApp(); });
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, &AppDelegate::showWindow);
    // A zero-delay single shot runs didFinishLaunching once the event loop is running.
    QTimer::singleShot(0, &delegate, &AppDelegate::didFinishLaunching);
    return QApplication::exec();
}
