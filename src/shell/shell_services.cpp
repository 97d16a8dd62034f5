#include "shell/shell_services.h"

#include "foundation/build_settings.h"
#include "health/health_scanner.h"
#include "platform/user_defaults.h"
#include "platform/user_setting.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Notifications are on unless the stored value is a Boolean false.
const UserSetting<bool> kNotify{"alerts.notify", true};

} // namespace

ShellServices programServices(UserDefaults& defaults)
{
    ShellServices s;
    s.scan = [] { return Scanner::scan(); };
    s.alerts = [] { return QList<StatusAlert>(); };
    s.notify = [&defaults] { return kNotify.read(defaults); };
    s.setNotify = [&defaults](bool on) { kNotify.write(defaults, on); };
    s.loginStatus = [] { return QStringLiteral("—"); };
    s.openShopChat = [] {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("https://zalo.me/") + QStringLiteral(KELVARO_SHOP_PHONE)));
    };
    return s;
}
