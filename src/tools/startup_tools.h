#pragma once

#include "foundation/shown_text.h"
#include "foundation/tool_runner.h"
#include "platform/file_identity.h"
#include "platform/login_item.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The folder a launch agent or daemon lies in.
enum class StartupScope { user, systemAgent, systemDaemon };

QString rawValue(StartupScope scope);
std::optional<StartupScope> startupScopeFrom(const QString& raw);
QString title(StartupScope scope);

// One launch agent or daemon, identified by the path of its file.
struct StartupItem {
    QString url; // the file under its current name, ending in ".plist" or ".plist.disabled"
    QString label;
    QString program; // empty when the file names none
    StartupScope scope = StartupScope::user;
    bool enabled = true;
    bool loaded = false;
    bool runAtLoad = false;
    std::optional<FileIdentity> identity; // of the file when listed; a rename acts only while it holds

    const QString& id() const { return url; }
    QString displayName() const;
    bool editable() const;
    bool isDriver() const;
    bool isUnknownSource() const;
};

struct DisableResult {
    std::optional<QString> url;     // the file's new path; present exactly on success
    std::optional<ShownText> error; // why nothing changed
    std::optional<ShownText> note;  // on success: the agent could not be stopped at once
};

struct EnableResult {
    std::optional<QString> url;       // the file's restored path, when it got its name back
    std::optional<ShownText> message; // without url: why not; with it: launchd refused to load it
};

// The launch agents and daemons of three folders, and switching the user's own agents off and on by
// renaming their files. Holds no state: an item's on/off state lives in its file name.
class StartupTools {
public:
    static constexpr double kToolTimeout = 20;

    struct System {
        QString root = QStringLiteral("/"); // holds Library/LaunchAgents and Library/LaunchDaemons
        ToolRunner run;                     // empty: runTool
    };

    StartupTools(const QString& home, bool testMode);
    StartupTools(const QString& home, bool testMode, System system);

    const QString& home() const { return home_; }
    bool testMode() const { return testMode_; }
    QString userFolder() const;

    // Every item of the scope folders (only the user's in test mode), sorted.
    QList<StartupItem> list() const;
    // Labels that launchd reports as loaded; none in test mode.
    QSet<QString> loadedLabels() const;
    // The path names a file directly inside the user's LaunchAgents folder (path text only).
    bool guardUser(const QString& url) const;

    // Turns one of the user's own agents off: stops it when loaded, then adds ".disabled" to its
    // file name. Never replaces an existing file.
    DisableResult disable(const StartupItem& item, const QSet<QString>& pinned) const;
    // Gives a file this engine turned off its name back and loads it again.
    EnableResult enable(const StartupItem& item) const;

    // The labels of "launchctl list": the last column of every line after the header.
    static QSet<QString> parseLoadedLabels(const QString& out);
    // Same scope by label in code-point order, else by the scope's raw value; stable.
    static void sort(QList<StartupItem>& items);
    // The program's own start at login, in words.
    static QString selfLoginStatus();
    static QString loginStatusText(LoginItemStatus status);

private:
    QString home_;
    bool testMode_ = false;
    QString root_;
    ToolRunner run_;
};
