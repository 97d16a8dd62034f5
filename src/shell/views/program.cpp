#include "shell/views/program.h"

#include "clean/junk_layout.h"
#include "foundation/lang.h"
#include "kit/views/dialogs.h"
#include "monitor/history_store.h"
#include "platform/system_appearance.h"
#include "platform/system_language.h"
#include "platform/user_defaults.h"
#include "shell/todos.h"
#include "shell/views/program_pages.h"
#include "shell/views/share_image.h"
#include "shell/views/window_contents.h"
#include "tools/tools_model.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/step_event_filters.h"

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
    // The language and appearance are in force before anything that reads a text is built.
    prefs_.apply();
    buildState();
}

// The central state over the launch placeholder, and its hooks into the shell.
void Program::buildState()
{
    state_ = std::make_unique<AppState>(HealthReport::placeholder(), &monitor_,
                                        Cleaner{JunkLayout::forXdg(places_), false}, services_.scan, store_,
                                        HistoryStore::fileInDataHome(places_.dataHome));
    state_->setTodosHook(stateTodos);
    state_->tools()->setConfirm([](const QString& title, const QString& text, const QString& button) {
        return Dialogs::ask(title, text, button);
    });
    state_->junkModel().setConfirm(
        [](const JunkModel::Question& q) { return Dialogs::ask(q.title, q.text, q.button, q.critical); });
    // The keyboard and trackpad steps watch the application's events while they are shown.
    state_->usedMac()->setFilters(std::make_shared<StepEventFilters>());
}

AppDelegate::Config Program::delegateConfig(LaunchOptions options, bool trayAvailable)
{
    AppDelegate::Config config;
    config.options = options;
    config.trayAvailable = trayAvailable;
    config.prefs = &prefs_;
    config.defaults = &store_;
    config.monitor = &monitor_;
    config.state = state_.get();
    config.desktopFolder = [places = places_] { return ShareImage::desktopFolder(places); };
    config.services = services_;
    config.contents = [this](AppState& state, Monitor& monitor, const ShellActions& actions) {
        return programContents(state, monitor, actions,
                               ContentParts{prefs_, store_, pages_, services_.openShopChat, watch_});
    };
    return config;
}
