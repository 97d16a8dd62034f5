#pragma once

#include "clean/cleaner.h"
#include "clean/junk_category.h"
#include "foundation/job.h"
#include "foundation/observable.h"
#include "foundation/scan_message.h"
#include "foundation/scan_progress.h"
#include "foundation/shown_text.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class UserDefaults;

// The stages of the guided care flow, in order.
enum class CareStage { idle, scanning, results, done };

// The junk scan, the clean and the guided care flow as the cleaning screens, the dashboard and the
// toolbar show them, with the operations that change them: scan, cancel, clean the picks, quick
// clean, purge what the last clean moved to the Trash. Files are touched only by the cleaner and
// purgeTrashed, on the job pool. Publishes only these. Main thread only.
class JunkModel final : public Observable {
    Q_OBJECT
public:
    using Then = std::function<void()>;

    // One modal question: its title, its text and the action's button; critical for a step that
    // cannot be undone.
    struct Question {
        QString title;
        QString text;
        QString button;
        bool critical = false;
    };

    // What the model asks of the running program; tests hand in fakes.
    struct System {
        std::function<bool(const Question&)> confirm; // empty: every question is declined
        std::function<bool()> speedTestRunning;       // empty: never
        std::function<bool()> careShown;              // the care screen is showing; empty: never
        std::function<QDateTime()> now;               // empty: the clock
        std::function<std::int64_t()> monotonicMs;    // empty: a steady clock
        int purgePauseMs = 800;                       // lets the file system count the freed space
    };

    // The cleaner's home is scanned; defaults holds the clean log and outlives the model.
    JunkModel(Cleaner cleaner, UserDefaults& defaults, QObject* parent = nullptr);
    ~JunkModel() override;

    System& system() { return system_; }
    void setConfirm(std::function<bool(const Question&)> confirm) { system_.confirm = std::move(confirm); }

    // --- Published values
    const QList<JunkCategory>& junk() const { return junk_; }
    bool scanning() const { return scanning_; }
    const std::optional<QDateTime>& junkScannedAt() const { return junkScannedAt_; }
    const QSet<JunkKind>& selectedKinds() const { return selectedKinds_; }
    void setSelectedKinds(QSet<JunkKind> kinds);
    const QSet<QString>& excludedItems() const { return excludedItems_; }
    void setExcludedItems(QSet<QString> items);
    const QSet<QString>& pickedDownloads() const { return pickedDownloads_; }
    void setPickedDownloads(QSet<QString> items);
    // One path into or out of its set, in place; true when that changed it.
    bool setExcluded(const QString& item, bool excluded);
    bool setPicked(const QString& download, bool picked);
    QString purgeMsg() const { return purgeMsg_.text(); }
    const std::optional<std::int64_t>& freeAfterPurge() const { return freeAfterPurge_; }
    bool cleaning() const { return cleaning_; }
    // A purge runs: its items have left lastClean, so no second purge can take them.
    bool purging() const { return purging_; }
    // The last message goes once a scan started after it has finished (a clean's outcome outlives
    // the scan the clean starts itself).
    QString lastMessage() const { return lastMessage_.text(); }
    // The last message refuses an action: it is shown as a warning and goes once a scan finishes.
    bool lastMessageRefuses() const { return refused_; }
    std::int64_t weekCleaned() const { return weekCleaned_; }
    std::int64_t lastJunk() const { return lastJunk_; }
    bool showDetail() const { return showDetail_; }
    void setShowDetail(bool show);
    CareStage careStage() const { return careStage_; }
    void setCareStage(CareStage stage);
    const std::array<bool, 5>& careDone() const { return careDone_; }
    void setCareDone(int step);
    // Done steps over all five: 0, 0.2 … 1.
    double careProgress() const;
    const std::optional<CleanResult>& lastClean() const { return lastClean_; }
    const ScanProgress& junkProgress() const { return junkProgress_; }

    // --- Derived values, computed on each read
    const JunkCategory* category(JunkKind kind) const;
    // What a clean takes: the items of the picked caches, logs and Trash that are not excluded, in
    // scan order, then the picked downloads.
    QList<JunkPick> picks() const;
    std::int64_t selectedBytes() const;
    // Every item but the iPhone backups.
    std::int64_t totalJunk() const;
    // Caches and logs whatever is picked.
    std::int64_t cleanableDefault() const;
    // The stored total until a scan ends, then cleanableDefault.
    std::int64_t knownJunk() const;
    static QList<ScanPhase> junkPhases();

    // --- Operations
    // Scans every kind on the job pool unless a scan runs (then is dropped). then runs after the
    // results are applied, never for a cancelled scan.
    void scanJunk(Then then = {});
    void cancelJunkScan();
    // Runs `ended(finished)` once the running scan ends or is cancelled; at once (true) when none runs.
    void whenScanEnds(std::function<void(bool finished)> ended);
    // Cleans the picks, asking first when `ask`; refusals go to lastMessage.
    void cleanSelected(bool ask);
    // The one-press clean of caches and logs: scans first when the last scan is missing or older
    // than 10 minutes, waits for a running one; always asks.
    void quickClean();
    // Asks, then deletes for good exactly what the last clean moved to the Trash.
    void purgeLastClean();
    // A new care run: stage scanning, no step done, no last clean or purge outcome.
    void startCare();
    // The results of a care run: caches and logs picked, nothing excluded or picked by hand.
    void showCareResults();

private:
    template <typename T> bool set(T& field, T value);
    bool setMember(QSet<QString>& set, const QString& path, bool in);
    QDateTime now() const;
    std::int64_t monotonicMs() const;
    bool ask(const Question& q);
    // Why a clean of these picks may not run now; empty when it may.
    std::optional<ShownText> refusal(const QList<JunkPick>& picks) const;
    void refuse(ShownText why);
    // lastsThrough: the last scan, by number, that leaves the message.
    void tell(ShownText message, int lastsThrough);
    void applyPhases(std::uint64_t run);
    void finishScan(QList<JunkCategory> junk, const Then& then);
    void endWaits(bool finished);
    void finishClean(const CleanResult& result);
    void defaultClean();

    Cleaner cleaner_;
    UserDefaults& defaults_;
    System system_;

    QList<JunkCategory> junk_;
    bool scanning_ = false;
    std::optional<QDateTime> junkScannedAt_;
    std::optional<std::int64_t> scannedAtMs_; // the same moment on the steady clock
    QSet<JunkKind> selectedKinds_ = {JunkKind::caches, JunkKind::logs};
    QSet<QString> excludedItems_;
    QSet<QString> pickedDownloads_;
    ShownText purgeMsg_;
    std::optional<std::int64_t> freeAfterPurge_;
    bool cleaning_ = false;
    bool purging_ = false;
    ScanMessage lastMessage_;
    bool refused_ = false;
    int scansStarted_ = 0;
    std::int64_t weekCleaned_ = 0;
    std::int64_t lastJunk_ = 0;
    bool showDetail_ = false;
    CareStage careStage_ = CareStage::idle;
    std::array<bool, 5> careDone_{};
    std::optional<CleanResult> lastClean_;
    std::uint64_t cleanSerial_ = 0; // goes up whenever lastClean is replaced or cleared
    ScanProgress junkProgress_;

    bool asking_ = false;       // a question is open
    bool quickWaiting_ = false; // a quick clean waits for a scan
    bool rescanDue_ = false;    // a clean ended during a scan that may still list what it moved
    QList<std::function<void(bool)>> scanWaits_;

    int phasesShown_ = 0;
    // Its run's phase counts the kinds finished, done the items and bytes their size; a cancelled
    // or superseded run publishes nothing.
    Job<QList<JunkCategory>> scanJob_{this};
    Job<CleanResult> cleanJob_{this, JobAtQuit::drain};
    Job<std::pair<PurgeResult, std::pair<std::int64_t, std::int64_t>>> purgeJob_{this, JobAtQuit::drain};
};
