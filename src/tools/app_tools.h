#pragma once

#include "foundation/app_bundle.h"
#include "foundation/shown_text.h"
#include "foundation/tool_runner.h"
#include "platform/file_identity.h"
#include "platform/trash.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// One installed application, identified by the path of its bundle.
struct AppEntry {
    QString url;      // the bundle as found in its folder, links not resolved
    QString name;     // shown to the user
    QString bundleId; // CFBundleIdentifier; empty when absent or not a well-formed identifier
    QString version;  // CFBundleShortVersionString; empty when absent
    std::int64_t size = 0;
    std::optional<QDateTime> lastUsed;
    std::optional<FileIdentity> identity; // of the bundle when listed; its removal acts only while it holds

    const QString& id() const { return url; }
    // Whole days from the last use to `now`; absent without a last use.
    std::optional<qint64> unusedDays(const QDateTime& now) const;
    // Unused for more than 90 whole days.
    bool longUnused(const QDateTime& now) const;
};

// An item an application left directly inside one of the Library folders of `AppTools::libDirs`.
struct Leftover {
    QString url;
    std::int64_t size = 0;
    QString dir; // the folder's name; AppTools::libDirLabel names it for the user

    const QString& id() const { return url; }
};

// Why an application may not be removed: which rule holds, and its text for the user.
struct AppBlock {
    enum class Kind { system, noIdentifier, apple, self, outsideAppFolder, running };
    Kind kind;
    ShownText text;
};

struct UninstallResult {
    QStringList trashed;              // what is now in the Trash, the application first
    QList<ShownText> errors;          // one line per leftover refused or not moved, made when read
    std::optional<ShownText> blocked; // the application itself was not removed, and why
};

// The installed applications, the rules that protect some of them, their leftovers and their removal.
class AppTools {
public:
    static constexpr const char* kOwnBundleId = AppBundle::kId;

    // What the engine reads of the running system; tests hand in fixture trees and recordings.
    struct System {
        QString root = QStringLiteral("/");           // holds Applications and System
        QString ownBundle;                            // empty: the program's own folder
        ToolRunner run;                               // empty: runTool
        std::function<bool(const AppEntry&)> running; // empty: RunningApps::anyFrom
        std::optional<Trash> trash;                   // empty: the user's own Trash
    };

    AppTools(const QString& home, bool testMode);
    AppTools(const QString& home, bool testMode, System system);

    const QString& home() const { return home_; }
    // Why the home's own folders may not be searched or cleaned (a home of "/"); absent when they
    // may. A refused home adds no Applications folder and has no leftovers.
    std::optional<QString> refusal() const;
    const QStringList& appDirs() const { return appDirs_; }
    bool testMode() const { return testMode_; }

    // Bundles of every application folder and its subfolders (one level, never "Utilities"), by name.
    QList<AppEntry> list(bool withSizes) const;
    std::optional<AppEntry> entry(const QString& bundle, bool withSize) const;
    // Whether the bundle lies in the home's own Applications folder: an application of the user's.
    bool inHomeApps(const AppEntry& app) const;
    // Why the application may not be removed, and the rule that holds; absent when it may.
    std::optional<AppBlock> block(const AppEntry& app, bool checkRunning) const;

    // Items named after the application directly inside the Library folders, in table order.
    QList<Leftover> leftovers(const AppEntry& app) const;

    // Applies the removal rules again, moves the bundle to the Trash and then each leftover that is
    // still a direct child of one of the Library folders; a launch agent among them is stopped
    // first (not in test mode). Nothing is deleted outright.
    UninstallResult uninstall(const AppEntry& app, const QList<Leftover>& leftovers, bool checkRunning,
                              const QDateTime& now) const;
    // The Library folder of `libDirs` that holds the path as a direct child, by path text; never
    // for a path in the Trash or holding it.
    std::optional<QString> libFolderOf(const QString& path) const;

    // The ten Library folders searched, in order.
    static const QStringList& libDirs();
    // A Library folder's label, in the language of the moment.
    static QString libDirLabel(const QString& folder);
    static const QSet<QString>& preCheckedDirs();
    static const QSet<QString>& userDataDirs();

    // A reverse-domain identifier: letters, digits, "-", "_" and ".", no empty piece, at most 255
    // characters. Only such identifiers are ever compared with file names.
    static bool validBundleId(const QString& id);

private:
    // The path is in the Trash this tool moves to, or holds it: never a leftover.
    bool touchesTrash(const QString& path) const;

    QString home_;
    QStringList appDirs_;
    bool testMode_ = false;
    QString systemFolder_; // the resolved System folder of the root
    QString ownBundle_;
    ToolRunner run_;
    std::function<bool(const AppEntry&)> running_;
    Trash trash_;
};
