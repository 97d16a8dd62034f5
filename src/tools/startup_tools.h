#pragma once

#include "foundation/shown_text.h"
#include "foundation/tool_runner.h"
#include "platform/file_identity.h"
#include "platform/login_item.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The folder a startup item lies in: the launch agents' and daemons' folders, and the desktop's
// autostart folders (the user's, and the system's for every account).
enum class StartupScope { user, systemAgent, systemDaemon, userAutostart, systemAutostart };

// In the order the screen shows them: the user's own before everyone's, before the system's.
inline constexpr std::array<StartupScope, 5> kShownStartupScopes = {
    StartupScope::user, StartupScope::userAutostart, StartupScope::systemAgent, StartupScope::systemAutostart,
    StartupScope::systemDaemon};

QString rawValue(StartupScope scope);
std::optional<StartupScope> startupScopeFrom(const QString& raw);
QString title(StartupScope scope);
// The user's own folders, whose items can be switched.
bool isUserScope(StartupScope scope);

// One launch agent or daemon, or one autostart entry of the desktop, identified by the path of its
// file. An autostart entry's label is its desktop id (the file name without ".desktop"); it starts
// at login, and nothing tells whether it runs now.
struct StartupItem {
    QString url; // the file under its current name: ".plist" or ".desktop", or either + ".disabled"
    QString label;
    QString program; // empty when the file names none
    QString name;    // an autostart entry's Name; empty for an agent
    QString nameVi;  // its Name in Vietnamese, where the entry gives one
    StartupScope scope = StartupScope::user;
    bool enabled = true;
    bool loaded = false;
    bool runAtLoad = false;
    std::optional<FileIdentity> identity; // of the file when listed; a rename acts only while it holds

    const QString& id() const { return url; }
    // In the interface language of the moment.
    QString displayName() const;
    bool isAutostart() const;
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
    std::optional<ShownText> note;    // on success: when it takes effect
};

// The launch agents and daemons of three folders and the desktop's autostart entries, and
// switching the user's own off and on by renaming their files. Holds no state: an item's on/off
// state lives in its file name.
class StartupTools {
public:
    static constexpr double kToolTimeout = 20;

    struct System {
        QString root = QStringLiteral("/"); // holds Library/LaunchAgents, Library/LaunchDaemons and
                                            // the system's config folders
        ToolRunner run;                     // empty: runTool
        QString autostart{};      // the user's autostart folder; empty: home's $XDG_CONFIG_HOME/autostart
        QStringList configDirs{}; // the system's config folders, most important first; empty: home's
                                  // $XDG_CONFIG_DIRS
    };

    StartupTools(const QString& home, bool testMode);
    StartupTools(const QString& home, bool testMode, System system);

    const QString& home() const { return home_; }
    bool testMode() const { return testMode_; }
    QString userFolder() const;
    // The user's autostart folder (links resolved), and the system's, most important first.
    const QString& autostartFolder() const { return autostart_; }
    QStringList systemAutostartFolders() const;

    // Every item of the scope folders (only the user's in test mode), sorted. An autostart entry
    // of a more important folder hides one of the same file name in the others, as the desktop
    // does; the program's own entry is left out (the login card shows it).
    QList<StartupItem> list() const;
    // Labels that launchd reports as loaded; none in test mode.
    QSet<QString> loadedLabels() const;
    // The path names a file directly inside the user's LaunchAgents folder (path text only).
    bool guardUser(const QString& url) const;
    // The same for the user's autostart folder.
    bool guardAutostart(const QString& url) const;

    // Turns one of the user's own items off: stops an agent when loaded, then adds ".disabled" to
    // its file name. Never replaces an existing file. An autostart entry stops from the next login;
    // one that hides a system entry which would then start in its place is left on.
    DisableResult disable(const StartupItem& item, const QSet<QString>& pinned) const;
    // Gives a file this engine turned off its name back and loads an agent again.
    EnableResult enable(const StartupItem& item) const;

    // The labels of "launchctl list": the last column of every line after the header.
    static QSet<QString> parseLoadedLabels(const QString& out);
    // Same scope by label in code-point order, else by the scope's raw value; stable.
    static void sort(QList<StartupItem>& items);
    // When switching an autostart entry takes effect: at the next login, never at once.
    static QString nextLoginText(bool turningOff);
    // The program's own start at login, in words.
    static QString selfLoginStatus();
    static QString loginStatusText(LoginItemStatus status);

private:
    QList<StartupItem> listAgents() const;
    QList<StartupItem> listAutostart() const;
    // The path lies directly in the user's folder of that scope.
    bool inUserFolder(StartupScope scope, const QString& url) const;
    // The system folder whose entry of this desktop id would start at login, if any.
    std::optional<QString> startingSystemEntry(const QString& id) const;

    QString home_;
    bool testMode_ = false;
    QString root_;
    ToolRunner run_;
    QString autostart_;
    QStringList configDirs_;
};
