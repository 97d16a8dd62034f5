#include "shell/shell_services.h"

#include "foundation/build_settings.h"
#include "health/health_scanner.h"
#include "foundation/background.h"
#include "platform/user_defaults.h"
#include "tools/tools_model.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

const QString kNotifyKey = QStringLiteral("alerts.notify");

} // namespace

ShellServices programServices(UserDefaults& defaults)
{
    ShellServices s;
    s.scan = [] { return Scanner::scan(); };
    s.alerts = [] { return QList<StatusAlert>(); };
    // Notifications are on unless the stored value is a Boolean false.
    s.notify = [&defaults] { return defaults.boolValue(kNotifyKey).value_or(true); };
    s.setNotify = [&defaults](bool on) { defaults.setValue(kNotifyKey, on); };
    s.loginStatus = [] { return StartupTools::selfLoginStatus(); };
    s.loadTools = [](AppState& state, bool scanFiles) {
        ToolsModel* tools = state.tools();
        tools->loadApps();
        // Listing asks launchd, which may take its time-out: off the main thread too.
        runInBackground(
            tools, [startup = tools->startup()] { return startup.list(); },
            [tools](const QList<StartupItem>& items) { tools->setStartupItems(items); });
        if (scanFiles)
            tools->scanFiles();
    };
    s.openShopChat = [] {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("https://zalo.me/") + QStringLiteral(KELVARO_SHOP_PHONE)));
    };
    return s;
}
