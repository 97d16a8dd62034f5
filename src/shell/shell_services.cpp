#include "shell/shell_services.h"

#include "foundation/build_settings.h"
#include "health/health_scanner.h"
#include "shell/health_watch.h"

#include <QDesktopServices>
#include <QUrl>

ShellServices programServices(HealthWatch& watch)
{
    ShellServices s;
    s.scan = [] { return Scanner::scan(); };
    s.heatTick = [&watch](std::optional<double> tempC, const QDateTime& now) { watch.tempTick(tempC, now); };
    s.startAlerts = [&watch](AppState& state) { watch.start(state); };
    s.onAlertsChange = [&watch](std::function<void()> changed) { watch.setOnChange(std::move(changed)); };
    // Texts are made now, in the language of the moment.
    s.alerts = [&watch] {
        QList<StatusAlert> out;
        for (const HealthAlert& a : watch.alerts())
            out.append(StatusAlert{a.level, a.make ? a.make() : QString()});
        return out;
    };
    s.notify = [&watch] { return watch.notify(); };
    s.setNotify = [&watch](bool on) { watch.setNotify(on); };
    s.followAlerts = [&watch](QObject* context, std::function<void()> changed) {
        QObject::connect(&watch, &Observable::changed, context, std::move(changed));
    };
    s.loginStatus = [] { return QStringLiteral("—"); };
    s.openShopChat = [] {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("https://zalo.me/") + QStringLiteral(KELVARO_SHOP_PHONE)));
    };
    return s;
}
