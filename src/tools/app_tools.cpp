/*
 * Lists the application bundles in the root and home Applications folders, searching one level of
 * subfolders except Utilities. Each entry gets its identifier, version and name from Info.plist,
 * plus last use, size and file identity. block decides why an app may not be removed. leftovers
 * matches entries in the home Library folders by identifier, by name or by group-container
 * pattern. uninstall checks block again, then moves the bundle and the leftovers to the trash in
 * one FileGuard batch. It returns the paths it moved, or a refusal text and per-item errors. The
 * home refusal and the trash folders are checked before any Library path is used.
 */
#include "tools/app_tools.h"

#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "foundation/path_tools.h"
#include "foundation/tree_walk.h"
#include "platform/file_guard.h"
#include "platform/file_guard_text.h"
#include "platform/plist_reader.h"
#include "platform/running_apps.h"
#include "platform/xdg_dirs.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <unistd.h>

#include <algorithm>

namespace {

// The text after the last "." of a name; empty without one (or for a name starting with it).
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // -1 means no dot and 0 a leading dot; both give an empty text. "Foo.app" gives "app",
    // ".hidden" gives "".
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QString join(const QString& folder, const QString& name)
{
    // This avoids a double slash when the folder already ends in one.
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Characters as the reader sees them: an accent written as a code point of its own, the two halves
// of a surrogate pair or the parts of an emoji sequence belong to one character.
qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder bounds(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // Each boundary after the start closes one character; empty text gives 0.
    while (bounds.toNextBoundary() > 0)
        ++n;
    return n;
}

QString textOf(const QVariantMap& dict, const char* key)
{
    const QVariant v = dict.value(QString::fromLatin1(key));
    // Values that are not strings, such as numbers or arrays, read as missing.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

} // namespace

std::optional<qint64> AppEntry::unusedDays(const QDateTime& now) const
{
    if (!lastUsed)
        return std::nullopt;
    // The division truncates: 47 hours gives 1 day, and a last use later than now gives a negative
    // count.
    return lastUsed->secsTo(now) / 86400;
}

bool AppEntry::longUnused(const QDateTime& now) const
{
    const std::optional<qint64> days = unusedDays(now);
    // This needs strictly more than 90 whole days; an app with no recorded use is never long
    // unused.
    return days && *days > 90;
}

AppTools::AppTools(const QString& home, bool testMode) : AppTools(home, testMode, System{}) {}

AppTools::AppTools(const QString& home, bool testMode, System system)
    : home_(resolvedPath(home)), testMode_(testMode), run_(std::move(system.run)),
      running_(std::move(system.running))
{
    const QString root = resolvedPath(system.root);
    // Test mode lists only the home Applications folder.
    if (!testMode)
        appDirs_.append(join(root, QStringLiteral("Applications")));
    // A refused home adds no folder, so its apps are neither listed nor counted as inside an app
    // folder.
    if (!refusal())
        appDirs_.append(join(home_, QStringLiteral("Applications")));
    systemFolder_ = npath(join(root, QStringLiteral("System")));
    // Without a given bundle path, the executable's own directory stands for this program's
    // bundle.
    ownBundle_ = npath(QDir::cleanPath(system.ownBundle.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                  : system.ownBundle));
    if (!run_)
        run_ = runTool;
    if (!running_)
        running_ = [](const AppEntry& app) { return RunningApps::anyFrom(app.url); };
    trash_ = system.trash.value_or(Trash::inDataHome(XdgDirs::forThisUser().dataHome));
}

QList<AppEntry> AppTools::list(bool withSizes) const
{
    QStringList bundles;
    for (const QString& dir : appDirs_) {
        const QStringList names = folderEntries(dir, false);
        QStringList nested;
        for (const QString& name : names) {
            const QString ext = extensionOf(name);
            if (ext == u"app")
                bundles.append(join(dir, name));
            else if (ext.isEmpty() && name != u"Utilities")
                nested.append(name);
        }
        for (const QString& sub : std::as_const(nested)) {
            const QStringList inner = folderEntries(join(dir, sub), false);
            for (const QString& name : inner) {
                if (extensionOf(name) == u"app")
                    bundles.append(join(join(dir, sub), name));
            }
        }
    }
    QList<AppEntry> apps;
    for (const QString& bundle : std::as_const(bundles)) {
        if (std::optional<AppEntry> e = entry(bundle, withSizes))
            apps.append(std::move(*e));
    }
    // Names sort case-insensitively in the current language's collation; stable_sort keeps
    // discovery order for equal names.
    QCollator collator(QLocale(Lang::en() ? QStringLiteral("en_US") : QStringLiteral("vi_VN")));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&](const AppEntry& a, const AppEntry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return apps;
}

std::optional<AppEntry> AppTools::entry(const QString& bundle, bool withSize) const
{
    const QString infoPath = join(bundle, QStringLiteral("Contents/Info.plist"));
    const PlistRead info = PlistReader::readDict(infoPath);
    // Only a plist that exists but cannot be read is logged; a missing one quietly gives an empty
    // dictionary.
    if (!info.dict && QFileInfo::exists(infoPath))
        LaunchLog::write(QStringLiteral("Info.plist skipped: %1: %2").arg(infoPath, info.skip));
    const QVariantMap dict = info.dict.value_or(QVariantMap());

    AppEntry e;
    e.url = bundle;
    e.bundleId = textOf(dict, "CFBundleIdentifier");
    // A malformed identifier is cleared, so block later reports noIdentifier and leftovers finds
    // nothing.
    if (!e.bundleId.isEmpty() && !validBundleId(e.bundleId)) {
        LaunchLog::write(QStringLiteral("bundle identifier refused: %1").arg(infoPath));
        e.bundleId.clear();
    }
    e.version = textOf(dict, "CFBundleShortVersionString");
    const QString file = QFileInfo(bundle).fileName();
    const QString ext = extensionOf(file);
    // "Notes.app" gives "Notes"; the plist names are used only when the file name yields nothing.
    e.name = ext.isEmpty() ? file : file.left(file.size() - ext.size() - 1);
    if (e.name.isEmpty())
        e.name = textOf(dict, "CFBundleDisplayName");
    if (e.name.isEmpty())
        e.name = textOf(dict, "CFBundleName");
    e.lastUsed = lastUsedDate(bundle);
    e.size = withSize ? treeSize(bundle) : 0;
    // The identity is recorded only when the status can be read; uninstall refuses an entry
    // without one.
    if (const std::optional<FileStatus> status = fileStatus(bundle))
        e.identity = status->identity;
    return e;
}

bool AppTools::inHomeApps(const AppEntry& app) const
{
    return !refusal() && isInside(app.url, join(home_, QStringLiteral("Applications")));
}

std::optional<AppBlock> AppTools::block(const AppEntry& app, bool checkRunning) const
{
    using Kind = AppBlock::Kind;
    // The resolved path catches a link that points into the System folder; the slash keeps
    // "/SystemX" from matching.
    const QString real = resolvedPath(app.url);
    if (real.startsWith(systemFolder_ + u'/'))
        return AppBlock{Kind::system, ShownText([] { return L("App hệ thống của macOS — không gỡ được."); })};
    if (app.bundleId.isEmpty())
        return AppBlock{Kind::noIdentifier, ShownText([] {
                            return L("Không đọc được mã nhận dạng (bundle id) — không gỡ để tránh nhầm.");
                        })};
    // This prefix test is case-sensitive; leftovers compares a lowercased copy.
    if (app.bundleId.startsWith(QStringLiteral("com.apple.")))
        return AppBlock{Kind::apple,
                        ShownText([] { return L("App của Apple — macOS cần/quản lý, {app} không gỡ."); })};
    // This program is recognised either by identifier or by the resolved path of its bundle.
    if (app.bundleId == QLatin1String(kOwnBundleId) || real == ownBundle_)
        return AppBlock{Kind::self, ShownText([] { return L("Đây là chính {app}."); })};
    const bool inAppFolder = std::any_of(appDirs_.cbegin(), appDirs_.cend(),
                                         [&](const QString& dir) { return isInside(app.url, dir); });
    if (!inAppFolder)
        return AppBlock{Kind::outsideAppFolder,
                        ShownText([] { return L("App không nằm trong thư mục Ứng dụng."); })};
    // The running check comes last and only on request.
    if (checkRunning && running_(app))
        return AppBlock{Kind::running,
                        ShownText([] { return L("App đang chạy — hãy thoát app trước rồi gỡ."); })};
    return std::nullopt;
}

namespace {

// The Library folders searched, in order, each with its label made in the language of the moment.
struct LibDir {
    const char* folder;
    QString (*label)();
};
// The table's order is the order of libDirs(), and so the order in which leftovers are searched
// and returned.
const LibDir kLibDirs[] = {
    {"Application Support", [] { return L("Dữ liệu ứng dụng"); }},
    {"Caches", [] { return L("Bộ nhớ đệm"); }},
    {"Preferences", [] { return L("Cài đặt"); }},
    {"Containers", [] { return L("Dữ liệu app (Containers)"); }},
    {"Group Containers", [] { return L("Dữ liệu dùng chung (Group Containers)"); }},
    {"Saved Application State", [] { return L("Trạng thái cửa sổ"); }},
    {"Logs", [] { return L("Nhật ký"); }},
    {"HTTPStorages", [] { return QStringLiteral("Cookie/HTTP"); }},
    {"WebKit", [] { return L("Dữ liệu web"); }},
    {"LaunchAgents", [] { return L("Mục khởi động"); }},
};

} // namespace

const QStringList& AppTools::libDirs()
{
    // The list is built once, on the first call.
    static const QStringList dirs = [] {
        QStringList out;
        for (const LibDir& d : kLibDirs)
            out.append(QString::fromLatin1(d.folder));
        return out;
    }();
    return dirs;
}

QString AppTools::libDirLabel(const QString& folder)
{
    for (const LibDir& d : kLibDirs) {
        // The label function runs on every call, so the text follows the current language.
        if (folder == QLatin1String(d.folder))
            return d.label();
    }
    // A folder not in the table is shown under its own name.
    return folder;
}

const QSet<QString>& AppTools::preCheckedDirs()
{
    static const QSet<QString> dirs = {QStringLiteral("Caches"), QStringLiteral("Preferences"),
                                       QStringLiteral("Saved Application State"), QStringLiteral("Logs")};
    return dirs;
}

const QSet<QString>& AppTools::userDataDirs()
{
    static const QSet<QString> dirs = {QStringLiteral("Application Support"), QStringLiteral("Containers"),
                                       QStringLiteral("Group Containers")};
    return dirs;
}

std::optional<QString> AppTools::refusal() const
{
    return homeRefusal(home_);
}

bool AppTools::touchesTrash(const QString& path) const
{
    const QString p = npath(path);
    for (const QString& folder : {trash_.files, trash_.info}) {
        // Empty folder names are skipped. A path equal to, inside or containing either trash
        // folder counts, so a whole parent such as the home folder is refused too.
        if (!folder.isEmpty() && (p == npath(folder) || isInside(p, folder) || isInside(folder, p)))
            return true;
    }
    return false;
}

QList<Leftover> AppTools::leftovers(const AppEntry& app) const
{
    QList<Leftover> found;
    // An empty or invalid identifier, or a refused home, gives an empty list.
    if (app.bundleId.isEmpty() || !validBundleId(app.bundleId) || refusal())
        return found;
    const QString lib = join(home_, QStringLiteral("Library"));
    const QString id = app.bundleId.toLower();
    // Names are matched in any letter case, so an identifier that is Apple's or this program's in
    // other letters (which the removal rules compare exactly) would find their files.
    if (id.startsWith(QStringLiteral("com.apple.")) || id == QLatin1String(kOwnBundleId))
        return found;
    const QString nm = app.name.toLower();
    // These four names are matched in every Library folder.
    const QSet<QString> exact = {id, id + QStringLiteral(".plist"), id + QStringLiteral(".savedstate"),
                                 id + QStringLiteral(".binarycookies")};
    const QSet<QString> namedFolders = {QStringLiteral("Application Support"), QStringLiteral("Caches"),
                                        QStringLiteral("Logs")};
    for (const QString& dir : libDirs()) {
        const QString folder = join(lib, dir);
        const QStringList names = folderEntries(folder, true);
        for (const QString& name : names) {
            const QString n = name.toLower();
            bool match = exact.contains(n);
            if (!match && namedFolders.contains(dir))
                match = n == nm && characterCount(nm) >= 3;
            // This matches a 10-character letter-or-digit prefix, a dot, then the identifier. For
            // "com.x.y" (7 characters), "abcde12345.com.x.y" has 18 = 7 + 11.
            if (!match && dir == u"Group Containers" && n.size() == id.size() + 11 && n.endsWith(u'.' + id)) {
                match =
                    std::all_of(n.cbegin(), n.cbegin() + 10, [](QChar c) { return c.isLetterOrNumber(); });
            }
            // Anything touching the trash is left out even when its name matches.
            if (match && !touchesTrash(join(folder, name))) {
                const QString path = join(folder, name);
                found.append(Leftover{path, treeSize(path), dir});
            }
        }
    }
    return found;
}

bool AppTools::validBundleId(const QString& id)
{
    // Example: "com.x-y_z" passes; "com..x", ".com", "com.x." and any non-ASCII letter fail.
    if (id.isEmpty() || id.size() > 255)
        return false;
    const QStringList pieces = id.split(u'.');
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            return false;
        for (QChar c : piece) {
            const char16_t u = c.unicode();
            const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                            (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
            if (!ok)
                return false;
        }
    }
    return true;
}

std::optional<QString> AppTools::libFolderOf(const QString& path) const
{
    if (refusal() || touchesTrash(path))
        return std::nullopt;
    const QString lib = join(home_, QStringLiteral("Library"));
    // section(0, -2) drops the last component, so only direct children of a Library folder
    // qualify: Caches/foo does, Caches/foo/bar does not.
    const QString parent = npath(path).section(u'/', 0, -2);
    for (const QString& dir : libDirs()) {
        const QString folder = join(lib, dir);
        if (isInside(path, folder) && parent == npath(folder))
            return dir;
    }
    return std::nullopt;
}

UninstallResult AppTools::uninstall(const AppEntry& app, const QList<Leftover>& leftovers, bool checkRunning,
                                    const QDateTime& now) const
{
    UninstallResult r;
    // block is checked again at removal time, since the app may have started or moved since it was
    // listed.
    if (std::optional<AppBlock> why = block(app, checkRunning)) {
        r.blocked = std::move(why->text);
        return r;
    }
    const auto current = [](const QString& path) -> std::optional<FileIdentity> {
        const std::optional<FileStatus> s = fileStatus(path);
        return s ? std::optional<FileIdentity>(s->identity) : std::nullopt;
    };

    const FileGuard::AreaTest inAppFolder = [this](const QString& p) {
        return std::any_of(appDirs_.cbegin(), appDirs_.cend(),
                           [&](const QString& dir) { return isInside(p, dir); });
    };
    // The bundle and its leftovers go through one batch: the Trash's folders are checked once.
    FileGuard::Batch guard;
    // Only the bundle as it was listed is moved: an entry without a recorded identity is refused.
    FileGuard::Result moved;
    if (app.identity)
        moved = guard.moveToTrash(app.url, *app.identity, inAppFolder, trash_, now);
    else
        moved.outcome = FileGuard::Outcome::changed;
    if (moved.outcome != FileGuard::Outcome::done) {
        const QString name = shownName(app.name); // one line, whatever the bundle calls itself
        // Permission errors get the administrator message, other failures their reason, and other
        // outcomes resultLine.
        if (moved.outcome == FileGuard::Outcome::failed && (moved.code == EACCES || moved.code == EPERM))
            r.blocked = ShownText([name] {
                return L("%@ cần quyền quản trị để gỡ. Hãy xoá %@ bằng tài khoản quản trị — rồi quay lại để "
                         "dọn file đi kèm.",
                         name, name);
            });
        else if (moved.outcome == FileGuard::Outcome::failed)
            r.blocked = ShownText(
                [name, moved] { return L("Không gỡ được %@: %@", name, FileGuard::reason(moved)); });
        else
            r.blocked = ShownText([name, moved, url = app.url] {
                return L("Không gỡ được %@: %@", name, FileGuard::resultLine(moved, url));
            });
        // When the bundle is not moved, no leftover is touched.
        return r;
    }
    r.trashed.append(moved.newPath);

    const FileGuard::AreaTest inLibFolder = [this](const QString& p) { return libFolderOf(p).has_value(); };
    for (const Leftover& item : leftovers) {
        // Each leftover is checked again as a direct child of a Library folder; a refused one is
        // recorded and the rest continue.
        if (!libFolderOf(item.url)) {
            r.errors.append(FileGuard::refusedText(item.url));
            continue;
        }
        // Only .plist launch agents are booted out of the user's gui domain, and never in test
        // mode.
        if (item.dir == u"LaunchAgents" && !testMode_ && item.url.endsWith(QStringLiteral(".plist"))) {
            // Stopped before it goes; the file moves whatever launchctl says.
            run_(QStringLiteral("/bin/launchctl"),
                 {QStringLiteral("bootout"), QStringLiteral("gui/%1").arg(getuid()), item.url}, 20);
        }
        // A leftover is taken as it is now: folders such as caches change while the search result waits.
        const std::optional<FileIdentity> identity = current(item.url);
        FileGuard::Result done;
        if (identity)
            done = guard.moveToTrash(item.url, *identity, inLibFolder, trash_, now);
        else
            done.outcome = FileGuard::Outcome::changed;
        // Every item reports on its own, so one failure does not stop the others.
        if (done.outcome == FileGuard::Outcome::done)
            r.trashed.append(done.newPath);
        else
            r.errors.append(FileGuard::resultText(done, item.url));
    }
    return r;
}
