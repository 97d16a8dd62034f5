/*
 * Holds the clean screen's state and runs its three background jobs: scan, clean and purge. A scan
 * fills junk_ through scanJob_ and marks its phases as they finish; when it ends it resets the
 * picks and wakes the callers waiting through whenScanEnds. A clean takes picks() (the selected
 * kinds minus excluded items, plus the picked downloads), may ask first, runs Cleaner::clean and
 * then scans again. A purge deletes what the last clean moved to the Trash; cleanSerial_ drops any
 * answer that belongs to an older clean. Every visible change emits changed(), and the clean log
 * in the defaults keeps the week's total and the last junk figure across launches.
 */
#include "clean/junk_model.h"

#include "clean/clean_log.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// Measured on the monotonic clock, so changes to the wall clock do not age a scan.
constexpr std::int64_t kTrashScanAgeMs = 300'000; // Trash picks need a scan newer than this
constexpr std::int64_t kQuickScanAgeMs = 600'000; // the quick clean scans again past this
// Progress reaches applyPhases at most once per 50 ms.
constexpr std::chrono::milliseconds kProgressEvery{50};

QString scanCounter(std::int64_t bytes, std::int64_t files)
{
    return L("%@ · %@ file", fmtGB(bytes), files);
}

} // namespace

// The week's total and the last junk figure are read from the defaults, so the screen has figures
// before the first scan.
JunkModel::JunkModel(Cleaner cleaner, UserDefaults& defaults, QObject* parent)
    : Observable(parent), cleaner_(std::move(cleaner)), defaults_(defaults),
      weekCleaned_(CleanLog::thisWeek(defaults, QDateTime::currentDateTime())),
      lastJunk_(CleanLog::lastJunk(defaults))
{
    // Each report carries its run's generation, so applyPhases can ignore reports from runs that
    // are no longer current.
    scanJob_.onProgress(kProgressEvery, [this](const JobProgress& p) { applyPhases(p.generation); });
}

JunkModel::~JunkModel() = default;

// Emits changed only when the value really differs, and returns whether it did; setting the same
// selection again redraws nothing.
template <typename T> bool JunkModel::set(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    Q_EMIT changed();
    return true;
}

void JunkModel::setSelectedKinds(QSet<JunkKind> kinds)
{
    set(selectedKinds_, std::move(kinds));
}

void JunkModel::setExcludedItems(QSet<QString> items)
{
    set(excludedItems_, std::move(items));
}

void JunkModel::setPickedDownloads(QSet<QString> items)
{
    set(pickedDownloads_, std::move(items));
}

bool JunkModel::setMember(QSet<QString>& set, const QString& path, bool in)
{
    // Inserting a path that is present, or removing one that is absent, changes nothing and emits
    // nothing.
    if (set.contains(path) == in)
        return false;
    if (in)
        set.insert(path);
    else
        set.remove(path);
    Q_EMIT changed();
    return true;
}

bool JunkModel::setExcluded(const QString& item, bool excluded)
{
    return setMember(excludedItems_, item, excluded);
}

bool JunkModel::setPicked(const QString& download, bool picked)
{
    return setMember(pickedDownloads_, download, picked);
}

void JunkModel::setShowDetail(bool show)
{
    set(showDetail_, show);
}

void JunkModel::setCareStage(CareStage stage)
{
    set(careStage_, stage);
}

void JunkModel::setCareDone(int step)
{
    // Out-of-range steps and steps already done are ignored, so each step emits changed at most
    // once.
    if (step < 0 || step >= int(careDone_.size()) || careDone_[step])
        return;
    careDone_[step] = true;
    Q_EMIT changed();
}

double JunkModel::careProgress() const
{
    int done = 0;
    for (bool d : careDone_)
        done += d ? 1 : 0;
    // With n steps and k of them done the result is k/n.
    return double(done) / double(careDone_.size());
}

QDateTime JunkModel::now() const
{
    // When system_ supplies clocks they replace the real ones, so the time rules can be driven
    // from outside.
    return system_.now ? system_.now() : QDateTime::currentDateTime();
}

std::int64_t JunkModel::monotonicMs() const
{
    if (system_.monotonicMs)
        return system_.monotonicMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool JunkModel::ask(const Question& q)
{
    // Without a confirm callback every question is answered no.
    if (!system_.confirm)
        return false;
    // asking_ is set only while the callback runs; cleanSelected, quickClean and purgeLastClean
    // return at once while it is set.
    asking_ = true;
    const bool yes = system_.confirm(q);
    asking_ = false;
    return yes;
}

// --- Derived values

const JunkCategory* JunkModel::category(JunkKind kind) const
{
    // Returns the first category of that kind; null before a scan or when the scan gave none.
    for (const JunkCategory& c : junk_)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

QList<JunkPick> JunkModel::picks() const
{
    QList<JunkPick> out;
    for (const JunkCategory& c : junk_) {
        // Downloads are taken only file by file below and iPhone backups never, whatever kinds are
        // selected.
        if (c.kind == JunkKind::downloads || c.kind == JunkKind::iosBackup ||
            !selectedKinds_.contains(c.kind))
            continue;
        for (const JunkItem& item : c.items)
            if (!excludedItems_.contains(item.url))
                out.append({c.kind, item});
    }
    if (const JunkCategory* d = category(JunkKind::downloads))
        for (const JunkItem& item : d->items)
            if (pickedDownloads_.contains(item.url))
                out.append({JunkKind::downloads, item});
    return out;
}

std::int64_t JunkModel::selectedBytes() const
{
    // The sizes of picks(), without making the list.
    std::int64_t sum = 0;
    for (const JunkCategory& c : junk_) {
        if (c.kind == JunkKind::iosBackup)
            continue;
        const bool downloads = c.kind == JunkKind::downloads;
        // An empty picked set skips the downloads whole, matching picks(), which then finds none
        // of them.
        if (downloads ? pickedDownloads_.isEmpty() : !selectedKinds_.contains(c.kind))
            continue;
        for (const JunkItem& item : c.items)
            if (downloads ? pickedDownloads_.contains(item.url) : !excludedItems_.contains(item.url))
                sum += item.size;
    }
    return sum;
}

std::int64_t JunkModel::totalJunk() const
{
    std::int64_t sum = 0;
    for (const JunkCategory& c : junk_)
        if (c.kind != JunkKind::iosBackup)
            for (const JunkItem& item : c.items)
                sum += item.size;
    return sum;
}

std::int64_t JunkModel::cleanableDefault() const
{
    std::int64_t sum = 0;
    // Only caches and logs count, the kinds defaultClean selects, so the saved last-junk figure is
    // what a default clean would take.
    for (const JunkCategory& c : junk_)
        if (c.kind == JunkKind::caches || c.kind == JunkKind::logs)
            for (const JunkItem& item : c.items)
                sum += item.size;
    return sum;
}

std::int64_t JunkModel::knownJunk() const
{
    // Before this session's first scan, the figure saved by an earlier one is shown.
    return junkScannedAt_ ? cleanableDefault() : lastJunk_;
}

QList<ScanPhase> JunkModel::junkPhases()
{
    const auto phase = [](JunkKind kind, const QString& label, const QString& done, double weight) {
        return ScanPhase{rawValue(kind), label, done, weight, false};
    };
    // Phases are keyed by rawValue so applyPhases can finish them by kind; caches weigh 3 of 7 on
    // the bar.
    return {phase(JunkKind::caches, L("Đang xem bộ nhớ đệm của các app…"), L("Bộ nhớ đệm"), 3.0),
            phase(JunkKind::downloads, L("Đang xem file tải về đã lâu không mở…"), L("File tải về"), 1.0),
            phase(JunkKind::logs, L("Đang xem nhật ký app ghi lại…"), L("Nhật ký app"), 1.0),
            phase(JunkKind::trash, L("Đang xem Thùng rác…"), L("Thùng rác"), 1.0),
            phase(JunkKind::iosBackup, L("Đang tìm bản sao lưu iPhone cũ…"), L("Sao lưu iPhone"), 1.0)};
}

// --- Scan

void JunkModel::scanJunk(Then then)
{
    // A second start while a scan runs is dropped, together with its then.
    if (scanning_)
        return;
    // scansStarted_ numbers the scans, and a message told with a number lasts through the scan of
    // that number.
    ++scansStarted_;
    scanning_ = true;
    junkProgress_ = ScanProgress{junkPhases(), now(), std::nullopt, scanCounter(0, 0)};
    phasesShown_ = 0;
    Q_EMIT changed();
    // The worker gets copies of the cleaner and the start time, so it never reads the model; its
    // result returns through finishScan.
    scanJob_.start(
        [cleaner = cleaner_, at = now()](JobControl& control) { return cleaner.scanAll(at, control); },
        [this, then = std::move(then)](QList<JunkCategory> junk) { finishScan(std::move(junk), then); });
}

// Marks the kinds the running scan has finished; a run that is no longer the scan changes nothing.
void JunkModel::applyPhases(std::uint64_t run)
{
    if (!scanning_ || run != scanJob_.generation())
        return;
    const JobProgress p = scanJob_.progress();
    if (p.phase == phasesShown_)
        return;
    // Phases are finished in kAllJunkKinds order from the last one shown up to the job's phase,
    // capped at the number of kinds; with 1 shown and phase 3, downloads and logs are marked.
    for (int i = phasesShown_; i < p.phase && i < int(kAllJunkKinds.size()); ++i)
        junkProgress_.finish(rawValue(kAllJunkKinds[i]));
    phasesShown_ = p.phase;
    // The counters are written before the phase, but read without order until the run has ended.
    junkProgress_.counter = scanCounter(p.bytes, p.done);
    Q_EMIT changed();
}

void JunkModel::finishScan(QList<JunkCategory> junk, const Then& then)
{
    if (!scanning_)
        return; // cancelled: nothing of it is applied (a superseded run never gets here)
    // A last pass marks any phase the throttled reports missed.
    applyPhases(scanJob_.generation());
    const JobProgress last = scanJob_.progress(); // final once the run has ended
    junkProgress_.counter = scanCounter(last.bytes, last.done);
    junk_ = std::move(junk);
    junkScannedAt_ = now();
    scannedAtMs_ = monotonicMs();
    scanning_ = false;
    if (refused_) // what was refused may run now
        lastMessage_.clear();
    lastMessage_.scanFinished(scansStarted_); // the message spoke of older results
    refused_ = false;
    // Exclusions from the old scan are forgotten; picked downloads survive only while the new scan
    // still lists them.
    excludedItems_.clear();
    QSet<QString> stillListed;
    if (const JunkCategory* d = category(JunkKind::downloads))
        for (const JunkItem& item : d->items)
            if (pickedDownloads_.contains(item.url))
                stillListed.insert(item.url);
    pickedDownloads_ = std::move(stillListed);
    lastJunk_ = cleanableDefault();
    // Saved so knownJunk has a figure on the next launch, before any scan.
    CleanLog::setLastJunk(defaults_, lastJunk_);
    Q_EMIT changed();
    // then runs first, the waiters next, and a rescan asked for during the scan starts last.
    if (then)
        then();
    endWaits(true);
    // Checks scanning_ again because then or a waiter may already have started a scan.
    if (rescanDue_ && !scanning_) {
        rescanDue_ = false;
        scanJunk();
    }
}

void JunkModel::cancelJunkScan()
{
    if (!scanning_)
        return;
    // With scanning_ false, the run's result is dropped by finishScan when it arrives.
    scanJob_.cancel();
    scanning_ = false;
    tell(ShownText([] { return L("Đã huỷ quét. Chưa có gì bị xoá."); }), scansStarted_);
    Q_EMIT changed();
    // Waiters get false, so quickClean's fresh-scan wait cleans nothing.
    endWaits(false);
}

void JunkModel::whenScanEnds(std::function<void(bool)> ended)
{
    // With no scan running the callback runs at once with true, even if no scan has ever run.
    if (!scanning_) {
        ended(true);
        return;
    }
    scanWaits_.append(std::move(ended));
}

void JunkModel::endWaits(bool finished)
{
    // The list is taken out before any call, so a waiter that registers again lands in a fresh
    // list and is not called in this round.
    const QList<std::function<void(bool)>> waits = std::exchange(scanWaits_, {});
    for (const auto& w : waits)
        w(finished);
}

// --- Clean

std::optional<ShownText> JunkModel::refusal(const QList<JunkPick>& picks) const
{
    // A running speed test refuses every clean.
    if (system_.speedTestRunning && system_.speedTestRunning())
        return ShownText([] { return L("Đang đo tốc độ SSD — đợi đo xong rồi dọn nhé."); });
    const bool trashPicked = std::any_of(picks.cbegin(), picks.cend(),
                                         [](const JunkPick& p) { return p.kind == JunkKind::trash; });
    // Applies only when the Trash is picked and a scan time exists; scanned at 1,000 ms and now at
    // 400,000 ms gives 399,000 > 300,000, so it is refused.
    if (trashPicked && scannedAtMs_ && monotonicMs() - *scannedAtMs_ > kTrashScanAgeMs)
        return ShownText(
            [] { return L("Kết quả quét đã cũ hơn 5 phút — hãy quét lại trước khi làm rỗng Thùng rác."); });
    return std::nullopt;
}

void JunkModel::refuse(ShownText why)
{
    lastMessage_.tell(std::move(why), scansStarted_);
    // refused_ lets the next finished scan clear this message.
    refused_ = true;
    Q_EMIT changed();
}

void JunkModel::tell(ShownText message, int lastsThrough)
{
    lastMessage_.tell(std::move(message), lastsThrough);
    // An ordinary message clears the flag, so a finished scan leaves it in place.
    refused_ = false;
}

void JunkModel::cleanSelected(bool askFirst)
{
    if (asking_)
        return; // a question is open: this press waits for nothing
    const QList<JunkPick> picks = this->picks();
    // Nothing picked, or a clean already running, makes the press do nothing.
    if (picks.isEmpty() || cleaning_)
        return;
    if (std::optional<ShownText> why = refusal(picks)) {
        refuse(std::move(*why));
        return;
    }
    if (askFirst) {
        std::int64_t trashShare = 0;
        std::int64_t moveShare = 0;
        int moved = 0;
        int downloads = 0;
        // Trash picks count only toward the permanent share; every other pick is a move, and
        // downloads are also counted on their own.
        for (const JunkPick& p : picks) {
            if (p.kind == JunkKind::trash) {
                trashShare += p.item.size;
            } else {
                moveShare += p.item.size;
                ++moved;
            }
            if (p.kind == JunkKind::downloads)
                ++downloads;
        }
        QString text =
            L("%@ mục (%@) sẽ được đưa vào Thùng rác — khôi phục được bất cứ lúc nào trước khi làm "
              "rỗng Thùng rác.",
              moved, fmtGB(moveShare));
        if (downloads > 0)
            text += L("\n\nTrong đó có %@ file tải về bạn đã tự chọn (dữ liệu cá nhân) — hãy chắc bạn không "
                      "còn cần.",
                      downloads);
        // Any Trash byte makes the question critical, with the permanent-delete button.
        const bool critical = trashShare >= 1;
        // The formatter re-breaks this literal on every pass.
        // clang-format off
        if (critical)
            text += L("\n\n⚠️ Bạn đã chọn làm rỗng Thùng rác: %@ sẽ bị xoá vĩnh viễn, không khôi phục được.",
                      fmtGB(trashShare));
        // clang-format on
        const Question q{L("Dọn %@?", fmtGB(trashShare + moveShare)), text,
                         critical ? L("Dọn và xoá vĩnh viễn") : L("Đưa vào Thùng rác"), critical};
        if (!ask(q))
            return;
        // The dialog's own event loop ran timers and requests: the guards hold again now.
        if (cleaning_)
            return;
        // Checked again because the wait may have aged the scan or started a speed test.
        if (std::optional<ShownText> why = refusal(picks)) {
            refuse(std::move(*why));
            return;
        }
    }
    cleaning_ = true;
    Q_EMIT changed();
    // The picks and the time are copied into the worker; the result returns through finishClean.
    cleanJob_.start([cleaner = cleaner_, picks, at = now()](JobControl&) { return cleaner.clean(picks, at); },
                    [this](const CleanResult& result) { finishClean(result); });
}

void JunkModel::finishClean(const CleanResult& r)
{
    // Logs the moved plus the deleted bytes.
    CleanLog::record(defaults_, r.trashedBytes + r.emptiedBytes, now());
    lastClean_ = r;
    ++cleanSerial_;
    // The care flow moves to done only from its results stage, and only when careShown says so.
    if (careStage_ == CareStage::results && system_.careShown && system_.careShown())
        careStage_ = CareStage::done;
    weekCleaned_ = CleanLog::thisWeek(defaults_, now());
    cleaning_ = false;
    // The purge text and the free figure describe the previous clean.
    purgeMsg_.clear();
    freeAfterPurge_.reset();
    pickedDownloads_.clear();
    // The outcome outlives the scan that follows the clean (the next one to start).
    tell(ShownText([r] {
             QString msg = L("Đã chuyển %@ (%@ mục) vào Thùng rác", fmtGB(r.trashedBytes), r.trashedCount);
             if (r.emptiedBytes >= 1)
                 msg += L(" · xoá vĩnh viễn %@ trong Thùng rác", fmtGB(r.emptiedBytes));
             return msg +
                    (r.errors.isEmpty() ? QStringLiteral(".") : L(" · %@ mục bị bỏ qua.", r.errors.size()));
         }),
         scansStarted_ + 1);
    Q_EMIT changed();
    // A scan that runs now may have listed what just moved: another follows it.
    if (scanning_)
        rescanDue_ = true;
    else
        scanJunk();
}

void JunkModel::defaultClean()
{
    // Caches and logs only, nothing excluded and no downloads, and the question is always asked.
    selectedKinds_ = {JunkKind::caches, JunkKind::logs};
    excludedItems_.clear();
    pickedDownloads_.clear();
    Q_EMIT changed();
    cleanSelected(true);
}

void JunkModel::quickClean()
{
    if (quickWaiting_ || asking_)
        return; // presses while one waits share its wait
    const auto afterScan = [this](bool) {
        quickWaiting_ = false;
        defaultClean();
    };
    // Waits for the running scan; afterScan ignores how it ended, so a cancelled scan is still
    // followed by a default clean on the results already held.
    if (scanning_) {
        refuse(ShownText([] { return L("Đang quét… sẽ dọn ngay khi quét xong."); }));
        quickWaiting_ = true;
        whenScanEnds(afterScan);
        return;
    }
    // With no scan yet, or one older than 10 minutes, a fresh scan runs first, and the clean
    // follows only if that scan finishes.
    if (!scannedAtMs_ || monotonicMs() - *scannedAtMs_ > kQuickScanAgeMs) {
        quickWaiting_ = true;
        // Started before whenScanEnds, so the wait attaches to this scan instead of running at
        // once.
        scanJunk();
        whenScanEnds([this](bool finished) {
            quickWaiting_ = false;
            if (finished)
                defaultClean();
        });
        return;
    }
    // The held scan is recent enough to clean from.
    defaultClean();
}

// --- Purge

void JunkModel::purgeLastClean()
{
    // A purge needs the trashed entries of the last clean.
    if (asking_ || purging_ || !lastClean_ || lastClean_->trashedIDs.isEmpty())
        return;
    // The serial identifies the clean the question names.
    const std::uint64_t serial = cleanSerial_;
    const QList<TrashedID> ids = lastClean_->trashedIDs;
    std::int64_t sum = 0;
    for (const TrashedID& id : ids)
        sum += id.size;
    const Question q{L("Xoá vĩnh viễn %@ vừa dọn?", fmtGB(sum)),
                     L("Chỉ xoá %@ mục {app} vừa chuyển vào Thùng rác. Các thứ khác trong Thùng rác giữ "
                       "nguyên.\n\n⚠️ Sau bước này KHÔNG khôi phục được.",
                       ids.size()),
                     L("Xoá vĩnh viễn"), true};
    if (!ask(q))
        return;
    // Another clean or a care run may have replaced the clean the dialog named.
    if (serial != cleanSerial_ || purging_ || !lastClean_ || lastClean_->trashedIDs.isEmpty())
        return;
    lastClean_->trashedIDs.clear(); // taken: a second press finds nothing to purge
    purging_ = true;
    Q_EMIT changed();
    purgeJob_.start(
        [ids, cleaner = cleaner_, pause = system_.purgePauseMs](JobControl&) {
            // Free space is read on the worker, on the Trash's file system, before and after the
            // deletes.
            const std::int64_t before = cleaner.trashVolumeFree();
            PurgeResult r = purgeTrashed(ids, cleaner.layout);
            // The optional pause from system_ comes before the second reading.
            if (pause > 0)
                QThread::msleep(static_cast<unsigned long>(pause));
            return std::make_pair(std::move(r), std::make_pair(before, cleaner.trashVolumeFree()));
        },
        [this, serial](const std::pair<PurgeResult, std::pair<std::int64_t, std::int64_t>>& out) {
            purging_ = false;
            // A result whose clean was replaced meanwhile shows nothing but still clears purging_.
            if (serial == cleanSerial_) {
                const std::int64_t before = out.second.first;
                const std::int64_t after = out.second.second;
                freeAfterPurge_ = after;
                purgeMsg_ =
                    ShownText([count = out.first.count, skipped = out.first.errors.size(), before, after] {
                        const QString msg = L(
                            "Đã xoá vĩnh viễn %@ mục. Dung lượng trống: %@ → %@ (giải phóng thật %@).", count,
                            fmtGB(before), fmtGB(after), fmtGB(after - before >= 1 ? after - before : 0));
                        return skipped == 0 ? msg : msg + L(" %@ mục bỏ qua.", skipped);
                    });
            }
            Q_EMIT changed();
        });
}

// --- Care

void JunkModel::startCare()
{
    // A care run forgets the last clean and bumps the serial, so a purge still running shows no
    // result.
    careStage_ = CareStage::scanning;
    careDone_ = {};
    lastClean_.reset();
    ++cleanSerial_;
    purgeMsg_.clear();
    freeAfterPurge_.reset();
    // The care start time is saved in the clean log.
    CleanLog::setLastCare(defaults_, now());
    Q_EMIT changed();
}

void JunkModel::showCareResults()
{
    // Same selection as defaultClean, but nothing is cleaned here.
    selectedKinds_ = {JunkKind::caches, JunkKind::logs};
    excludedItems_.clear();
    pickedDownloads_.clear();
    careStage_ = CareStage::results;
    Q_EMIT changed();
}
