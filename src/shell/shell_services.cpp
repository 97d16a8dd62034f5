#include "shell/shell_services.h"

#include "foundation/build_settings.h"
#include "health/health_scanner.h"
#include "perf/ram_test_model.h"
#include "perf/speed_engine.h"
#include "perf/speed_test_model.h"
#include "platform/user_defaults.h"
#include "platform/user_setting.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>
#include <chrono>

namespace {

// Notifications are on unless the stored value is a Boolean false.
const UserSetting<bool> kNotify{"alerts.notify", true};

// How long quitting waits for the test threads: a test stops at its next chunk, well within this.
constexpr std::chrono::milliseconds kTestsEndLimit{5000};

} // namespace

ShellServices programServices(UserDefaults& defaults)
{
    ShellServices s;
    s.scan = [] { return Scanner::scan(); };
    s.alerts = [] { return QList<StatusAlert>(); };
    s.notify = [&defaults] { return kNotify.read(defaults); };
    s.setNotify = [&defaults](bool on) { kNotify.write(defaults, on); };
    s.cleanupSpeedTests = [] { SpeedEngine::cleanupLeftovers(SpeedEngine::defaultDir()); };
    s.stopSpeedTest = [] {
        SpeedTestModel::shared().cancel()->set();
        SpeedEngine::removeCurrent();
    };
    s.endTests = [] {
        RAMTestModel& ram = RAMTestModel::shared();
        SpeedTestModel& speed = SpeedTestModel::shared();
        ram.cancel()->set();
        const auto deadline = std::chrono::steady_clock::now() + kTestsEndLimit;
        const auto left = [&] {
            return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now()),
                            std::chrono::milliseconds(0));
        };
        speed.waitForThread(left());
        ram.waitForThread(left());
        speed.detachThread();
        ram.detachThread();
    };
    s.loginStatus = [] { return QStringLiteral("—"); };
    s.openShopChat = [] {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("https://zalo.me/") + QStringLiteral(KELVARO_SHOP_PHONE)));
    };
    return s;
}
