#pragma once

#include "foundation/tool_runner.h"
#include "security/security_status.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Reads the security settings without administrator rights and without changing anything: four
// system tools, three property lists and the system's version. Where a Mac tool cannot be started,
// the same fact read from this machine fills its field, or it stays unknown.
namespace SecurityReader {

// What a reading looks at: the tool runner, the root folder the system files are read under ("/" on
// the running machine) and the clock.
struct Sources {
    ToolRunner run = runTool;
    QString root = QStringLiteral("/");
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

inline constexpr double kToolTimeout = 20.0;

// The whole reading; blocks for up to the four tools' time-outs: never on the main thread. home is
// the user's home folder.
SecurityStatus read(bool mdmSigns, const QString& home, const Sources& sources = {});

// Tool outputs.
OnOff parseSIP(const QString& text);
OnOff parseGatekeeper(const QString& text);
OnOff parseFirewall(const QString& text);
OnOff parseFileVault(const QString& text);

// Property lists; absent when the list could not be read.
OnOff parseFindMy(const std::optional<QVariantMap>& dict);
OnOff parseICloud(const std::optional<QVariantMap>& dict);
OnOff parseAutoUpdate(const std::optional<QVariantMap>& dict);

// A property list's top-level dictionary; absent when the file is missing, unreadable, malformed or
// holds no dictionary.
std::optional<QVariantMap> readPlist(const QString& path);

} // namespace SecurityReader
