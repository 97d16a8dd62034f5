#pragma once

#include "foundation/clean_org.h"
#include "foundation/tool_runner.h"
#include "security/lock_status.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Reads Activation Lock and device-management traces without a password and without the network:
// two system tools, the cloud-configuration files and the hosts file. Nothing is written; nothing
// fails: what cannot be read stays unknown or empty. Safe to run on several threads at once.
namespace LockReader {

// What a reading looks at: the tool runner, the root folder the fixed paths are read under ("/" on
// the running machine) and the clock.
struct Sources {
    ToolRunner run = runTool;
    QString root = QStringLiteral("/");
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

inline constexpr double kToolTimeout = 20.0;
inline const QString kProfilesTool = QStringLiteral("/usr/bin/profiles");
inline const QString kLaunchctlTool = QStringLiteral("/bin/launchctl");
inline const QString kConfigDir = QStringLiteral("/var/db/ConfigurationProfiles/Settings");
inline const QString kHostsPath = QStringLiteral("/etc/hosts");
inline const QString kRecordFile = QStringLiteral(".cloudConfigRecordFound");
inline const QString kPreloginFile = QStringLiteral("com.apple.mdm.prelogin.plist");
// The company activation markers, in the order they are listed.
inline const QStringList kActivationMarkers = {QStringLiteral(".cloudConfigHasActivationRecord"),
                                               QStringLiteral(".cloudConfigProfileInstalled")};
// A hosts file larger than this is left unread.
inline constexpr qsizetype kMaxHostsBytes = qsizetype{128} * 1024 * 1024;

// Apple's enrolment and management hosts, lower case.
const QSet<QString>& enrollHosts();
// macOS's management services in launchd, compared case-sensitively.
const QSet<QString>& mdmDaemons();

// The whole reading. Blocks while the two tools run (up to twice the time-out): never on the main
// thread.
LockStatus read(const std::optional<QString>& activationRaw, const Sources& sources = {});

// A status from the two tool outputs (absent: not read), the configuration folder and the hosts
// file; runs no tool. checkedAt is now.
LockStatus evaluate(const std::optional<QString>& profilesOut, const std::optional<QString>& launchctlOut,
                    const QString& dir, const QString& hostsPath,
                    const QDateTime& now = QDateTime::currentDateTime());

struct Profiles {
    TriState dep = TriState::unknown;
    TriState mdm = TriState::unknown;
    bool userApproved = false;
    bool operator==(const Profiles&) const = default;
};
// The DEP and MDM enrolment lines of the enrolment tool's output.
Profiles parseProfiles(const QString& text);

// The management labels that launchd lists as disabled, in order of first appearance.
QStringList parseDisabled(const QString& text);

// Fills the record, marker, pre-login and hosts signals from the folder and the hosts file, and
// whether each of the two could be read.
void readFiles(const QString& dir, const QString& hostsPath, MDMSignals& sig);

struct CloudRecord {
    std::optional<QString> org;
    std::optional<QString> url;
    std::optional<bool> mandatory;
    std::optional<bool> unremovable;
    std::optional<bool> supervised;
    bool operator==(const CloudRecord&) const = default;
};
// The enrolment record's names (uncleaned) and flags, found at any depth; all absent when the bytes
// are no property list or exceed the property-list reader's bounds.
CloudRecord parseCloudRecord(const QByteArray& data);

// The enrolment hosts a hosts file maps, lower case, in order of first appearance.
QStringList parseHosts(QStringView text);

// The health report's Activation Lock text: "disabled" no, "enabled" yes, else unknown.
TriState parseActivation(const std::optional<QString>& text);

// Lines split at every line break (LF, VT, FF, CR, CR LF, NEL, U+2028, U+2029), empty ones dropped.
QList<QStringView> lines(QStringView text);

} // namespace LockReader
