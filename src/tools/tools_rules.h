#pragma once

#include "foundation/ink.h"
#include "tools/app_tools.h"
#include "tools/startup_tools.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

// What the large-file, uninstall and startup screens show, as functions of the tools model's values.
// Texts are translated; names and paths from the disk are shown on one plain line.

// A button's title and whether it can be pressed.
struct ButtonText {
    QString title;
    bool enabled = true;
    bool operator==(const ButtonText&) const = default;
};

namespace BigFilesRules {

struct Chip {
    std::int64_t bytes;
    QString label; // shown as written
};
const QList<Chip>& chips();

QString subtitle(bool scanning, int progress, std::optional<int> scannedFiles);
// "Quét ngay" filled before the first result and while scanning ("Đang quét…"), else "Quét lại" ghost.
struct ScanButton {
    QString title;
    bool ghost = false;
    bool operator==(const ScanButton&) const = default;
};
ScanButton scanButton(bool hasScan, bool scanning);
// The list card's one text instead of rows; absent when there are rows to show.
std::optional<QString> listText(bool hasScan, bool scanning, bool listEmpty);
QString countLine(qsizetype files, std::int64_t bytes);
// Why some files are on neither tab: how many names the scan left out; absent when none.
std::optional<QString> unreadableNamesLine(int count);
ButtonText trashLargeButton(int count, std::int64_t bytes);

QString dupSummary(qsizetype groups, std::int64_t freeable);
QString groupHeader(qsizetype files, std::int64_t size);
QString hashText(const QString& hash);
ButtonText trashDupButton(qsizetype count, std::int64_t bytes, bool moving);
QString movingLine(qsizetype count);

} // namespace BigFilesRules

namespace UninstallRules {

// The header's line; without a count of unused applications it says their last use is unknown.
QString subtitle(bool loading, qsizetype apps, std::optional<int> unused);
// All applications, or those unused for at least 91 whole days (no removal rule consulted).
QList<AppEntry> shownApps(const QList<AppEntry>& apps, bool filterUnused, const QDateTime& now);
// What the empty list says: nothing while loading; under the filter, none unused, or that no last
// use could be read when there is no count; else that no application was found in the folders
// searched (shown as given).
QString emptyList(bool loading, bool filterUnused, qsizetype apps, std::optional<int> unused,
                  const QStringList& folders);

struct Status {
    QString text;
    bool warn = false;
    bool operator==(const Status&) const = default;
};
// The row's state: why it may not be removed (the block with `checkRunning` false), else its last use.
// `inHomeApps`: the bundle lies in the user's own Applications folder.
Status statusLine(std::optional<AppBlock::Kind> block, bool inHomeApps, std::optional<qint64> unusedDays);

// The identifier and " · v" and the version, each when there is one; empty without both.
QString idLine(const QString& bundleId, const QString& version);
QString metaLine(std::int64_t size, const std::optional<QDateTime>& lastUsed);
// A name of at most 28 characters whole; a longer one cut to 27 and "…".
QString displayName(const QString& name);
ButtonText uninstallButton(const QString& name, std::int64_t total, bool running, bool blocked);
QString leftoverLine(const Leftover& l, const QString& folderShown);
bool userData(const Leftover& l);
// What the leftover list says when it is empty: "—" for a running application; for one a rule keeps
// (or without an identifier) that nothing was searched; else that nothing matched the identifier.
QString noLeftovers(std::optional<AppBlock::Kind> block, const QString& bundleId);
// The line of an uninstall that removed the application (`name` as shown): how many items went to
// the Trash and, when some stayed, how many, the first with its reason and the count of the others.
QString removedLine(const QString& name, qsizetype trashed, const QList<ShownText>& skipped);
// How an uninstall's line is drawn: ok only when the application and every picked item went to the
// Trash; a refusal, or any item left where it was, is a warning.
Level resultLevel(const UninstallResult& result);

} // namespace UninstallRules

namespace StartupRules {

QString subtitle(qsizetype active, qsizetype user);
QString sectionTitle(StartupScope scope, qsizetype count);

enum class Dot { off, running, waiting };
Dot dot(const StartupItem& item);
QString stateWord(const StartupItem& item);

struct Badge {
    QString text;
    Level level;
    bool operator==(const Badge&) const = default;
};
QList<Badge> badges(const StartupItem& item, bool pinned);

enum class Action { pinnedLock, turnOff, turnOn, lock };
Action action(const StartupItem& item, bool pinned);

// The label, and " · " and the program as "~" form when there is one; its tooltip.
QString secondLine(const StartupItem& item, const QString& programShown);
QString secondLineHelp(const StartupItem& item);
QString loginText(const QString& status);

} // namespace StartupRules
