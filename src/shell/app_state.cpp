#include "shell/app_state.h"

#include "clean/clean_log.h"
#include "foundation/lang.h"
#include "monitor/history_store.h"
#include "perf/speed_test_model.h"
#include "security/lock_model.h"
#include "security/security_model.h"
#include "security/sell_prep_model.h"
#include "tools/tools_model.h"
#include "usedmac/color_test_window.h"
#include "usedmac/used_mac_model.h"
#include "valuation/nav.h"
#include "valuation/valuation_model.h"

#include <QPointer>

AppState::AppState(HealthReport report, Monitor* monitor, Cleaner cleaner, Scan scan, UserDefaults& defaults,
                   QObject* parent)
    : Observable(parent), report_(std::move(report)), monitor_(monitor), cleaner_(std::move(cleaner)),
      scan_(std::move(scan))
{
    const QDateTime now = QDateTime::currentDateTime();
    weekCleaned_ = CleanLog::thisWeek(defaults, now);
    lastJunk_ = CleanLog::lastJunk(defaults);

    usedMac_ = new UsedMacModel(this);
    lock_ = new LockModel(this);
    valuation_ = new ValuationModel(this);
    security_ = new SecurityModel(this);
    sellPrep_ = new SellPrepModel(this);
    tools_ = new ToolsModel(cleaner_.home(), cleaner_.testMode, this);
    history_ = new HistoryStore(cleaner_.home(), this);

    // A change inside these models redraws every view bound to the state. The lock model and the
    // monitor are observed directly by the views that show them.
    for (Observable* child :
         std::initializer_list<Observable*>{tools_, history_, usedMac_, valuation_, security_, sellPrep_})
        connect(child, &Observable::changed, this, &Observable::changed);

    const QPointer<AppState> self(this);
    Nav::setOpenValuation([self] {
        if (self)
            self->go(Screen::valuation);
    });
    usedMac_->onSecurity = [self](const SecurityStatus& status) {
        if (self)
            self->security_->setStatus(status);
    };
    SpeedTestModel::shared().otherWork = [self] { return self && self->cleaning_; };
}

AppState::~AppState() = default;

template <typename T> void AppState::publish(T& field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
}

void AppState::setScreen(Screen screen)
{
    publish(screen_, screen);
}

void AppState::go(Screen target)
{
    if (target == screen_)
        return;
    leaving(target);
    back_.append(screen_);
    fwd_.clear();
    setScreen(target);
}

void AppState::goBack()
{
    if (back_.isEmpty())
        return;
    const Screen target = back_.takeLast();
    leaving(target);
    fwd_.append(screen_);
    setScreen(target);
}

void AppState::goForward()
{
    if (fwd_.isEmpty())
        return;
    const Screen target = fwd_.takeLast();
    leaving(target);
    back_.append(screen_);
    setScreen(target);
}

void AppState::leaving(Screen target)
{
    if (screen_ == Screen::usedmac && target != Screen::usedmac)
        stopUsedMacWork();
}

void AppState::stopUsedMacWork()
{
    usedMac_->leave(usedMac_->step());
    ColorTestWindow::closeCurrent();
}

void AppState::setHealthTab(HealthTab tab)
{
    publish(healthTab_, tab);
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

// A rescan that ends after a later-started one has been shown carries older readings: it is dropped.
void AppState::publishReport(const HealthReport& report, std::uint64_t serial)
{
    if (serial < shownSerial_)
        return;
    shownSerial_ = serial;
    report_ = report;
    Q_EMIT changed();
    history_->recordIfNeeded(report_, QDateTime::currentDateTime());
}

void AppState::setExcludedItems(QSet<QString> items)
{
    publish(excludedItems_, std::move(items));
}
void AppState::setPickedDownloads(QSet<QString> items)
{
    publish(pickedDownloads_, std::move(items));
}
void AppState::setShowDetail(bool show)
{
    publish(showDetail_, show);
}
void AppState::setSelectedKinds(QSet<JunkKind> kinds)
{
    publish(selectedKinds_, std::move(kinds));
}

QStringList AppState::todos() const
{
    return todosHook_ ? todosHook_(*this) : QStringList();
}

QString AppState::shareImage()
{
    return shareImageHook_ ? shareImageHook_(*this) : L("Không tạo được ảnh");
}
