#include "tools/startup_tools.h"

#include "foundation/lang.h"
#include "foundation/launch_log.h"
#include "foundation/path_tools.h"
#include "foundation/tree_walk.h"
#include "platform/file_guard.h"
#include "platform/file_guard_text.h"
#include "platform/plist_reader.h"

#include <QFileInfo>
#include <QVariantList>

#include <unistd.h>

#include <algorithm>

namespace {

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

const QString kDisabled = QStringLiteral(".plist.disabled");
const QString kPlist = QStringLiteral(".plist");

QString userDomain()
{
    return QStringLiteral("gui/%1").arg(getuid());
}

bool pathExists(const QString& path)
{
    return fileStatus(path).has_value();
}

QString nameOf(const QString& path)
{
    return npath(path).section(u'/', -1);
}

// The identity the item's file must still have: as listed, else as it is now.
std::optional<FileIdentity> expectedIdentity(const StartupItem& item)
{
    if (item.identity)
        return item.identity;
    if (const std::optional<FileStatus> status = fileStatus(item.url))
        return status->identity;
    return std::nullopt;
}

// The path a file would take is held by another.
ShownText takenText(const QString& path)
{
    return ShownText([name = shownName(nameOf(path))] { return L("Đã có file %@.", name); });
}

// Renames within the user's folder through the file guard; the error text when it did not happen.
std::optional<ShownText> guardedRename(const StartupItem& item, const QString& to,
                                       const FileGuard::AreaTest& area)
{
    const std::optional<FileIdentity> identity = expectedIdentity(item);
    if (!identity)
        return FileGuard::changedText(item.url);
    const FileGuard::Result r = FileGuard::renameInPlace(item.url, nameOf(to), *identity, area);
    if (r.outcome == FileGuard::Outcome::done)
        return std::nullopt;
    if (r.outcome == FileGuard::Outcome::failed && r.code == EEXIST)
        return takenText(to);
    if (r.outcome == FileGuard::Outcome::failed)
        return FileGuard::reasonText(r);
    return FileGuard::resultText(r, item.url);
}

// Plain text order by code point; UTF-16 units alone would put characters above U+FFFF before
// those from U+E000 to U+FFFF.
bool codePointLess(const QString& a, const QString& b)
{
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend());
}

} // namespace

QString rawValue(StartupScope scope)
{
    switch (scope) {
    case StartupScope::user:
        return QStringLiteral("user");
    case StartupScope::systemAgent:
        return QStringLiteral("systemAgent");
    case StartupScope::systemDaemon:
        return QStringLiteral("systemDaemon");
    }
    return {};
}

std::optional<StartupScope> startupScopeFrom(const QString& raw)
{
    for (StartupScope s : {StartupScope::user, StartupScope::systemAgent, StartupScope::systemDaemon}) {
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
    }
    return {};
}

QString StartupItem::displayName() const
{
    const QStringList pieces = program.split(u'/', Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece.endsWith(QStringLiteral(".app")))
            return piece.chopped(4);
    }
    return label;
}

bool StartupItem::editable() const
{
    return scope == StartupScope::user && !label.startsWith(QStringLiteral("com.apple."));
}

bool StartupItem::isDriver() const
{
    static const char* const words[] = {"driver", "kext",  "smc",    "fancontrol", "audio",       "wacom",
                                        "logi",   "razer", "elgato", "karabiner",  "displaylink", "hid"};
    const QString text = (label + u' ' + program).toLower();
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* w) { return text.contains(QLatin1String(w)); });
}

bool StartupItem::isUnknownSource() const
{
    if (scope != StartupScope::user || label.startsWith(QStringLiteral("com.apple.")))
        return false;
    if (program.isEmpty())
        return true;
    static const char* const markers[] = {".app/", ".bundle/", ".framework/", ".prefpane/", ".plugin/"};
    const QString p = program.toLower();
    return std::none_of(std::begin(markers), std::end(markers),
                        [&](const char* m) { return p.contains(QLatin1String(m)); });
}

StartupTools::StartupTools(const QString& home, bool testMode) : StartupTools(home, testMode, System{}) {}

StartupTools::StartupTools(const QString& home, bool testMode, System system)
    : home_(resolvedPath(home)), testMode_(testMode), root_(system.root), run_(std::move(system.run))
{
    if (!run_)
        run_ = runTool;
}

QString StartupTools::userFolder() const
{
    return joinPath(home_, QStringLiteral("Library/LaunchAgents"));
}

QList<StartupItem> StartupTools::list() const
{
    const QSet<QString> loaded = loadedLabels();
    QList<std::pair<QString, StartupScope>> folders = {{userFolder(), StartupScope::user}};
    if (!testMode_) {
        folders.append({joinPath(root_, QStringLiteral("Library/LaunchAgents")), StartupScope::systemAgent});
        folders.append(
            {joinPath(root_, QStringLiteral("Library/LaunchDaemons")), StartupScope::systemDaemon});
    }
    QList<StartupItem> items;
    for (const auto& [folder, scope] : std::as_const(folders)) {
        const QStringList names = folderEntries(folder, false);
        for (const QString& name : names) {
            const bool off = name.endsWith(kDisabled);
            if (!off && !name.endsWith(kPlist))
                continue;
            StartupItem item;
            item.url = joinPath(folder, name);
            item.scope = scope;
            const PlistRead read = PlistReader::readDict(item.url);
            if (!read.dict)
                LaunchLog::write(QStringLiteral("launch agent skipped: %1: %2").arg(item.url, read.skip));
            const QVariantMap dict = read.dict.value_or(QVariantMap());

            const QVariant label = dict.value(QStringLiteral("Label"));
            if (label.typeId() == QMetaType::QString)
                item.label = label.toString();
            else
                item.label = QString(name).remove(QStringLiteral(".disabled")).chopped(kPlist.size());

            const QVariant program = dict.value(QStringLiteral("Program"));
            const QVariant args = dict.value(QStringLiteral("ProgramArguments"));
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
            item.enabled = !off && !(disabled.typeId() == QMetaType::Bool && disabled.toBool());
            item.loaded = loaded.contains(item.label);
            const QVariant runAtLoad = dict.value(QStringLiteral("RunAtLoad"));
            item.runAtLoad = (runAtLoad.typeId() == QMetaType::Bool && runAtLoad.toBool()) ||
                             dict.contains(QStringLiteral("KeepAlive"));
            if (const std::optional<FileStatus> status = fileStatus(item.url))
                item.identity = status->identity;
            items.append(item);
        }
    }
    sort(items);
    return items;
}

QSet<QString> StartupTools::loadedLabels() const
{
    if (testMode_)
        return {};
    return parseLoadedLabels(
        run_(QStringLiteral("/bin/launchctl"), {QStringLiteral("list")}, kToolTimeout).out);
}

QSet<QString> StartupTools::parseLoadedLabels(const QString& out)
{
    QSet<QString> labels;
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList pieces = lines[i].split(u'\t', Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            labels.insert(pieces.last());
    }
    return labels;
}

void StartupTools::sort(QList<StartupItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const StartupItem& a, const StartupItem& b) {
        if (a.scope == b.scope)
            return codePointLess(a.label, b.label);
        return rawValue(a.scope) < rawValue(b.scope);
    });
}

bool StartupTools::guardUser(const QString& url) const
{
    const QString folder = userFolder();
    if (!isInside(url, folder))
        return false;
    const QString p = npath(url);
    return p.left(p.lastIndexOf(u'/')) == npath(folder);
}

DisableResult StartupTools::disable(const StartupItem& item, const QSet<QString>& pinned) const
{
    DisableResult r;
    if (item.scope != StartupScope::user || !guardUser(item.url) || !item.url.endsWith(kPlist)) {
        r.error = ShownText([] { return L("Chỉ tắt được mục trong LaunchAgents của bạn."); });
        return r;
    }
    if (item.label.startsWith(QStringLiteral("com.apple."))) {
        r.error = ShownText([] { return L("Mục của Apple — không tắt."); });
        return r;
    }
    if (pinned.contains(item.label)) {
        r.error = ShownText([name = item.displayName()] {
            return L("%@ đã được ghim là Dịch vụ quan trọng — bỏ ghim trước nếu thật sự muốn tắt.", name);
        });
        return r;
    }
    const QString off = item.url + QStringLiteral(".disabled");
    if (pathExists(off)) {
        r.error = takenText(off);
        return r;
    }
    // A file changed since the list was made is left alone, its agent too: stopping it first
    // would stop whatever the file now names, while the guard then refuses the rename.
    const std::optional<FileIdentity> identity = expectedIdentity(item);
    const std::optional<FileStatus> current = fileStatus(item.url);
    if (!identity || !current || !(current->identity == *identity)) {
        r.error = FileGuard::changedText(item.url);
        return r;
    }
    std::optional<ShownText> note;
    if (!testMode_ && item.loaded) {
        const ToolResult out = run_(QStringLiteral("/bin/launchctl"),
                                    {QStringLiteral("bootout"), userDomain(), item.url}, kToolTimeout);
        if (out.code != 0)
            note = ShownText([code = out.code] {
                return L("Không dừng được ngay (launchctl mã %@) — dịch vụ sẽ dừng từ lần đăng nhập tới.",
                         code);
            });
    }
    if (std::optional<ShownText> failed =
            guardedRename(item, off, [this](const QString& p) { return guardUser(p); })) {
        r.error = failed;
        return r;
    }
    r.url = off;
    r.note = note;
    return r;
}

EnableResult StartupTools::enable(const StartupItem& item) const
{
    EnableResult r;
    if (item.scope != StartupScope::user || !guardUser(item.url) || !item.url.endsWith(kDisabled)) {
        r.message = ShownText([] { return L("Chỉ bật lại được mục {app} đã tắt."); });
        return r;
    }
    const QString on = item.url.chopped(QStringLiteral(".disabled").size());
    if (pathExists(on)) {
        r.message = takenText(on);
        return r;
    }
    if (std::optional<ShownText> failed =
            guardedRename(item, on, [this](const QString& p) { return guardUser(p); })) {
        r.message = failed;
        return r;
    }
    r.url = on;
    if (testMode_)
        return r;
    const ToolResult out =
        run_(QStringLiteral("/bin/launchctl"), {QStringLiteral("bootstrap"), userDomain(), on}, kToolTimeout);
    const QString err = out.err.trimmed();
    if (out.code != 0 && !err.isEmpty())
        r.message = ShownText([err] { return L("Đã bật lại; sẽ chạy từ lần đăng nhập tới (%@).", err); });
    return r;
}

QString StartupTools::selfLoginStatus()
{
    return loginStatusText(LoginItem::status());
}

QString StartupTools::loginStatusText(LoginItemStatus status)
{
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
