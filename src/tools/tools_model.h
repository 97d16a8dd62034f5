#pragma once

#include "foundation/ink.h"
#include "foundation/job.h"
#include "foundation/observable.h"
#include "foundation/scan_message.h"
#include "foundation/shown_text.h"
#include "platform/trash.h"
#include "platform/user_setting.h"
#include "tools/app_tools.h"
#include "tools/file_tools.h"
#include "tools/startup_tools.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class UserDefaults;

// The model behind the large-file, duplicate, uninstall and startup screens and the tool steps of
// the care flow, one per process, owned by the application state: the engines, the results of the
// last scan, search and listings, the user's picks with their running totals, one message per
// screen and the pinned startup services. Every field changes on the main thread; `changed` follows
// every published change. Long work runs on the thread pool and is applied here when it ends.
class ToolsModel final : public Observable {
    Q_OBJECT
public:
    using Then = std::function<void()>;
    // A modal question with a title, a text and the action's button; true only for that button.
    using Confirm = std::function<bool(const QString& title, const QString& text, const QString& button)>;

    // What the model asks of the running system; tests hand in fakes.
    struct System {
        Confirm confirm;                                // empty: every question is declined
        std::function<QDateTime()> now;                 // empty: the clock
        std::function<bool(const AppEntry&)> askToQuit; // empty: RunningApps::askToQuit
    };

    // Engines on the home folder and the Trash; the pinned services are read from and written to
    // defaults, which outlives the model.
    ToolsModel(const QString& home, const Trash& trash, bool testMode, UserDefaults& defaults,
               QObject* parent = nullptr);
    ToolsModel(FileTools files, AppTools apps, StartupTools startup, bool testMode, UserDefaults& defaults,
               System system, QObject* parent = nullptr);
    ~ToolsModel() override;

    static constexpr std::int64_t kDefaultThreshold = 500'000'000;
    static inline const UserSetting<QStringList> kPinned{"pinnedServices", {}};

    // The home folder as given, and with its links resolved (as the scans report paths).
    const QString& home() const { return home_; }
    const QString& resolvedHome() const { return files_.home(); }
    // A path inside home in its "~" form.
    QString homeRel(const QString& path) const;
    const Trash& trash() const { return files_.trash(); }
    bool testMode() const { return testMode_; }
    const FileTools& files() const { return files_; }
    const AppTools& apps() const { return apps_; }
    const StartupTools& startup() const { return startup_; }
    // The shell sets the dialog once; questions before that are declined.
    void setConfirm(Confirm confirm) { system_.confirm = std::move(confirm); }
    bool confirm(const QString& title, const QString& text, const QString& button) const;

    // --- Large files
    const std::optional<FileScanResult>& fileScan() const { return fileScan_; }
    void setFileScan(std::optional<FileScanResult> scan);
    bool fileScanning() const { return fileScanning_; }
    int fileProgress() const { return fileProgress_; }
    std::int64_t threshold() const { return threshold_; }
    void setThreshold(std::int64_t bytes);
    const QList<BigFile>& largeList() const { return largeList_; }
    std::int64_t largeListBytes() const { return largeListBytes_; }
    const QSet<QString>& pickedLarge() const { return pickedLarge_; }
    void setPickedLarge(QSet<QString> picked);
    int pickedLargeCount() const { return pickedLargeCount_; }
    // Goes up whenever largeList is rebuilt, so a view redraws its rows only then.
    int largeVersion() const { return largeVersion_; }
    std::int64_t pickedLargeBytes() const { return pickedLargeBytes_; }

    // --- Duplicates
    const std::optional<QList<DupGroup>>& dupGroups() const { return dupGroups_; }
    void setDupGroups(std::optional<QList<DupGroup>> groups);
    bool dupRunning() const { return dupRunning_; }
    double dupProgress() const { return dupProgress_; }
    const std::optional<QDateTime>& dupStarted() const { return dupStarted_; }
    const QSet<QString>& pickedDup() const { return pickedDup_; }
    void setPickedDup(QSet<QString> picked);
    std::int64_t pickedDupBytes() const { return pickedDupBytes_; }
    // Goes up whenever dupGroups is replaced.
    int dupVersion() const { return dupVersion_; }
    // True while picked copies are being checked again and moved to the Trash in the background;
    // the duplicate tab's actions wait for it.
    bool dupMoving() const { return dupMoving_; }
    // Bytes the groups could free: each group's size times its copies beyond the first.
    std::int64_t dupFreeable() const;

    int fileTab() const { return fileTab_; }
    void setFileTab(int tab);
    // Each tab's last status line, and the selected tab's; a line goes once a scan or search that
    // started after it has finished.
    QString largeMsg() const { return largeMsg_.text(); }
    QString dupMsg() const { return dupMsg_.text(); }
    QString fileMsg() const { return fileTab_ == 0 ? largeMsg() : dupMsg(); }
    // How the selected tab's line is drawn: a move that left any item behind is a warning.
    Level fileMsgLevel() const { return fileTab_ == 0 ? largeMsg_.level() : dupMsg_.level(); }

    // --- Applications
    const std::optional<QList<AppEntry>>& appList() const { return appList_; }
    void setAppList(std::optional<QList<AppEntry>> list);
    bool appsLoading() const { return appsLoading_; }
    const std::optional<QString>& selectedApp() const { return selectedApp_; }
    // The chosen application when it is still listed.
    std::optional<AppEntry> selectedEntry() const;
    const QList<Leftover>& leftovers() const { return leftovers_; }
    const QSet<QString>& pickedLeft() const { return pickedLeft_; }
    void setPickedLeft(QSet<QString> picked);
    void toggleLeftover(const QString& path);
    QString appMsg() const { return appMsg_.text(); }
    // How that line is drawn: an uninstall that left any item behind is a warning, as is a refusal.
    Level appMsgLevel() const { return appMsgLevel_; }
    bool appFilterUnused() const { return appFilterUnused_; }
    void setAppFilterUnused(bool on);

    // --- Startup items
    const std::optional<QList<StartupItem>>& startupItems() const { return startupItems_; }
    void setStartupItems(std::optional<QList<StartupItem>> items);
    // Lists the items afresh, synchronously (the toolbar's rescan, the care flow).
    void relistStartup();
    // Lists them on the job pool (start-up: listing asks launchd, which may take its time-out).
    void listStartup();
    QString startupMsg() const { return startupMsg_.text(); }
    bool startupOK() const { return startupOK_; }
    const QSet<QString>& pinned() const { return pinned_; }

    // --- Counters, computed on each read
    int over1GB() const;
    QList<StartupItem> activeStartup() const;
    QList<StartupItem> activeUserStartup() const;
    QList<AppEntry> unusedApps() const;
    // How many of them there are: absent before the list is read, and while no listed application
    // has a last-used date (on Linux none ever has), since then nothing was measured.
    std::optional<int> unusedAppCount() const;

    // --- Background jobs. Each `then` runs once on the main thread after the results were assigned
    // and the running flag went back to false. A call while the same job runs does nothing at all
    // (its `then` never runs); watch the running flag instead.
    void loadApps(Then then = {});
    void scanFiles(Then then = {});
    // Scans first when there is no scan result; does nothing while a scan without result runs.
    void findDuplicates(Then then = {});
    void cancelDuplicates();

    // --- Picks and Trash moves
    void toggleLarge(const BigFile& file);
    void toggleDup(const DupGroup& group, const BigFile& file);
    void trashLarge();
    void trashDuplicates();

    // --- Applications and startup items
    void select(const AppEntry& app);
    void uninstallSelected();
    void toggle(const StartupItem& item);
    void togglePin(const StartupItem& item);

private:
    QDateTime now() const;
    void publish();
    void rebuildLarge();
    void recountPickedLarge();
    void recountPickedDup();
    void startDuplicateSearch(Then then);
    void applyDuplicateMove(const TrashOutcome& outcome, const QSet<QString>& gone);

    FileTools files_;
    QString home_;
    AppTools apps_;
    StartupTools startup_;
    bool testMode_;
    UserDefaults& defaults_;
    System system_;

    std::optional<FileScanResult> fileScan_;
    bool fileScanning_ = false;
    int fileProgress_ = 0;
    std::int64_t threshold_ = kDefaultThreshold;
    QSet<QString> pickedLarge_;
    QList<BigFile> largeList_;
    std::int64_t largeListBytes_ = 0;
    QHash<QString, std::int64_t> largeIndex_;
    int pickedLargeCount_ = 0;
    std::int64_t pickedLargeBytes_ = 0;
    int largeVersion_ = 0;
    int dupVersion_ = 0;

    std::optional<QList<DupGroup>> dupGroups_;
    bool dupRunning_ = false;
    double dupProgress_ = 0;
    std::optional<QDateTime> dupStarted_;
    QSet<QString> pickedDup_;
    std::int64_t pickedDupBytes_ = 0;
    QHash<QString, std::int64_t> dupSizes_;
    bool dupMoving_ = false;
    int fileTab_ = 0;
    int fileJobs_ = 0; // large-file scans and duplicate searches started
    ScanMessage largeMsg_;
    ScanMessage dupMsg_;
    QList<BigFile> dupCands_;
    bool dupCancelled_ = false;

    std::optional<QList<AppEntry>> appList_;
    bool appsLoading_ = false;
    std::optional<QString> selectedApp_;
    QList<Leftover> leftovers_;
    QSet<QString> pickedLeft_;
    ShownText appMsg_;
    Level appMsgLevel_ = Level::warn;
    bool appFilterUnused_ = false;

    std::optional<QList<StartupItem>> startupItems_;
    ShownText startupMsg_;
    bool startupOK_ = true;
    QSet<QString> pinned_;

    using FileWalk = std::pair<FileScanResult, QList<BigFile>>;
    using DupMove = std::pair<TrashOutcome, QSet<QString>>; // and the copies gone afterwards
    Job<QList<AppEntry>> appsJob_{this};
    Job<FileWalk> walkJob_{this};
    Job<QList<DupGroup>> dupJob_{this};
    Job<DupMove> moveJob_{this, JobAtQuit::drain}; // moves files: the quit waits for it
    Job<QList<StartupItem>> startupJob_{this};
};
