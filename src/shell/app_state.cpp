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
#include <QTimer>

#include <algorithm>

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
    usedMac_->setReport(health_->report(), false);
    // A new report reaches the used-Mac checklist before this state's observers, and its day's
    // sample is kept after them.
    connect(health_, &HealthModel::changed, this, [this] { usedMac_->setReport(health_->report(), true); });
    connect(health_, &HealthModel::changed, this, &AppState::changed);
    health_->setRecordSample([self](const HealthReport& report, const QDateTime& now) {
        if (self)
            self->history_->recordIfNeeded(report, now);
    });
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
    if (screen() == Screen::usedmac && target != Screen::usedmac)
        stopUsedMacWork();
}

void AppState::stopUsedMacWork()
{
    usedMac_->leave(usedMac_->step());
    colorTestWindow().closeCurrent();
}

QStringList AppState::todos() const
{
    return todosHook_ ? todosHook_(*this) : QStringList();
}

QString AppState::shareImage()
{
    return shareImageHook_ ? shareImageHook_(*this) : L("Không tạo được ảnh");
}

// --- Care

void AppState::later(int ms, std::function<void()> fn)
{
    if (schedule_)
        schedule_(ms, std::move(fn));
    else
        QTimer::singleShot(ms, this, std::move(fn));
}

// Checks ready now and every 0.5 s while this run is the newest, then runs then.
void AppState::waitUntil(std::uint64_t run, std::function<bool()> ready, std::function<void()> then)
{
    if (run != careRun_)
        return;
    if (ready()) {
        then();
        return;
    }
    later(500, [this, run, ready = std::move(ready), then = std::move(then)]() mutable {
        waitUntil(run, std::move(ready), std::move(then));
    });
}

void AppState::care()
{
    go(Screen::care);
    const std::uint64_t run = ++careRun_;
    junk_->startCare();
    const CareFlags flags = std::make_shared<std::array<bool, 5>>();
    const auto mark = [flags](int step) { (*flags)[step] = true; };

    // A scan that ends cancelled ends the step as a finished one does.
    if (!junk_->scanning())
        junk_->scanJunk();
    junk_->whenScanEnds([mark](bool) { mark(0); });

    ToolsModel* t = tools_;
    if (t->fileScan() && !t->fileScanning())
        mark(1);
    else if (t->fileScanning())
        waitUntil(
            run, [t] { return !t->fileScanning(); }, [mark] { mark(1); });
    else
        t->scanFiles([mark] { mark(1); });

    if (t->appsLoading())
        waitUntil(
            run, [t] { return !t->appsLoading(); }, [mark] { mark(2); });
    else
        t->loadApps([mark] { mark(2); });

    later(300, [this, run, mark] {
        if (run != careRun_)
            return;
        tools_->relistStartup();
        mark(3);
    });
    later(400, [this, run, mark] {
        if (run == careRun_)
            rescanHealth([mark] { mark(4); });
    });
    later(500, [this, run, flags] { reveal(run, flags); });
}

// One turn of a run's step timer: shows the first step not yet shown once its job ended, and the
// results once all five are shown.
void AppState::reveal(std::uint64_t run, const CareFlags& flags)
{
    if (run != careRun_ || careStage() != CareStage::scanning)
        return;
    const std::array<bool, 5>& shown = junk_->careDone();
    const auto next = std::find(shown.cbegin(), shown.cend(), false);
    if (next == shown.cend()) {
        junk_->showCareResults();
        return;
    }
    const int step = int(next - shown.cbegin());
    if ((*flags)[step])
        junk_->setCareDone(step);
    later(900, [this, run, flags] { reveal(run, flags); });
}
