#pragma once

#include "clean/cleaner.h"
#include "clean/junk_category.h"
#include "foundation/health_report.h"
#include "foundation/job.h"
#include "foundation/observable.h"
#include "shell/health_tab.h"
#include "ui/scan_progress.h"
#include "ui/screen.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class HistoryStore;
class LockModel;
class Monitor;
class SecurityModel;
class SellPrepModel;
class ToolsModel;
class UsedMacModel;
class UserDefaults;
class ValuationModel;

// The stages of the guided care flow, in order.
enum class CareStage { idle, scanning, results, done };

// The one model the main window and the popover bind to: the current health report, the screen shown
// with its back and forward history, the junk and care state, and the feature models, whose changes it
// republishes as its own (all but the lock model's and the monitor's). Main thread only.
class AppState final : public Observable {
    Q_OBJECT
public:
    // Produces a fresh report; runs on a pool thread, blocks it for seconds to minutes, never fails.
    using Scan = std::function<HealthReport()>;
    // Hooks the shell fills: the to-do list and the share image (drawn with widgets).
    using TodosHook = std::function<QStringList(const AppState&)>;
    using ShareImageHook = std::function<QString(AppState&)>;

    // monitor belongs to the caller and outlives this state; defaults holds the clean log.
    AppState(HealthReport report, Monitor* monitor, Cleaner cleaner, Scan scan, UserDefaults& defaults,
             QObject* parent = nullptr);
    ~AppState() override;

    // --- Navigation
    Screen screen() const { return screen_; }
    // Shows target: the current screen goes onto the back history and the forward history is
    // emptied; nothing happens when target is already shown.
    void go(Screen target);
    // The clean-up before the current screen gives way to target.
    void leaving(Screen target);
    // The toolbar's buttons: one step through the history, enabled while it is not empty.
    void goBack();
    void goForward();
    const QList<Screen>& back() const { return back_; }
    const QList<Screen>& fwd() const { return fwd_; }

    HealthTab healthTab() const { return healthTab_; }
    void setHealthTab(HealthTab tab);

    // --- Health
    const HealthReport& report() const { return report_; }
    // Scans on the thread pool and publishes the report on the main thread, records the day's
    // history sample, then calls then. Rescans may overlap: each one's completion runs, but a report
    // never replaces one from a rescan started later. Nothing arrives once this state is gone.
    void rescanHealth(std::function<void()> then = {});

    // --- Models
    Monitor* monitor() const { return monitor_; }
    const Cleaner& cleaner() const { return cleaner_; }
    ToolsModel* tools() const { return tools_; }
    HistoryStore* history() const { return history_; }
    UsedMacModel* usedMac() const { return usedMac_; }
    LockModel* lock() const { return lock_; }
    ValuationModel* valuation() const { return valuation_; }
    SecurityModel* security() const { return security_; }
    SellPrepModel* sellPrep() const { return sellPrep_; }

    // Stops the used-Mac checklist's monitors, timer, tone, microphone and camera and closes a
    // running colour test (leaving its screen, closing a window, quitting).
    void stopUsedMacWork();

    // --- Junk and care (their operations come with the cleaning screens)
    const QList<JunkCategory>& junk() const { return junk_; }
    bool scanning() const { return scanning_; }
    const std::optional<QDateTime>& junkScannedAt() const { return junkScannedAt_; }
    const QSet<JunkKind>& selectedKinds() const { return selectedKinds_; }
    void setSelectedKinds(QSet<JunkKind> kinds);
    const QSet<QString>& excludedItems() const { return excludedItems_; }
    void setExcludedItems(QSet<QString> items);
    const QSet<QString>& pickedDownloads() const { return pickedDownloads_; }
    void setPickedDownloads(QSet<QString> items);
    const QString& purgeMsg() const { return purgeMsg_; }
    const std::optional<std::int64_t>& freeAfterPurge() const { return freeAfterPurge_; }
    bool cleaning() const { return cleaning_; }
    const QString& lastMessage() const { return lastMessage_; }
    std::int64_t weekCleaned() const { return weekCleaned_; }
    std::int64_t lastJunk() const { return lastJunk_; }
    bool showDetail() const { return showDetail_; }
    void setShowDetail(bool show);
    CareStage careStage() const { return careStage_; }
    const std::array<bool, 5>& careDone() const { return careDone_; }
    const std::optional<CleanResult>& lastClean() const { return lastClean_; }
    const ScanProgress& junkProgress() const { return junkProgress_; }
    const QUuid& junkToken() const { return junkToken_; }

    // --- To-do list and share image
    void setTodosHook(TodosHook hook) { todosHook_ = std::move(hook); }
    void setShareImageHook(ShareImageHook hook) { shareImageHook_ = std::move(hook); }
    // The things to do now, recomputed on every call; empty until the shell sets its hook.
    QStringList todos() const;
    // Writes the share image and returns the status text for the user.
    QString shareImage();

private:
    void setScreen(Screen screen);
    void publishReport(const HealthReport& report, std::uint64_t serial);
    template <typename T> void publish(T& field, T value);

    Screen screen_ = Screen::home;
    HealthTab healthTab_ = HealthTab::overview;
    HealthReport report_;
    Monitor* monitor_;
    Cleaner cleaner_;
    Scan scan_;
    ToolsModel* tools_ = nullptr;
    HistoryStore* history_ = nullptr;
    UsedMacModel* usedMac_ = nullptr;
    LockModel* lock_ = nullptr;
    ValuationModel* valuation_ = nullptr;
    SecurityModel* security_ = nullptr;
    SellPrepModel* sellPrep_ = nullptr;

    QList<JunkCategory> junk_;
    bool scanning_ = false;
    std::optional<QDateTime> junkScannedAt_;
    QSet<JunkKind> selectedKinds_ = {JunkKind::caches, JunkKind::logs};
    QSet<QString> excludedItems_;
    QSet<QString> pickedDownloads_;
    QString purgeMsg_;
    std::optional<std::int64_t> freeAfterPurge_;
    bool cleaning_ = false;
    QString lastMessage_;
    std::int64_t weekCleaned_ = 0;
    std::int64_t lastJunk_ = 0;
    bool showDetail_ = false;
    CareStage careStage_ = CareStage::idle;
    std::array<bool, 5> careDone_{};
    std::optional<CleanResult> lastClean_;
    ScanProgress junkProgress_;
    QUuid junkToken_ = QUuid::createUuid();

    QList<Screen> back_;
    QList<Screen> fwd_;

    // Rescans overlap and each one ends; they are numbered by the job's generation, and the report
    // shown comes from rescan shownSerial_ (0: the launch placeholder).
    Job<HealthReport> rescan_{this, JobAtQuit::drop, JobOverlap::eachEnds};
    std::uint64_t shownSerial_ = 0;

    TodosHook todosHook_;
    ShareImageHook shareImageHook_;
};
