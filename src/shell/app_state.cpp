#include "shell/app_state.h"

#include "foundation/lang.h"
#include "monitor/history_store.h"
#include "monitor/monitor.h"
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"
#include "security/lock_model.h"
#include "security/security_model.h"
#include "security/sell_prep_model.h"
#include "tools/tools_model.h"
#include "usedmac/used_mac_model.h"
#include "valuation/valuation_model.h"

#include <QPointer>

AppState::AppState(HealthReport report, Monitor* monitor, Cleaner cleaner, Scan scan, UserDefaults& defaults,
                   QObject* parent)
    : Observable(parent), report_(std::move(report)), monitor_(monitor), cleaner_(std::move(cleaner)),
      scan_(std::move(scan)), nav_(new Navigation(this)), junk_(new JunkModel(defaults, this))
{
    usedMac_ = new UsedMacModel(this);
    lock_ = new LockModel(this);
    valuation_ = new ValuationModel(this);
    security_ = new SecurityModel(this);
    sellPrep_ = new SellPrepModel(this);
    tools_ = new ToolsModel(cleaner_.home(), cleaner_.layout.trash, cleaner_.testMode, this);
    history_ = new HistoryStore(cleaner_.home(), this);
    speedTest_ = new SpeedTestModel(SpeedTestModel::programEnv(defaults), this);
    ramTest_ = new RAMTestModel(RAMTestModel::programEnv(defaults), this);

    // Every hook holds this state weakly and touches only its own models.
    const QPointer<AppState> self(this);
    nav_->setLeaving([self](Screen, Screen target) {
        if (self)
            self->leaving(target);
    });
    usedMac_->onSecurity = [self](const SecurityStatus& status) {
        if (self)
            self->security_->setStatus(status);
    };
    usedMac_->onLock = [self](const LockStatus& status) {
        if (self)
            self->lock_->setStatus(status);
    };
    if (monitor_) {
        usedMac_->setTemperatureSource([monitor = QPointer<Monitor>(monitor_)] {
            return monitor ? monitor->tempC() : std::optional<double>();
        });
    }
    usedMac_->setReport(report_, false);
    speedTest_->otherWork = [self] { return self && self->cleaning(); };
}

AppState::~AppState() = default;

// The used-Mac model keeps it, so its display panel reaches the same window.
ColorTestWindow& AppState::colorTestWindow()
{
    return usedMac_->colorTestWindow();
}

void AppState::leaving(Screen target)
{
    if (screen() == Screen::usedmac && target != Screen::usedmac)
        stopUsedMacWork();
}

void AppState::stopUsedMacWork()
{
    usedMac_->leave(usedMac_->step());
    colorTestWindow().closeCurrent();
}

void AppState::rescanHealth(std::function<void()> then)
{
    Q_ASSERT(scan_);
    if (!scan_)
        return;
    const std::uint64_t serial = rescan_.generation() + 1;
    rescan_.start([scan = scan_](JobControl&) { return scan(); },
                  [this, serial, then = std::move(then)](const HealthReport& report) {
                      publishReport(report, serial);
                      if (then)
                          then();
                  });
}

std::optional<std::int64_t> AppState::score() const
{
    if (!reportIsPlaceholder() && !report_.hasScoreReading())
        return std::nullopt;
    return report_.overallScore();
}

// A rescan that ends after a later-started one has been shown carries older readings: it is dropped.
void AppState::publishReport(const HealthReport& report, std::uint64_t serial)
{
    if (serial < shownSerial_)
        return;
    shownSerial_ = serial;
    report_ = report;
    usedMac_->setReport(report_, true);
    Q_EMIT changed();
    history_->recordIfNeeded(report_, QDateTime::currentDateTime());
}

QStringList AppState::todos() const
{
    return todosHook_ ? todosHook_(*this) : QStringList();
}

QString AppState::shareImage()
{
    return shareImageHook_ ? shareImageHook_(*this) : L("Không tạo được ảnh");
}
