#include "shell/shell_services.h"

#include "foundation/build_settings.h"
#include "health/health_scanner.h"
#include "platform/user_defaults.h"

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
    s.loginStatus = [] { return QStringLiteral("—"); };
    s.openShopChat = [] {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("https://zalo.me/") + QStringLiteral(KELVARO_SHOP_PHONE)));
    };
    return s;
}
