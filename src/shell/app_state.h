#pragma once

#include "clean/cleaner.h"
#include "clean/junk_model.h"
#include "foundation/observable.h"
#include "health/health_model.h"
#include "health/health_report.h"
#include "shell/care_flow.h"
#include "shell/navigation.h"
#include "usedmac/color_test_window.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class HistoryStore;
class LockModel;
class Monitor;
class SecurityModel;
class SellPrepModel;
class RAMTestModel;
class SaveFailures;
class SpeedTestModel;
class ToolsModel;
class UsedMacModel;
class UserDefaults;
class ValuationModel;

// The state of the application: the models of the subsystems, each publishing its own changes
// (health, navigation, junk and care, the feature models), and the care flow across them
// (careFlow()). `changed` of this object repeats health()'s, a new report only; a view takes the
// models it shows and connects to the `changed` of each. The names below that read or change a
// model's value, or start the care flow, are forwards kept for callers and tests. Main thread only.
class AppState final : public Observable {
    Q_OBJECT
public:
    using Scan = HealthModel::Scan;
    // Hooks the shell fills: the to-do list and the share image (drawn with widgets).
    using TodosHook = std::function<QStringList(const AppState&)>;
    using ShareImageHook = std::function<ShownText(AppState&)>;

    // monitor belongs to the caller and outlives this state; defaults holds the clean log;
    // historyFile keeps the daily samples (empty: in memory only).
    AppState(HealthReport report, Monitor* monitor, Cleaner cleaner, Scan scan, UserDefaults& defaults,
             const QString& historyFile = {}, QObject* parent = nullptr);
    ~AppState() override;

    // --- Models
    HealthModel& health() const { return *health_; }
    Navigation& navigation() const { return *nav_; }
    JunkModel& junkModel() const { return *junk_; }
    Monitor* monitor() const { return monitor_; }
    const Cleaner& cleaner() const { return cleaner_; }
    ToolsModel* tools() const { return tools_; }
    HistoryStore* history() const { return history_; }
    UsedMacModel* usedMac() const { return usedMac_; }
    LockModel* lock() const { return lock_; }
    ValuationModel* valuation() const { return valuation_; }
    SecurityModel* security() const { return security_; }
    SellPrepModel* sellPrep() const { return sellPrep_; }
    SpeedTestModel* speedTest() const { return speedTest_; }
    RAMTestModel* ramTest() const { return ramTest_; }
    CareFlow& careFlow() const { return *care_; }
    // The store files that could not be written (the defaults' and the history's).
    SaveFailures& saveFailures() const { return *saveFailures_; }
    // The open full-screen colour test window, if any.
    ColorTestWindow& colorTestWindow();

    // --- Navigation (forwarded to navigation())
    Screen screen() const { return nav_->screen(); }
    void go(Screen target) { nav_->go(target); }
    // The clean-up before the current screen gives way to target.
    void leaving(Screen target);
    void goBack() { nav_->goBack(); }
    void goForward() { nav_->goForward(); }
    const QList<Screen>& back() const { return nav_->back(); }
    const QList<Screen>& fwd() const { return nav_->fwd(); }
    HealthTab healthTab() const { return nav_->healthTab(); }
    void setHealthTab(HealthTab tab) { nav_->setHealthTab(tab); }

    // --- Health (forwarded to health())
    const HealthReport& report() const { return health_->report(); }
    bool reportIsPlaceholder() const { return health_->isPlaceholder(); }
    std::optional<std::int64_t> score() const { return health_->score(); }
    void rescanHealth(std::function<void()> then = {}) { health_->rescan(std::move(then)); }

    // Stops the used-Mac checklist's monitors, timer, tone, microphone and camera and closes a
    // running colour test (leaving its screen, closing a window, quitting).
    void stopUsedMacWork();

    // --- Junk and care (forwarded to junkModel())
    const QList<JunkCategory>& junk() const { return junk_->junk(); }
    bool scanning() const { return junk_->scanning(); }
    const std::optional<QDateTime>& junkScannedAt() const { return junk_->junkScannedAt(); }
    const QSet<JunkKind>& selectedKinds() const { return junk_->selectedKinds(); }
    void setSelectedKinds(QSet<JunkKind> kinds) { junk_->setSelectedKinds(std::move(kinds)); }
    const QSet<QString>& excludedItems() const { return junk_->excludedItems(); }
    void setExcludedItems(QSet<QString> items) { junk_->setExcludedItems(std::move(items)); }
    const QSet<QString>& pickedDownloads() const { return junk_->pickedDownloads(); }
    void setPickedDownloads(QSet<QString> items) { junk_->setPickedDownloads(std::move(items)); }
    bool setExcluded(const QString& item, bool excluded) { return junk_->setExcluded(item, excluded); }
    bool setPicked(const QString& download, bool picked) { return junk_->setPicked(download, picked); }
    QString purgeMsg() const { return junk_->purgeMsg(); }
    const std::optional<std::int64_t>& freeAfterPurge() const { return junk_->freeAfterPurge(); }
    bool cleaning() const { return junk_->cleaning(); }
    QString lastMessage() const { return junk_->lastMessage(); }
    std::int64_t weekCleaned() const { return junk_->weekCleaned(); }
    std::int64_t lastJunk() const { return junk_->lastJunk(); }
    bool showDetail() const { return junk_->showDetail(); }
    void setShowDetail(bool show) { junk_->setShowDetail(show); }
    CareStage careStage() const { return junk_->careStage(); }
    const std::array<bool, 5>& careDone() const { return junk_->careDone(); }
    const std::optional<CleanResult>& lastClean() const { return junk_->lastClean(); }
    const ScanProgress& junkProgress() const { return junk_->junkProgress(); }
    double careProgress() const { return junk_->careProgress(); }
    void scanJunk(std::function<void()> then = {}) { junk_->scanJunk(std::move(then)); }
    void cancelJunkScan() { junk_->cancelJunkScan(); }
    void cleanSelected(bool ask) { junk_->cleanSelected(ask); }
    void quickClean() { junk_->quickClean(); }
    void purgeLastClean() { junk_->purgeLastClean(); }

    // --- Care (forwarded to careFlow())
    using Schedule = CareFlow::Schedule;
    void setSchedule(Schedule schedule) { care_->setSchedule(std::move(schedule)); }
    void care() { care_->start(); }

    // --- To-do list and share image
    void setTodosHook(TodosHook hook) { todosHook_ = std::move(hook); }
    void setShareImageHook(ShareImageHook hook) { shareImageHook_ = std::move(hook); }
    // The things to do now, recomputed on every call; empty until the shell sets its hook.
    QStringList todos() const;
    // Writes the share image and returns the status text for the user.
    ShownText shareImage();

private:
    Monitor* monitor_;
    Cleaner cleaner_;
    HealthModel* health_;
    Navigation* nav_;
    JunkModel* junk_;
    ToolsModel* tools_ = nullptr;
    HistoryStore* history_ = nullptr;
    UsedMacModel* usedMac_ = nullptr;
    LockModel* lock_ = nullptr;
    ValuationModel* valuation_ = nullptr;
    SecurityModel* security_ = nullptr;
    SellPrepModel* sellPrep_ = nullptr;
    SpeedTestModel* speedTest_ = nullptr;
    RAMTestModel* ramTest_ = nullptr;
    CareFlow* care_ = nullptr;
    SaveFailures* saveFailures_ = nullptr;

    TodosHook todosHook_;
    ShareImageHook shareImageHook_;
};
