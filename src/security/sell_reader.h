#pragma once

#include "foundation/plist_value.h"
#include "foundation/tool_runner.h"
#include "security/sell_checks.h"

#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

// Reads the facts behind the preparation checklist: the latest backup, the iCloud account, Find My
// and the paired Bluetooth devices. Changes nothing and never fails.
namespace SellReader {

// What a reading looks at: the tool runner, the root folder the system files are read under ("/"
// on the running machine), and the machine's own Bluetooth report, asked for only when the system
// profiler gives none.
struct Sources {
    ToolRunner run = runTool;
    QString root = QStringLiteral("/");
    std::function<std::optional<PlistValue>()> bluetoothStandIn;
};

// The program's sources: the tool runner, "/" and the desktop's Bluetooth service.
Sources programSources();

inline constexpr double kBackupToolTimeout = 20.0;
inline constexpr double kProfilerTimeout = 30.0;

// The whole reading; blocks for up to two backup-tool runs and one profiler run: never on the main
// thread. home is the user's home folder.
SellChecks read(const QString& home, const Sources& sources = programSources());

// The time named by the backup tool's latest-backup path: its last component without ".backup" and
// ".previous", as "yyyy-MM-dd-HHmmss" in the given time zone; none for anything else.
std::optional<QDateTime> parseLatestBackup(const QString& text,
                                           const QTimeZone& zone = QTimeZone::systemTimeZone());

// Why no backup date was found, from everything the two backup-tool runs printed: the Vietnamese
// text, translated where it is shown, so a reading outlives a change of language.
QString backupText(const QString& printed);

// Devices in the system profiler's Bluetooth report (connected and not connected, of its first
// entry); none when the report is not of that shape.
std::optional<int> pairedCount(const QString& json);
std::optional<int> pairedCount(const PlistValue& report);

} // namespace SellReader
