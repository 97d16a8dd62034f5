#include "shell/views/program.h"

#include "clean/junk_layout.h"
#include "foundation/lang.h"
#include "monitor/history_store.h"
#include "platform/system_appearance.h"
#include "platform/system_language.h"
#include "platform/user_defaults.h"
#include "shell/views/program_pages.h"
#include "shell/views/share_image.h"
#include "shell/views/window_contents.h"

Program::Program(QObject* app)
    : store_(UserDefaults::standard()),
      prefs_(store_, SystemAppearance::create(app), SystemLanguage::create(app)),
      places_(XdgDirs::forThisUser()), pages_(programPages()), notices_(DesktopNotifications::sessionBus()),
      // The health alerts, posted as desktop notifications, one notice per kind.
      watch_(store_,
             [this](const HealthAlert& alert) {
                 notices_.post(QStringLiteral("kelvaro.") + AlertKinds::raw(alert.kind), L("{app}"),
                               alert.make ? alert.make() : QString());
             }),
      monitor_(Monitor::Sources{}), services_(programServices(watch_))
{
}

AppDelegate::Config Program::delegateConfig(LaunchOptions options, bool trayAvailable)
{
    AppDelegate::Config config;
    config.options = options;
    config.trayAvailable = trayAvailable;
    config.prefs = &prefs_;
    config.defaults = &store_;
    config.monitor = &monitor_;
    config.junkLayout = JunkLayout::forXdg(places_);
    config.historyFile = HistoryStore::fileInDataHome(places_.dataHome);
    config.desktopFolder = [places = places_] { return ShareImage::desktopFolder(places); };
    config.services = services_;
    config.contents = [this](AppState& state, Monitor& monitor, const ShellActions& actions) {
        return programContents(state, monitor, actions,
                               ContentParts{prefs_, store_, pages_, services_.openShopChat, watch_});
    };
    return config;
}
