/*
 * ToolsModel holds the screen state of four tools: large files, duplicates, applications and
 * startup items. It drives the FileTools, AppTools and StartupTools engines, runs the long work on
 * background jobs and ends each change with publish(). A file scan fills fileScan_ and dupCands_,
 * and the duplicate search needs both, so findDuplicates scans first when no scan exists. Picks
 * are sets of paths whose counters are kept in step through largeIndex_ and dupSizes_. Every trash
 * move, uninstall or disable first asks confirm(), and pinned startup labels are read from the
 * defaults once and written back on each pin change.
 */
#include "tools/tools_model.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "platform/running_apps.h"
#include "platform/user_defaults.h"
#include "tools/short_paths.h"
#include "tools/tools_rules.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

namespace {

// Whether anything is still at the path (a link counts as itself).
bool present(const QString& path)
{
    // lstat does not follow a link, so a dangling link still counts as present; any failure of
    // lstat, not only a missing file, reads as absent.
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QSet<QString> loadPinned(const UserDefaults& defaults)
{
    // Nothing stored gives an empty set; a label stored twice collapses into one entry.
    const std::optional<QStringList> list = ToolsModel::kPinned.stored(defaults);
    return list ? QSet<QString>(list->cbegin(), list->cend()) : QSet<QString>();
}

// The name of an application or item inside a one-line message or dialog.
QString shown(const QString& name)
{
    return shownName(name);
}

// A result line and, after a space, the engine's note on it.
QString withNote(const QString& line, const std::optional<ShownText>& note)
{
    // Without a note the line comes back unchanged; with one, its text is read now, in the current
    // language.
    return note ? line + u' ' + note->text() : line;
}

// How often a running job's counters reach the screen.
constexpr std::chrono::milliseconds kToolsProgressEvery{100};

AppTools::System appSystem(const Trash& trash)
{
    // Only the trash is set; every other field of AppTools::System keeps its default.
    AppTools::System s;
    s.trash = trash;
    return s;
}

// Path to size over every file of the groups; a repeated path keeps its first size.
QHash<QString, std::int64_t> sizesOf(const std::optional<QList<DupGroup>>& groups)
{
    QHash<QString, std::int64_t> sizes;
    // No groups yields an empty map, so every duplicate pick then counts 0 bytes.
    if (groups)
        for (const DupGroup& g : *groups)
            for (const BigFile& f : g.files)
                if (!sizes.contains(f.url))
                    sizes.insert(f.url, f.size);
    return sizes;
}

// A move's line: a warning as soon as one item stayed where it was.
Level moveLevel(const TrashOutcome& outcome)
{
    // An outcome with no errors is ok even when nothing moved.
    return outcome.errors.isEmpty() ? Level::ok : Level::warn;
}

} // namespace

ToolsModel::ToolsModel(const QString& home, const Trash& trash, bool testMode, UserDefaults& defaults,
                       QObject* parent)
    : ToolsModel(FileTools(home, trash), AppTools(home, testMode, appSystem(trash)),
                 StartupTools(home, testMode), testMode, defaults, System{}, parent)
{
    // The delegated constructor set home_ from files_.home(); this puts back the home as given,
    // which homeRel passes alongside files_.home().
    home_ = home;
}

ToolsModel::ToolsModel(FileTools files, AppTools apps, StartupTools startup, bool testMode,
                       UserDefaults& defaults, System system, QObject* parent)
    : Observable(parent), files_(std::move(files)), home_(files_.home()), apps_(std::move(apps)),
      startup_(std::move(startup)), testMode_(testMode), defaults_(defaults), system_(std::move(system)),
      pinned_(loadPinned(defaults))
{
}

ToolsModel::~ToolsModel()
{
    // The jobs cancel their runs as they go: a search stops at its next check, and nothing
    // arrives after this model.
}

QDateTime ToolsModel::now() const
{
    // When set, system_.now replaces the wall clock for unusedApps, the duplicate start time and
    // the times handed to the trash and uninstall calls.
    return system_.now ? system_.now() : QDateTime::currentDateTime();
}

void ToolsModel::publish()
{
    Q_EMIT changed();
}

QString ToolsModel::homeRel(const QString& path) const
{
    return ShortPaths::homeRel(path, home_, files_.home());
}

bool ToolsModel::confirm(const QString& title, const QString& text, const QString& button) const
{
    // An unset confirm counts as a refusal, so every action that asks first then does nothing.
    return system_.confirm && system_.confirm(title, text, button);
}

// --- Large files

void ToolsModel::setFileScan(std::optional<FileScanResult> scan)
{
    // Picks survive a new scan but are recounted against the rebuilt list.
    fileScan_ = std::move(scan);
    rebuildLarge();
    publish();
}

void ToolsModel::setThreshold(std::int64_t bytes)
{
    // The same threshold again neither rebuilds nor publishes.
    if (bytes == threshold_)
        return;
    threshold_ = bytes;
    rebuildLarge();
    publish();
}

void ToolsModel::setPickedLarge(QSet<QString> picked)
{
    pickedLarge_ = std::move(picked);
    recountPickedLarge();
    publish();
}

void ToolsModel::rebuildLarge()
{
    // The version rises on every rebuild, even when the list comes out the same.
    ++largeVersion_;
    largeList_.clear();
    largeListBytes_ = 0;
    largeIndex_.clear();
    if (fileScan_)
        for (const BigFile& f : fileScan_->large)
            if (f.size >= threshold_) {
                largeList_.append(f);
                largeListBytes_ += f.size;
                largeIndex_.insert(f.url, f.size); // a repeated path keeps its first size below
            }
    // QHash::insert replaces: put the first size of a repeated path back.
    for (auto it = largeList_.crbegin(); it != largeList_.crend(); ++it)
        largeIndex_.insert(it->url, it->size);
    // Picks outside the new list stop counting but stay picked, so lowering the threshold counts
    // them again.
    recountPickedLarge();
}

void ToolsModel::recountPickedLarge()
{
    pickedLargeCount_ = 0;
    pickedLargeBytes_ = 0;
    for (const QString& path : std::as_const(pickedLarge_)) {
        // A picked path that is no longer listed adds neither to the count nor to the bytes.
        const auto it = largeIndex_.constFind(path);
        if (it == largeIndex_.cend())
            continue;
        ++pickedLargeCount_;
        pickedLargeBytes_ += *it;
    }
}

// --- Duplicates

void ToolsModel::setDupGroups(std::optional<QList<DupGroup>> groups)
{
    dupGroups_ = std::move(groups);
    // Sizes are rebuilt before the recount, so a pick whose file left the groups adds 0.
    ++dupVersion_;
    dupSizes_ = sizesOf(dupGroups_);
    recountPickedDup();
    publish();
}

void ToolsModel::setPickedDup(QSet<QString> picked)
{
    pickedDup_ = std::move(picked);
    recountPickedDup();
    publish();
}

void ToolsModel::recountPickedDup()
{
    pickedDupBytes_ = 0;
    for (const QString& path : std::as_const(pickedDup_))
        pickedDupBytes_ += dupSizes_.value(path, 0);
}

std::int64_t ToolsModel::dupFreeable() const
{
    std::int64_t bytes = 0;
    if (dupGroups_)
        for (const DupGroup& g : *dupGroups_)
            bytes += g.wasted();
    return bytes;
}

void ToolsModel::setFileTab(int tab)
{
    if (tab == fileTab_)
        return;
    fileTab_ = tab;
    publish();
}

// --- Applications

void ToolsModel::setAppList(std::optional<QList<AppEntry>> list)
{
    appList_ = std::move(list);
    publish();
}

std::optional<AppEntry> ToolsModel::selectedEntry() const
{
    // Also empty when the selected application is no longer in the list, as after it was
    // uninstalled.
    if (!appList_ || !selectedApp_)
        return std::nullopt;
    for (const AppEntry& a : *appList_)
        if (a.url == *selectedApp_)
            return a;
    return std::nullopt;
}

void ToolsModel::setPickedLeft(QSet<QString> picked)
{
    pickedLeft_ = std::move(picked);
    publish();
}

void ToolsModel::toggleLeftover(const QString& path)
{
    // remove reports whether the path was there, so one call flips the pick either way.
    if (!pickedLeft_.remove(path))
        pickedLeft_.insert(path);
    publish();
}

void ToolsModel::setAppFilterUnused(bool on)
{
    if (on == appFilterUnused_)
        return;
    appFilterUnused_ = on;
    publish();
}

// --- Startup items

void ToolsModel::setStartupItems(std::optional<QList<StartupItem>> items)
{
    startupItems_ = std::move(items);
    publish();
}

void ToolsModel::relistStartup()
{
    // Lists on the calling thread and publishes at once, unlike listStartup.
    setStartupItems(startup_.list());
}

void ToolsModel::listStartup()
{
    // The lambda captures a copy of the engine, so the worker touches no member; the result comes
    // back through setStartupItems.
    startupJob_.start([startup = startup_](JobControl&) { return startup.list(); },
                      [this](QList<StartupItem> items) { setStartupItems(std::move(items)); });
}

// --- Counters

int ToolsModel::over1GB() const
{
    if (!fileScan_)
        return 0;
    // Counts the whole scan, not the threshold list; 1'000'000'000 is a decimal gigabyte and a
    // file of exactly that size counts.
    return int(std::count_if(fileScan_->large.cbegin(), fileScan_->large.cend(),
                             [](const BigFile& f) { return f.size >= 1'000'000'000; }));
}

QList<StartupItem> ToolsModel::activeStartup() const
{
    QList<StartupItem> out;
    if (startupItems_)
        for (const StartupItem& s : *startupItems_)
            if (s.enabled)
                out.append(s);
    return out;
}

QList<StartupItem> ToolsModel::activeUserStartup() const
{
    QList<StartupItem> out;
    if (startupItems_)
        for (const StartupItem& s : *startupItems_)
            if (s.enabled && s.editable())
                out.append(s);
    return out;
}

QList<AppEntry> ToolsModel::unusedApps() const
{
    QList<AppEntry> out;
    if (!appList_)
        return out;
    const QDateTime at = now();
    for (const AppEntry& a : *appList_)
        if (a.lastUsed && a.lastUsed->secsTo(at) / 86400 > 90 && !apps_.block(a, false))
            out.append(a);
    return out;
}

std::optional<int> ToolsModel::unusedAppCount() const
{
    // No application with a last-use date gives no count at all, so the screen can tell "no data"
    // from zero.
    if (!appList_ || std::none_of(appList_->cbegin(), appList_->cend(),
                                  [](const AppEntry& a) { return a.lastUsed.has_value(); }))
        return std::nullopt;
    return int(unusedApps().size());
}

// --- Background jobs

void ToolsModel::loadApps(Then then)
{
    // A call while loading is dropped, and its then never runs.
    if (appsLoading_)
        return;
    appsLoading_ = true;
    publish();
    appsJob_.start([apps = apps_](JobControl&) { return apps.list(true); },
                   [this, then = std::move(then)](const QList<AppEntry>& list) {
                       // then runs after the publish, so it sees the new list.
                       appList_ = list;
                       appsLoading_ = false;
                       publish();
                       if (then)
                           then();
                   });
}

void ToolsModel::scanFiles(Then then)
{
    // A call during a scan is dropped together with its then.
    if (fileScanning_)
        return;
    // The run number comes from the counter shared with the duplicate search and goes to both
    // messages' scanFinished when the walk ends.
    const int run = ++fileJobs_;
    fileScanning_ = true;
    fileProgress_ = 0;
    // Old groups and every pick refer to the previous scan, so they are cleared before the new one
    // starts.
    dupGroups_.reset();
    ++dupVersion_;
    dupSizes_.clear();
    pickedLarge_.clear();
    recountPickedLarge();
    pickedDup_.clear();
    recountPickedDup();
    publish();
    walkJob_.onProgress(kToolsProgressEvery, [this](const JobProgress& p) {
        // Progress that arrives after the walk finished is ignored.
        if (!fileScanning_)
            return;
        // p.done is clamped to INT_MAX so the int counter cannot overflow.
        fileProgress_ = int(std::min<std::int64_t>(p.done, INT_MAX));
        publish();
    });
    walkJob_.start([files = files_](JobControl& c) { return files.walk(&c); },
                   [this, run, then = std::move(then)](const FileWalk& walk) {
                       largeMsg_.scanFinished(run);
                       dupMsg_.scanFinished(run);
                       // walk.first is the scan and walk.second the duplicate candidates; the
                       // large picks were already cleared when the walk began.
                       fileScan_ = walk.first;
                       rebuildLarge();
                       dupCands_ = walk.second;
                       fileScanning_ = false;
                       publish();
                       if (then)
                           then();
                   });
}

void ToolsModel::findDuplicates(Then then)
{
    // A search or a move already underway makes this call a no-op.
    if (dupRunning_ || dupMoving_)
        return;
    if (fileScan_) {
        startDuplicateSearch(std::move(then));
        return;
    }
    // The flags are checked again because the scan takes time and a search or move may have
    // started meanwhile.
    scanFiles([this, then = std::move(then)]() mutable {
        if (!dupRunning_ && !dupMoving_)
            startDuplicateSearch(std::move(then));
    });
}

void ToolsModel::startDuplicateSearch(Then then)
{
    const int run = ++fileJobs_;
    dupRunning_ = true;
    dupProgress_ = 0;
    pickedDup_.clear();
    recountPickedDup();
    dupStarted_ = now();
    dupCancelled_ = false;
    publish();
    dupJob_.onProgress(kToolsProgressEvery, [this](const JobProgress& p) {
        if (!dupRunning_)
            return;
        dupProgress_ = p.fraction();
        publish();
    });
    // The candidates are copied at start, so a later rescan does not change this search.
    dupJob_.start([files = files_, cands = dupCands_](JobControl& c) { return files.duplicates(cands, &c); },
                  [this, run, then = std::move(then)](const QList<DupGroup>& groups) {
                      dupRunning_ = false;
                      // A cancelled search keeps the previous groups and reports the cancel under
                      // the current job counter, not this run's number.
                      if (dupCancelled_) {
                          dupMsg_.tell(ShownText([] { return L("Đã huỷ tìm file trùng."); }), fileJobs_);
                          publish();
                      } else {
                          dupMsg_.scanFinished(run);
                          // The bar is pinned full before setDupGroups publishes the result.
                          dupProgress_ = 1.0;
                          setDupGroups(groups);
                      }
                      if (then)
                          then();
                  });
}

void ToolsModel::cancelDuplicates()
{
    if (!dupRunning_)
        return;
    // The flag is set before cancelling, so the finish callback reports a cancel even if groups
    // still arrive.
    dupCancelled_ = true;
    dupJob_.cancel();
}

// --- Picks

void ToolsModel::toggleLarge(const BigFile& file)
{
    const QString& p = file.url;
    const auto it = largeIndex_.constFind(p);
    const bool listed = it != largeIndex_.cend();
    // The counters move by the one path instead of a full recount; an unlisted path flips in the
    // set without touching them.
    if (pickedLarge_.remove(p)) {
        if (listed) {
            --pickedLargeCount_;
            pickedLargeBytes_ -= *it;
        }
    } else {
        pickedLarge_.insert(p);
        if (listed) {
            ++pickedLargeCount_;
            pickedLargeBytes_ += *it;
        }
    }
    publish();
}

void ToolsModel::toggleDup(const DupGroup& group, const BigFile& file)
{
    // Picks are frozen during a move, which works from the set it captured.
    if (dupMoving_)
        return;
    const QString& p = file.url;
    if (pickedDup_.remove(p)) {
        pickedDupBytes_ -= dupSizes_.value(p, 0);
        publish();
        return;
    }
    const auto ticked = std::count_if(group.files.cbegin(), group.files.cend(),
                                      [this](const BigFile& f) { return pickedDup_.contains(f.url); });
    // A group of 3 with 2 ticked gives 2 + 1 < 3 false and is refused; a group of 2 with none
    // ticked is allowed; so one copy always stays unticked.
    if (ticked + 1 < group.files.size()) {
        pickedDup_.insert(p);
        pickedDupBytes_ += dupSizes_.value(p, 0);
    } else {
        dupMsg_.tell(ShownText([] { return L("Phải giữ lại ít nhất 1 bản trong mỗi nhóm."); }), fileJobs_);
    }
    publish();
}

// --- Trash moves

void ToolsModel::trashLarge()
{
    // What the dialog names is what moves, whatever arrives while it is open.
    QList<BigFile> picked;
    std::int64_t total = 0;
    // Only picks inside the current threshold list move, in the list's order.
    for (const BigFile& f : std::as_const(largeList_))
        if (pickedLarge_.contains(f.url)) {
            picked.append(f);
            total += f.size;
        }
    if (picked.isEmpty())
        return;
    if (!confirm(L("Đưa %@ file (%@) vào Thùng rác?", picked.size(), fmtGB(total)),
                 L("Bạn có thể khôi phục trong Thùng rác cho tới khi làm rỗng Thùng rác."),
                 L("Đưa vào Thùng rác")))
        return;
    // The move runs on this thread, unlike the duplicate move.
    const TrashOutcome outcome = files_.trash(picked, now());
    // Counts and errors are captured so the text is rebuilt in the current language; only the
    // first error is shown.
    largeMsg_.tell(ShownText([moved = outcome.ok.size(), errors = outcome.errors] {
                       return L("Đã đưa %@ file vào Thùng rác", moved) +
                              (errors.isEmpty() ? QStringLiteral(".")
                                                : L(" · %@ lỗi: %@", errors.size(), errors.first().text()));
                   }),
                   fileJobs_, moveLevel(outcome));
    QSet<QString> gone;
    // What left the scan is decided by lstat, not by the outcome, so a file that failed to move
    // but vanished anyway is dropped too.
    for (const BigFile& f : std::as_const(picked))
        if (!present(f.url))
            gone.insert(f.url);
    if (fileScan_) {
        FileScanResult scan = *fileScan_;
        scan.large.removeIf([&gone](const BigFile& f) { return gone.contains(f.url); });
        fileScan_ = std::move(scan);
    }
    // Every pick is cleared, including files that stayed after an error.
    pickedLarge_.clear();
    rebuildLarge();
    publish();
}

void ToolsModel::trashDuplicates()
{
    // A move underway, no groups or no picks: nothing to do.
    if (dupMoving_ || !dupGroups_ || pickedDup_.isEmpty())
        return;
    // What the dialog names is what moves, whatever arrives while it is open.
    const QList<DupGroup> groups = *dupGroups_;
    const QSet<QString> picked = pickedDup_;
    if (!confirm(L("Đưa %@ bản trùng (%@) vào Thùng rác?", picked.size(), fmtGB(pickedDupBytes_)),
                 L("Mỗi nhóm luôn còn lại ít nhất 1 bản. Khôi phục được trong Thùng rác."),
                 L("Đưa vào Thùng rác")))
        return;
    // The mover reads every copy of the groups again: minutes on a large set, so off this thread.
    dupMoving_ = true;
    publish();
    moveJob_.start(
        [files = files_, groups, picked, at = now()](JobControl&) {
            DupMove move;
            move.first = files.trashDuplicates(groups, picked, at);
            for (const DupGroup& g : groups)
                for (const BigFile& f : g.files)
                    if (!present(f.url))
                        move.second.insert(f.url);
            return move;
        },
        [this](const DupMove& move) { applyDuplicateMove(move.first, move.second); });
}

void ToolsModel::applyDuplicateMove(const TrashOutcome& outcome, const QSet<QString>& gone)
{
    // The flag is lowered before the message, so picks can change again after this call.
    dupMoving_ = false;
    dupMsg_.tell(ShownText([moved = outcome.ok.size(), errors = outcome.errors] {
                     return L("Đã đưa %@ bản trùng vào Thùng rác", moved) +
                            (errors.isEmpty() ? QStringLiteral(".")
                                              : QStringLiteral(" · ") + errors.first().text());
                 }),
                 fileJobs_, moveLevel(outcome));
    if (dupGroups_) {
        QList<DupGroup> kept;
        // A group of 3 that lost 2 files keeps 1 and is dropped, since fewer than 2 files are no
        // longer duplicates.
        for (DupGroup g : std::as_const(*dupGroups_)) {
            g.files.removeIf([&gone](const BigFile& f) { return gone.contains(f.url); });
            if (g.files.size() >= 2)
                kept.append(std::move(g));
        }
        dupGroups_ = std::move(kept);
        ++dupVersion_;
        dupSizes_ = sizesOf(dupGroups_);
    }
    pickedDup_.clear();
    recountPickedDup();
    publish();
}

// --- Applications

void ToolsModel::select(const AppEntry& app)
{
    // Selecting clears the old message; a blocked application gets no leftovers, and leftovers in
    // preCheckedDirs() start ticked.
    selectedApp_ = app.url;
    appMsg_.clear();
    leftovers_ = apps_.block(app, false) ? QList<Leftover>() : apps_.leftovers(app);
    pickedLeft_.clear();
    for (const Leftover& l : std::as_const(leftovers_))
        if (AppTools::preCheckedDirs().contains(l.dir))
            pickedLeft_.insert(l.url);
    publish();
}

void ToolsModel::uninstallSelected()
{
    const std::optional<AppEntry> found = selectedEntry();
    if (!found)
        return;
    // What the dialogs name is what is acted on, whatever arrives while they are open.
    const AppEntry& app = *found;
    const QString name = shown(app.name);
    if (const std::optional<AppBlock> why = apps_.block(app, true)) {
        appMsgLevel_ = Level::warn; // the refusal, or the quit request: nothing was removed
        // Only a running application is offered a quit; every other refusal just shows its text.
        if (why->kind == AppBlock::Kind::running) {
            if (!confirm(L("%@ đang chạy", name), L("Thoát %@ trước khi gỡ?", name), L("Thoát app")))
                return;
            // system_.askToQuit, when set, replaces RunningApps::askToQuit; a failed request shows
            // the refusal's own text.
            const bool asked = system_.askToQuit ? system_.askToQuit(app) : RunningApps::askToQuit(app.url);
            if (asked)
                appMsg_ = ShownText(
                    [name] { return L("Đã yêu cầu thoát %@. Bấm Gỡ lại sau khi app đóng.", name); });
            else
                appMsg_ = why->text;
        } else {
            appMsg_ = why->text;
        }
        publish();
        return;
    }
    QList<Leftover> picked;
    // The total is the application's size plus each picked leftover's.
    std::int64_t total = app.size;
    for (const Leftover& l : std::as_const(leftovers_))
        if (pickedLeft_.contains(l.url)) {
            picked.append(l);
            total += l.size;
        }
    if (!confirm(L("Gỡ %@?", name),
                 L("App và %@ mục đi kèm (%@) sẽ được đưa vào Thùng rác — khôi phục được cho tới khi làm "
                   "rỗng Thùng rác.",
                   picked.size(), fmtGB(total)),
                 L("Gỡ ứng dụng")))
        return;
    const UninstallResult result = apps_.uninstall(app, picked, true, now());
    appMsgLevel_ = UninstallRules::resultLevel(result);
    // The engine can still refuse at move time; the list and selection then stay as they were.
    if (result.blocked) {
        appMsg_ = *result.blocked;
        publish();
        return;
    }
    appMsg_ = ShownText([name, moved = result.trashed.size(), skipped = result.errors] {
        return UninstallRules::removedLine(name, moved, skipped);
    });
    // The entry leaves the list even when some leftovers failed to move.
    if (appList_)
        appList_->removeIf([&app](const AppEntry& a) { return a.url == app.url; });
    if (selectedApp_ == app.url) {
        selectedApp_.reset();
        leftovers_.clear();
    }
    publish();
}

// --- Startup items

void ToolsModel::toggle(const StartupItem& item)
{
    // The name is read when a line is shown: an autostart entry's follows the language.
    const auto name = [item] { return shown(item.displayName()); };
    const QString n = name();
    if (item.enabled) {
        // A pinned label is refused before any dialog and nothing is touched.
        if (pinned_.contains(item.label)) {
            startupOK_ = false;
            startupMsg_ = ShownText([name] {
                return L("%@ đã được ghim là Dịch vụ quan trọng — bỏ ghim trước nếu thật sự muốn tắt.",
                         name());
            });
            publish();
            return;
        }
        // An autostart entry stops from the next login; the last question says so.
        const QString later =
            item.isAutostart() ? QStringLiteral("\n\n") + StartupTools::nextLoginText(true) : QString();
        // An item of unknown source needs two confirmations; the second text differs for an
        // autostart entry.
        if (item.isUnknownSource()) {
            if (!confirm(
                    L("%@: tự cài / chưa rõ nguồn", n),
                    L("Mục này (%@) không thuộc app nào đã cài — thường do bạn hoặc thợ cài thêm (đồng bộ, "
                      "VPN, script…). Tắt đi thì dịch vụ đó ngừng chạy. Chỉ tắt khi bạn biết nó là gì.",
                      shown(item.label)),
                    L("Tôi hiểu, tiếp tục")))
                return;
            const QString text = item.isAutostart() ? L("Mục này sẽ không tự chạy khi đăng nhập nữa. Không "
                                                        "xoá gì — bật lại được trong {app}.")
                                                    : L("Dịch vụ sẽ dừng và không tự chạy khi mở máy. Không "
                                                        "xoá gì — bật lại được trong {app}.");
            if (!confirm(L("Xác nhận lần 2: tắt %@?", n), text + later, L("Tắt dịch vụ")))
                return;
        } else {
            QString text = L("Mục này sẽ không tự chạy nữa. Không xoá gì — bật lại lúc nào cũng được.");
            // clang-format off
            if (item.isDriver())
                text += L("\n\n⚠️ Có vẻ là driver/phần mềm phần cứng — tắt có thể làm thiết bị ngừng hoạt động.");
            // clang-format on
            if (!confirm(L("Tắt %@?", n), text + later, L(LContext("action"), "Tắt")))
                return;
        }
        // The pinned set goes to the engine as well.
        const DisableResult r = startup_.disable(item, pinned_);
        startupOK_ = !r.error;
        if (r.error)
            startupMsg_ = *r.error;
        else
            startupMsg_ =
                ShownText([name, note = r.note] { return withNote(L("Đã tắt %@.", name()), note); });
    } else {
        const EnableResult r = startup_.enable(item);
        // Without a new path nothing changed; with one, a message means launchd refused to load it.
        startupOK_ = r.url && !r.message;
        startupMsg_ = r.message ? *r.message : ShownText([name, note = r.note] {
            return withNote(L("Đã bật lại %@.", name()), note);
        });
    }
    // Relisting on this thread after either outcome makes each item's url carry its new file name.
    startupItems_ = startup_.list();
    publish();
}

void ToolsModel::togglePin(const StartupItem& item)
{
    // remove reports whether the label was pinned, so one call flips the pin.
    if (pinned_.remove(item.label)) {
        startupMsg_ = ShownText([item] { return L("Đã bỏ ghim %@.", shown(item.displayName())); });
    } else {
        pinned_.insert(item.label);
        startupMsg_ = ShownText([item] {
            return L("Đã ghim %@ là Dịch vụ quan trọng — {app} sẽ không cho tắt.", shown(item.displayName()));
        });
    }
    startupOK_ = true;
    QStringList labels(pinned_.cbegin(), pinned_.cend());
    // Code-point order, the same on every run.
    std::sort(labels.begin(), labels.end(), [](const QString& a, const QString& b) {
        // Comparing UCS-4 orders characters outside the basic plane by code point, where a UTF-16
        // comparison would not.
        const QList<uint> x = a.toUcs4();
        const QList<uint> y = b.toUcs4();
        return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend());
    });
    // The whole sorted list is written on each change.
    kPinned.write(defaults_, labels);
    publish();
}
