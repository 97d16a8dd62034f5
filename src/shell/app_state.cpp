/*
 * Creates every model of the application as a child of this state and wires the hooks between
 * them. Hooks that run later hold this state through a weak pointer; once it is gone, they do
 * nothing or answer false. A new health report first reaches the used-Mac model, and is then
 * repeated as this object's changed signal. Leaving the used-Mac screen stops its work and closes
 * the colour test window. The to-do list and the share image come from hooks set from outside.
 */
#include "shell/app_state.h"

#include "foundation/lang.h"
#include "monitor/history_store.h"
#include "monitor/monitor.h"
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"
#include "security/lock_model.h"
#include "security/security_model.h"
#include "security/sell_prep_model.h"
#include "shell/save_failures.h"
#include "tools/tools_model.h"
#include "usedmac/used_mac_model.h"
#include "valuation/valuation_model.h"

#include <QPointer>

// cleaner_ is declared before junk_, so it has already been moved in when JunkModel receives it.
// care_ is built after the navigation, junk, tools and health models it takes.
AppState::AppState(HealthReport report, Monitor* monitor, Cleaner cleaner, Scan scan, UserDefaults& defaults,
                   const QString& historyFile, QObject* parent)
    : Observable(parent), monitor_(monitor), cleaner_(std::move(cleaner)),
      health_(new HealthModel(std::move(report), std::move(scan), this)), nav_(new Navigation(this)),
      junk_(new JunkModel(cleaner_, defaults, this))
{
    usedMac_ = new UsedMacModel(this);
    lock_ = new LockModel(this);
    valuation_ = new ValuationModel(this);
    security_ = new SecurityModel(this);
    sellPrep_ = new SellPrepModel(this);
    tools_ = new ToolsModel(cleaner_.home(), cleaner_.layout.trash, cleaner_.testMode, defaults, this);
    history_ = new HistoryStore(historyFile, this);
    speedTest_ = new SpeedTestModel(SpeedTestModel::programEnv(defaults), this);
    ramTest_ = new RAMTestModel(RAMTestModel::programEnv(defaults), this);
    care_ = new CareFlow(*nav_, *junk_, *tools_, *health_, this);
    saveFailures_ = new SaveFailures(this);
    // Watches the writers of the defaults and of the history store, so that failed saves of either
    // file are recorded.
    saveFailures_->watch(SaveFailures::File::preferences, defaults.fileWriter());
    saveFailures_->watch(SaveFailures::File::history, history_->writer());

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
    // The temperature source is set only when a monitor exists; it holds the monitor weakly and
    // yields no value once the monitor is gone.
    if (monitor_) {
        usedMac_->setTemperatureSource([monitor = QPointer<Monitor>(monitor_)] {
            return monitor ? monitor->tempC() : std::optional<double>();
        });
    }
    usedMac_->setReport(health_->report(), false);
    // A new report reaches the used-Mac checklist before this state's observers, and its day's
    // sample is kept after them.
    connect(health_, &HealthModel::changed, this, [this] { usedMac_->setReport(health_->report(), true); });
    connect(health_, &HealthModel::changed, this, &AppState::changed);
    // Daily samples go to the history store through the health model's hook, with the report and
    // time the hook is given.
    health_->setRecordSample([self](const HealthReport& report, const QDateTime& now) {
        if (self)
            self->history_->recordIfNeeded(report, now);
    });
    // The speed test treats a running clean as other work; the junk system asks whether a speed
    // test runs and whether the care screen is current.
    speedTest_->otherWork = [self] { return self && self->cleaning(); };
    junk_->system().speedTestRunning = [self] { return self && self->speedTest_->running(); };
    junk_->system().careShown = [self] { return self && self->screen() == Screen::care; };
}

AppState::~AppState() = default;

// The used-Mac model keeps it, so its display panel reaches the same window.
ColorTestWindow& AppState::colorTestWindow()
{
    return usedMac_->colorTestWindow();
}

void AppState::leaving(Screen target)
{
    // Only a move away from the used-Mac screen stops its work; moving to it, or between other
    // screens, does nothing.
    if (screen() == Screen::usedmac && target != Screen::usedmac)
        stopUsedMacWork();
}

void AppState::stopUsedMacWork()
{
    // The used-Mac model leaves its current step before the colour test window is closed.
    usedMac_->leave(usedMac_->step());
    colorTestWindow().closeCurrent();
}

QStringList AppState::todos() const
{
    // Without a hook, the list is empty.
    return todosHook_ ? todosHook_(*this) : QStringList();
}

ShownText AppState::shareImage()
{
    // Without a hook, the returned status text says the image could not be made.
    return shareImageHook_ ? shareImageHook_(*this) : ShownText([] { return L("Không tạo được ảnh"); });
}
