/*
 * Lists what starts at login or runs as a background service, and turns the user's own items off
 * or on by renaming their files. Agents come from property lists in the LaunchAgents and
 * LaunchDaemons folders, and entries from freedesktop autostart files in the user's folder and the
 * system's config folders. list merges both kinds and sorts them. disable and enable first check
 * that the item lies directly in the user's folder for its scope and that no file already holds
 * the target name. They then rename through the file guard, only while the file keeps the identity
 * it had when listed, and run launchctl for agents outside test mode.
 */
#include "tools/startup_tools.h"

#include "foundation/app_bundle.h"
#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "foundation/path_tools.h"
#include "foundation/tree_walk.h"
#include "platform/desktop_entry.h"
#include "platform/file_guard.h"
#include "platform/file_guard_text.h"
#include "platform/plist_reader.h"
#include "platform/xdg_dirs.h"
#include "tools/short_paths.h"

#include <QFileInfo>
#include <QHash>
#include <QVariantList>

#include <unistd.h>

#include <algorithm>

namespace {

// Adds a slash only when the folder lacks one, so a root of "/" gives "/Library/…" rather than
// "//Library/…".
QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Only ever compared as name endings. Appending kOff to an on name gives the matching off name for
// both kinds of item, and chopping it reverses this: x.plist becomes x.plist.disabled.
const QString kDisabled = QStringLiteral(".plist.disabled");
const QString kPlist = QStringLiteral(".plist");
const QString kDesktop = QStringLiteral(".desktop");
const QString kDesktopOff = QStringLiteral(".desktop.disabled");
const QString kOff = QStringLiteral(".disabled");

QString userDomain()
{
    // The launchctl target for this user's login session, e.g. gui/501 for user id 501.
    return QStringLiteral("gui/%1").arg(getuid());
}

bool pathExists(const QString& path)
{
    return fileStatus(path).has_value();
}

QString nameOf(const QString& path)
{
    // Last path component after npath: "/a/b/c.plist" gives "c.plist".
    return npath(path).section(u'/', -1);
}

// The identity the item's file must still have: as listed, else as it is now.
std::optional<FileIdentity> expectedIdentity(const StartupItem& item)
{
    // The identity recorded at listing time comes first, so a file replaced since then is caught;
    // a missing file with no recorded identity gives none.
    if (item.identity)
        return item.identity;
    if (const std::optional<FileStatus> status = fileStatus(item.url))
        return status->identity;
    return std::nullopt;
}

// The path a file would take is held by another.
ShownText takenText(const QString& path)
{
    // The name is computed now and captured, while the wording is built inside the lambda.
    return ShownText([name = shownName(nameOf(path))] { return L("Đã có file %@.", name); });
}

// The folder an item lies in, as the screen writes paths.
QString folderShown(const QString& path, const QString& home)
{
    const QString p = npath(path);
    // The parent folder is cut at the last slash. The same home is passed as both given and
    // resolved, because callers pass home_, which is already resolved.
    return shownName(ShortPaths::homeRel(p.left(p.lastIndexOf(u'/')), home, home));
}

// Why a rename failed: the item, what was being done, the system's reason and the folder.
ShownText renameFailedText(const StartupItem& item, bool turningOff, const FileGuard::Result& r,
                           const QString& home)
{
    return ShownText([item, turningOff, r, folder = folderShown(item.url, home)] {
        const QString name = shownName(item.displayName());
        const QString why = FileGuard::reason(r);
        return turningOff ? L("Không tắt được %@: %@ (thư mục %@).", name, why, folder)
                          : L("Không bật lại được %@: %@ (thư mục %@).", name, why, folder);
    });
}

// Renames within the user's folder through the file guard; the error text when it did not happen.
std::optional<ShownText> guardedRename(const StartupItem& item, const QString& to, bool turningOff,
                                       const FileGuard::AreaTest& area, const QString& home)
{
    // No identity means the file is gone and was never recorded, so it is reported as changed
    // instead of being renamed blind.
    const std::optional<FileIdentity> identity = expectedIdentity(item);
    if (!identity)
        return FileGuard::changedText(item.url);
    // The file keeps its folder and takes only the new name, with the expected identity and the
    // area test handed to the guard.
    const FileGuard::Result r = FileGuard::renameInPlace(item.url, nameOf(to), *identity, area);
    if (r.outcome == FileGuard::Outcome::done)
        return std::nullopt;
    // EEXIST means the target name is held by another file, and it is told that way instead of as
    // a system error.
    if (r.outcome == FileGuard::Outcome::failed && r.code == EEXIST)
        return takenText(to);
    if (r.outcome == FileGuard::Outcome::failed)
        return renameFailedText(item, turningOff, r, home);
    // Outcomes other than done and failed use the guard's own text for the item's path.
    return FileGuard::resultText(r, item.url);
}

// The file lies directly in the folder (path text only).
bool directlyIn(const QString& url, const QString& folder)
{
    // isInside alone would accept any depth; the parent must also equal the folder exactly, so a
    // file in a subfolder is refused. Only text is compared, and no link is followed.
    if (!isInside(url, folder))
        return false;
    const QString p = npath(url);
    return p.left(p.lastIndexOf(u'/')) == npath(folder);
}

// A program the system installed: a command looked up on the search path, or a file in the
// system's program folders.
bool installedProgram(const QString& program)
{
    if (program.isEmpty())
        return false;
    // A bare command name counts as installed, being looked up on the search path; an empty
    // program does not.
    if (!program.contains(u'/'))
        return true;
    // Prefix match on the program path; each prefix ends in a slash, so "/usr/" covers
    // /usr/local/bin too, but not /usrx.
    static const char* const folders[] = {"/usr/", "/bin/", "/sbin/", "/opt/", "/snap/", "/var/lib/flatpak/"};
    return std::any_of(std::begin(folders), std::end(folders),
                       [&](const char* f) { return program.startsWith(QLatin1String(f)); });
}

// An autostart entry's keys; none when it cannot be read (logged).
DesktopEntry readEntry(const QString& path)
{
    const DesktopEntryRead read = DesktopEntries::read(path);
    // A failed read is logged with its reason, and the item is still listed, described from an
    // empty entry.
    if (!read.entry)
        LaunchLog::write(QStringLiteral("autostart entry skipped: %1: %2").arg(path, read.skip));
    return read.entry.value_or(DesktopEntry());
}

// Its names and program, from the entry's keys; a program already known stays.
void describe(StartupItem& item, const DesktopEntry& entry)
{
    item.name = entry.value(QStringLiteral("Name"));
    item.nameVi = entry.localized(QStringLiteral("Name"), QStringLiteral("vi"), QStringLiteral("VN"));
    // The localized name is kept only when it differs from Name, so displayName can fall back to
    // Name.
    if (item.nameVi == item.name)
        item.nameVi.clear();
    // An item being described again from a lower folder keeps the program it already had.
    if (item.program.isEmpty())
        item.program = entry.program();
}

ShownText nextLoginNote(bool turningOff)
{
    return ShownText([turningOff] { return StartupTools::nextLoginText(turningOff); });
}

// Plain text order by code point; UTF-16 units alone would put characters above U+FFFF before
// those from U+E000 to U+FFFF.
bool codePointLess(const QString& a, const QString& b)
{
    // Example: U+10000 is D800 DC00 in UTF-16 and would sort before U+E000, while as code points
    // it comes after.
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend());
}

} // namespace

// The raw names are also the sort key for scopes, so list shows systemAgent, systemAutostart,
// systemDaemon, user, userAutostart in that order.
QString rawValue(StartupScope scope)
{
    switch (scope) {
    case StartupScope::user:
        return QStringLiteral("user");
    case StartupScope::systemAgent:
        return QStringLiteral("systemAgent");
    case StartupScope::systemDaemon:
        return QStringLiteral("systemDaemon");
    case StartupScope::userAutostart:
        return QStringLiteral("userAutostart");
    case StartupScope::systemAutostart:
        return QStringLiteral("systemAutostart");
    }
    // Reached only for a value outside the enum.
    return {};
}

std::optional<StartupScope> startupScopeFrom(const QString& raw)
{
    // Only scopes in kShownStartupScopes are recognised; any other text gives none.
    for (StartupScope s : kShownStartupScopes) {
        if (rawValue(s) == raw)
            return s;
    }
    return std::nullopt;
}

QString title(StartupScope scope)
{
    switch (scope) {
    case StartupScope::user:
        return L("Của bạn (dịch vụ nền – LaunchAgent)");
    case StartupScope::systemAgent:
        return L("Cho mọi tài khoản (LaunchAgent)");
    case StartupScope::systemDaemon:
        return L("Dịch vụ hệ thống (LaunchDaemon)");
    case StartupScope::userAutostart:
        return L("Của bạn (tự chạy khi đăng nhập)");
    case StartupScope::systemAutostart:
        return L("Cho mọi tài khoản (tự chạy khi đăng nhập)");
    }
    return {};
}

bool isUserScope(StartupScope scope)
{
    return scope == StartupScope::user || scope == StartupScope::userAutostart;
}

QString StartupItem::displayName() const
{
    // Name is used in English mode or when there is no separate localized name.
    if (!name.isEmpty())
        return Lang::en() || nameVi.isEmpty() ? name : nameVi;
    // With no name, the first path piece ending in .app gives it without the suffix:
    // /Applications/Foo.app/Contents/MacOS/foo yields Foo. Otherwise the label is used.
    const QStringList pieces = program.split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece.endsWith(QStringLiteral(".app")))
            return piece.chopped(4);
    }
    return label;
}

bool StartupItem::isAutostart() const
{
    return scope == StartupScope::userAutostart || scope == StartupScope::systemAutostart;
}

bool StartupItem::editable() const
{
    // Only user-scope items whose label does not begin with com.apple.
    return isUserScope(scope) && !label.startsWith(QStringLiteral("com.apple."));
}

bool StartupItem::isDriver() const
{
    static const char* const words[] = {"driver", "kext",  "smc",    "fancontrol", "audio",       "wacom",
                                        "logi",   "razer", "elgato", "karabiner",  "displaylink", "hid"};
    // Label and program are lower-cased, joined by a space and searched for any word as a plain
    // substring.
    const QString text = (label + u' ' + program).toLower();
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* w) { return text.contains(QLatin1String(w)); });
}

bool StartupItem::isUnknownSource() const
{
    // User autostart entries are unknown unless their program is a bare command or sits in a
    // system program folder. User agents other than com.apple. ones are unknown when they have no
    // program, or when its path holds none of the bundle markers. Every other scope is never
    // unknown.
    if (scope == StartupScope::userAutostart)
        return !installedProgram(program);
    if (scope != StartupScope::user || label.startsWith(QStringLiteral("com.apple.")))
        return false;
    if (program.isEmpty())
        return true;
    static const char* const markers[] = {".app/", ".bundle/", ".framework/", ".prefpane/", ".plugin/"};
    const QString p = program.toLower();
    return std::none_of(std::begin(markers), std::end(markers),
                        [&](const char* m) { return p.contains(QLatin1String(m)); });
}

// Delegates with a default System, whose empty runner and folders are filled in below.
StartupTools::StartupTools(const QString& home, bool testMode) : StartupTools(home, testMode, System{}) {}

StartupTools::StartupTools(const QString& home, bool testMode, System system)
    : home_(resolvedPath(home)), testMode_(testMode), root_(system.root), run_(std::move(system.run)),
      configDirs_(system.configDirs)
{
    // With no runner given, the real runTool is used.
    if (!run_)
        run_ = runTool;
    // XDG folders are derived from the resolved home only when a value is missing, so values that
    // were given are kept.
    if (system.autostart.isEmpty() || configDirs_.isEmpty()) {
        const XdgDirs dirs = XdgDirs::forHome(home_);
        if (system.autostart.isEmpty())
            system.autostart = dirs.configHome + QStringLiteral("/autostart");
        if (configDirs_.isEmpty())
            configDirs_ = dirs.configDirs;
    }
    // Resolved once here; autostart item paths are built from it, and guardAutostart checks
    // against it.
    autostart_ = resolvedPath(system.autostart);
}

QString StartupTools::userFolder() const
{
    return joinPath(home_, QStringLiteral("Library/LaunchAgents"));
}

QStringList StartupTools::systemAutostartFolders() const
{
    QStringList out;
    // Each configured dir is taken below root_, kept in configDirs_ order, which decides which
    // system entry wins for a desktop id.
    for (const QString& dir : configDirs_)
        out.append(npath(root_ + u'/' + dir + QStringLiteral("/autostart")));
    return out;
}

QList<StartupItem> StartupTools::list() const
{
    // Both kinds are merged before one sort.
    QList<StartupItem> items = listAgents() + listAutostart();
    sort(items);
    return items;
}

QList<StartupItem> StartupTools::listAgents() const
{
    // Labels reported by launchctl list are read once per listing and mark the items that are
    // loaded.
    const QSet<QString> loaded = loadedLabels();
    QList<std::pair<QString, StartupScope>> folders = {{userFolder(), StartupScope::user}};
    // Test mode lists the user's folder only; the system folders under root_ are skipped.
    if (!testMode_) {
        folders.append({joinPath(root_, QStringLiteral("Library/LaunchAgents")), StartupScope::systemAgent});
        folders.append(
            {joinPath(root_, QStringLiteral("Library/LaunchDaemons")), StartupScope::systemDaemon});
    }
    QList<StartupItem> items;
    for (const auto& [folder, scope] : std::as_const(folders)) {
        const QStringList names = folderEntries(folder, false);
        for (const QString& name : names) {
            // Both "x.plist" and "x.plist.disabled" are items; other names are ignored.
            const bool off = name.endsWith(kDisabled);
            if (!off && !name.endsWith(kPlist))
                continue;
            StartupItem item;
            item.url = joinPath(folder, name);
            item.scope = scope;
            const PlistRead read = PlistReader::readDict(item.url);
            // An unreadable list is logged, and the item is still listed, read from an empty
            // dictionary.
            if (!read.dict)
                LaunchLog::write(QStringLiteral("launch agent skipped: %1: %2").arg(item.url, read.skip));
            const QVariantMap dict = read.dict.value_or(QVariantMap());

            const QVariant label = dict.value(QStringLiteral("Label"));
            // Label comes from the file when it is text, else from the name: "a.b.plist.disabled"
            // loses ".disabled" and then ".plist", giving "a.b".
            if (label.typeId() == QMetaType::QString)
                item.label = label.toString();
            else
                item.label = QString(name).remove(QStringLiteral(".disabled")).chopped(kPlist.size());

            const QVariant program = dict.value(QStringLiteral("Program"));
            const QVariant args = dict.value(QStringLiteral("ProgramArguments"));
            // Program wins over ProgramArguments. The first argument is used only when there is at
            // least one and every argument is text.
            if (program.typeId() == QMetaType::QString) {
                item.program = program.toString();
            } else if (args.typeId() == QMetaType::QVariantList) {
                const QVariantList list = args.toList();
                const bool allText = std::all_of(list.cbegin(), list.cend(), [](const QVariant& v) {
                    return v.typeId() == QMetaType::QString;
                });
                if (!list.isEmpty() && allText)
                    item.program = list.first().toString();
            }

            const QVariant disabled = dict.value(QStringLiteral("Disabled"));
            // Off when named off, or when Disabled is a true boolean; a Disabled of any other type
            // is ignored.
            item.enabled = !off && !(disabled.typeId() == QMetaType::Bool && disabled.toBool());
            item.loaded = loaded.contains(item.label);
            const QVariant runAtLoad = dict.value(QStringLiteral("RunAtLoad"));
            // Runs at load when RunAtLoad is true or when a KeepAlive key exists, whatever its
            // value.
            item.runAtLoad = (runAtLoad.typeId() == QMetaType::Bool && runAtLoad.toBool()) ||
                             dict.contains(QStringLiteral("KeepAlive"));
            // Identity at listing time, which disable and enable later require before renaming.
            if (const std::optional<FileStatus> status = fileStatus(item.url))
                item.identity = status->identity;
            items.append(item);
        }
    }
    return items;
}

QList<StartupItem> StartupTools::listAutostart() const
{
    // The user's folder comes first, then the system folders in order. The first on entry met for
    // a desktop id hides later ones with that id.
    QList<std::pair<QString, StartupScope>> folders = {{autostart_, StartupScope::userAutostart}};
    if (!testMode_)
        for (const QString& folder : systemAutostartFolders())
            folders.append({folder, StartupScope::systemAutostart});
    const QString own = QLatin1String(AppBundle::kId);
    QHash<QString, qsizetype> taken; // desktop id → its entry's place in items (-1: the program's own)
    QList<StartupItem> items;
    for (const auto& [folder, scope] : std::as_const(folders)) {
        const QStringList names = folderEntries(folder, false);
        for (const QString& name : names) {
            const bool off = name.endsWith(kDesktopOff);
            if (!off && !name.endsWith(kDesktop))
                continue;
            StartupItem item;
            item.label = name.chopped(off ? kDesktopOff.size() : kDesktop.size());
            item.url = joinPath(folder, name);
            // An off entry skips the lookup, so it is always listed. It is also not inserted
            // below, so it never hides another entry.
            const auto holder = off ? taken.cend() : taken.constFind(item.label);
            if (holder != taken.cend()) {
                // Hidden by an entry of a more important folder, which may only say "Hidden": it
                // is shown by this one's name.
                if (*holder >= 0 && items[*holder].name.isEmpty())
                    describe(items[*holder], readEntry(item.url));
                continue;
            }
            // The program's own entry in the user's folder is recorded in taken when on, so it
            // hides system entries, but it is never listed.
            const bool mine = scope == StartupScope::userAutostart && item.label == own;
            if (!off)
                taken.insert(item.label, mine ? -1 : items.size());
            if (mine)
                continue;
            item.scope = scope;
            const DesktopEntry entry = readEntry(item.url);
            describe(item, entry);
            // Enabled needs both the on name and an entry that says it starts at login.
            item.enabled = !off && entry.startsAtLogin();
            // Every autostart item counts as running at load.
            item.runAtLoad = true;
            if (const std::optional<FileStatus> status = fileStatus(item.url))
                item.identity = status->identity;
            items.append(item);
        }
    }
    return items;
}

// Walks the system autostart folders in order, and the first that holds id.desktop decides. It
// returns that folder when the entry starts at login, and none otherwise, including when the entry
// cannot be read. Test mode never finds one.
std::optional<QString> StartupTools::startingSystemEntry(const QString& id) const
{
    if (testMode_)
        return std::nullopt;
    for (const QString& folder : systemAutostartFolders()) {
        const QString path = joinPath(folder, id + kDesktop);
        if (!pathExists(path))
            continue;
        const DesktopEntryRead read = DesktopEntries::read(path);
        if (read.entry && read.entry->startsAtLogin())
            return folder;
        return std::nullopt;
    }
    return std::nullopt;
}

QSet<QString> StartupTools::loadedLabels() const
{
    if (testMode_)
        return {};
    // Runs launchctl list with the tool timeout and parses only its standard output.
    return parseLoadedLabels(
        run_(QStringLiteral("/bin/launchctl"), {QStringLiteral("list")}, kToolTimeout).out);
}

QSet<QString> StartupTools::parseLoadedLabels(const QString& out)
{
    QSet<QString> labels;
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    // Starts at the second line to skip the header; each later line's last tab-separated field is
    // a label, e.g. "123\t0\tcom.x.y" gives com.x.y.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList pieces = lines[i].split(u'\t', Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            labels.insert(pieces.last());
    }
    return labels;
}

void StartupTools::sort(QList<StartupItem>& items)
{
    // Stable, so items equal in scope and label keep their listed order. Scopes order by raw name,
    // and labels within a scope by code point.
    std::stable_sort(items.begin(), items.end(), [](const StartupItem& a, const StartupItem& b) {
        if (a.scope == b.scope)
            return codePointLess(a.label, b.label);
        return rawValue(a.scope) < rawValue(b.scope);
    });
}

bool StartupTools::guardUser(const QString& url) const
{
    return directlyIn(url, userFolder());
}

bool StartupTools::guardAutostart(const QString& url) const
{
    return directlyIn(url, autostart_);
}

// Only the two user scopes have a folder the tool may change; every system scope gives false.
bool StartupTools::inUserFolder(StartupScope scope, const QString& url) const
{
    switch (scope) {
    case StartupScope::user:
        return guardUser(url);
    case StartupScope::userAutostart:
        return guardAutostart(url);
    case StartupScope::systemAgent:
    case StartupScope::systemDaemon:
    case StartupScope::systemAutostart:
        break;
    }
    return false;
}

DisableResult StartupTools::disable(const StartupItem& item, const QSet<QString>& pinned) const
{
    DisableResult r;
    const bool entry = item.isAutostart();
    // The file must lie directly in its scope's user folder and carry the on suffix, .desktop or
    // .plist; otherwise it is refused, and for entries the text names the autostart folder.
    if (!inUserFolder(item.scope, item.url) || !item.url.endsWith(entry ? kDesktop : kPlist)) {
        if (entry)
            r.error = ShownText([folder = shownName(ShortPaths::homeRel(autostart_, home_, home_))] {
                return L("Chỉ tắt được mục trong thư mục tự chạy của bạn (%@).", folder);
            });
        else
            r.error = ShownText([] { return L("Chỉ tắt được mục trong LaunchAgents của bạn."); });
        return r;
    }
    // com.apple. labels are refused even when they are in the user's folder.
    if (item.label.startsWith(QStringLiteral("com.apple."))) {
        r.error = ShownText([] { return L("Mục của Apple — không tắt."); });
        return r;
    }
    // Labels the caller pinned are refused, with a text asking to unpin first.
    if (pinned.contains(item.label)) {
        r.error = ShownText([item] {
            return L("%@ đã được ghim là Dịch vụ quan trọng — bỏ ghim trước nếu thật sự muốn tắt.",
                     shownName(item.displayName()));
        });
        return r;
    }
    const QString off = item.url + kOff;
    // A file already named with the off suffix would be in the way, so the item is refused before
    // anything is stopped.
    if (pathExists(off)) {
        r.error = takenText(off);
        return r;
    }
    // Without the user's entry the system's of the same name would start in its place.
    if (const std::optional<QString> system = entry ? startingSystemEntry(item.label) : std::nullopt) {
        r.error = ShownText([item, folder = shownName(*system)] {
            return L("%@ cũng có trong thư mục hệ thống %@ — tắt bản của bạn thì bản đó sẽ tự chạy thay, nên "
                     "không tắt.",
                     shownName(item.displayName()), folder);
        });
        return r;
    }
    // A file changed since the list was made is left alone, its agent too: stopping it first
    // would stop whatever the file now names, while the guard then refuses the rename.
    const std::optional<FileIdentity> identity = expectedIdentity(item);
    const std::optional<FileStatus> current = fileStatus(item.url);
    // A missing file, no known identity, or a different identity now all count as changed.
    if (!identity || !current || !(current->identity == *identity)) {
        r.error = FileGuard::changedText(item.url);
        return r;
    }
    std::optional<ShownText> note;
    // Entries take effect at the next login. Loaded agents are also booted out of the user's
    // domain, except in test mode.
    if (entry)
        note = nextLoginNote(true);
    else if (!testMode_ && item.loaded) {
        const ToolResult out = run_(QStringLiteral("/bin/launchctl"),
                                    {QStringLiteral("bootout"), userDomain(), item.url}, kToolTimeout);
        // A failed bootout does not stop the rename; the note says the service stops from the next
        // login.
        if (out.code != 0)
            note = ShownText([code = out.code] {
                return L("Không dừng được ngay (launchctl mã %@) — dịch vụ sẽ dừng từ lần đăng nhập tới.",
                         code);
            });
    }
    // The area test given to the guard is the item's own scope folder check.
    const auto area = [this, scope = item.scope](const QString& p) { return inUserFolder(scope, p); };
    if (std::optional<ShownText> failed = guardedRename(item, off, true, area, home_)) {
        r.error = failed;
        return r;
    }
    // The new path is set only once the rename succeeded; every refusal above returns without it.
    r.url = off;
    r.note = note;
    return r;
}

EnableResult StartupTools::enable(const StartupItem& item) const
{
    EnableResult r;
    const bool entry = item.isAutostart();
    // Only an off file directly in its scope's user folder: .desktop.disabled for entries,
    // .plist.disabled for agents.
    if (!inUserFolder(item.scope, item.url) || !item.url.endsWith(entry ? kDesktopOff : kDisabled)) {
        r.message = ShownText([] { return L("Chỉ bật lại được mục {app} đã tắt."); });
        return r;
    }
    // Chopping ".disabled" gives the on name: x.desktop.disabled becomes x.desktop.
    const QString on = item.url.chopped(kOff.size());
    if (pathExists(on)) {
        r.message = takenText(on);
        return r;
    }
    const auto area = [this, scope = item.scope](const QString& p) { return inUserFolder(scope, p); };
    if (std::optional<ShownText> failed = guardedRename(item, on, false, area, home_)) {
        r.message = failed;
        return r;
    }
    // The rename is done before launchctl runs, so a later failure still leaves the item on.
    r.url = on;
    if (entry) {
        r.note = nextLoginNote(false);
        return r;
    }
    if (testMode_)
        return r;
    const ToolResult out =
        run_(QStringLiteral("/bin/launchctl"), {QStringLiteral("bootstrap"), userDomain(), on}, kToolTimeout);
    const QString err = out.err.trimmed();
    if (out.code != 0 && !err.isEmpty())
        r.message = ShownText([err] { return L("Đã bật lại; sẽ chạy từ lần đăng nhập tới (%@).", err); });
    return r;
}

QString StartupTools::nextLoginText(bool turningOff)
{
    // Turning off also says that the running program is not stopped.
    return turningOff ? L("Có hiệu lực từ lần đăng nhập tới — chương trình đang chạy không bị dừng.")
                      : L("Có hiệu lực từ lần đăng nhập tới.");
}

QString StartupTools::selfLoginStatus()
{
    return loginStatusText(LoginItem::status());
}

QString StartupTools::loginStatusText(LoginItemStatus status)
{
    // Each known login item state has its own text; unknown, and any value outside the enum, show
    // a dash.
    switch (status) {
    case LoginItemStatus::notRegistered:
        return L("Đang tắt");
    case LoginItemStatus::enabled:
        return L("Đang bật");
    case LoginItemStatus::requiresApproval:
        return L("Chờ bạn cho phép trong Cài đặt");
    case LoginItemStatus::notFound:
        return L("Không khả dụng (bản chưa cài vào Ứng dụng)");
    case LoginItemStatus::unknown:
        break;
    }
    return QStringLiteral("—");
}
